#include "Colors.h"
#include "Fonts.h"
#include "Graphics.h"
#include "Text.h"
#include "TextColor.h"
#include "Win32Peers.h"

namespace {

// A GDI object selected into a DC for one operation, then put back and deleted.
class Selected
{
public:
    Selected(HDC dc, HGDIOBJ object)
        : m_dc(dc)
        , m_object(object)
        , m_previous(SelectObject(dc, object))
    { }
    ~Selected()
    {
        SelectObject(m_dc, m_previous);
        DeleteObject(m_object);
    }
    Selected(const Selected &) = delete;
    Selected &operator=(const Selected &) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_object;
    HGDIOBJ m_previous;
};

HPEN makePen(const TPen &pen)
{
    return CreatePen(PS_SOLID, 1, toColorRef(pen.Color));
}

SIZE textExtent(HDC dc, const TFont &font, const std::wstring &text)
{
    const Selected selected(dc, makeFont(font, 96));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

} // namespace

BitmapPeer::BitmapPeer(int bitmapWidth, int bitmapHeight)
    : width(bitmapWidth)
    , height(bitmapHeight)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down: row 0 first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *pixels = nullptr;
    dc = CreateCompatibleDC(nullptr);
    m_dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (!dc || !m_dib)
        Win32::failToStart(L"cannot make the image area's bitmap");
    bits = static_cast<std::uint32_t *>(pixels);
    m_previous = SelectObject(dc, m_dib);
    PatBlt(dc, 0, 0, width, height, WHITENESS);
}

BitmapPeer::~BitmapPeer()
{
    SelectObject(dc, m_previous);
    DeleteObject(m_dib);
    DeleteDC(dc);
}

TCanvas::TCanvas(BitmapPeer &bitmap, std::function<void()> onChange)
    : m_bitmap(bitmap)
    , m_onChange(std::move(onChange))
{ }

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2)
{
    const Selected pen(m_bitmap.dc, makePen(*Pen));
    const Selected brush(m_bitmap.dc, CreateSolidBrush(toColorRef(Brush->Color)));
    ::Rectangle(m_bitmap.dc, X1, Y1, X2, Y2); // leaves column X2 and row Y2 alone
    changed();
}

void TCanvas::MoveTo(int X, int Y)
{
    m_penPos = {X, Y};
}

void TCanvas::LineTo(int X, int Y)
{
    const Selected pen(m_bitmap.dc, makePen(*Pen));
    MoveToEx(m_bitmap.dc, m_penPos.X, m_penPos.Y, nullptr);
    ::LineTo(m_bitmap.dc, X, Y);
    m_penPos = {X, Y};
    changed();
}

void TCanvas::TextOut(int X, int Y, const std::string &Text)
{
    const std::wstring text = toWide(Text);
    const int width = textExtent(m_bitmap.dc, *Font, text).cx;
    {
        const Selected font(m_bitmap.dc, makeFont(*Font, 96));
        SetBkMode(m_bitmap.dc, OPAQUE);
        SetBkColor(m_bitmap.dc, toColorRef(Brush->Color));
        SetTextColor(m_bitmap.dc, toColorRef(LegibleTextColor(Font->Color, Brush->Color)));
        SetTextAlign(m_bitmap.dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
        ::TextOutW(m_bitmap.dc, X, Y, text.c_str(), static_cast<int>(text.size()));
    }
    m_penPos = {X + width, Y};
    changed();
}

int TCanvas::TextWidth(const std::string &Text) const
{
    return static_cast<int>(textExtent(m_bitmap.dc, *Font, toWide(Text)).cx);
}

int TCanvas::TextHeight() const
{
    const Selected font(m_bitmap.dc, makeFont(*Font, 96));
    TEXTMETRICW metrics{};
    GetTextMetricsW(m_bitmap.dc, &metrics);
    return static_cast<int>(metrics.tmHeight);
}

void TCanvas::changed()
{
    GdiFlush(); // the bits are read straight from the DIB section
    if (m_onChange)
        m_onChange();
}
