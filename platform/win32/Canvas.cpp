/*
 * Draws rectangles, lines and text through GDI into an off-screen 32-bit bitmap. Callers count 96
 * pixels to the inch: positions go through the bitmap's device() on the way in, and measured text
 * is scaled back with MulDiv on the way out. Pens and brushes last for one drawing call, while the
 * font stays selected until a different one is asked for. The drawing methods call changed() once
 * their pixels are set.
 */
#include "Colors.h"
#include "Fonts.h"
#include "Graphics.h"
#include "Text.h"
#include "TextColor.h"
#include "Win32Peers.h"

#include <cstring>

namespace {

// A GDI object selected into a DC for one operation, then put back and deleted.
class Selected
{
public:
    // Takes ownership of the object: the caller must not delete it or use it after this goes out
    // of scope.
    Selected(HDC dc, HGDIOBJ object)
        : m_dc(dc)
        , m_object(object)
        , m_previous(SelectObject(dc, object))
    { }
    ~Selected()
    {
        // GDI does not delete a pen or brush that is still selected, so the previous one goes back
        // first.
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

// One pixel wide where the canvas counts, so as wide as that on the screen.
HPEN makePen(const TPen &pen, const BitmapPeer &bitmap)
{
    return CreatePen(PS_SOLID, bitmap.device(1), toColorRef(pen.Color));
}

// In the canvas's pixels, 96 to the inch.
int textWidth(BitmapPeer &bitmap, const TFont &font, const std::wstring &text)
{
    bitmap.selectFont(font);
    SIZE size{};
    GetTextExtentPoint32W(bitmap.dc, text.c_str(), static_cast<int>(text.size()), &size);
    // At 144 dots per inch a text 150 device pixels wide counts as 100.
    return MulDiv(size.cx, 96, bitmap.dpi);
}

} // namespace

BitmapPeer::BitmapPeer(int logicalWidth, int logicalHeight, int pixelsPerInch)
    : dpi(pixelsPerInch)
    , width(device(logicalWidth))
    , height(device(logicalHeight))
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
    // The pixels belong to the DIB section, so this pointer holds only until the destructor
    // deletes it.
    bits = static_cast<std::uint32_t *>(pixels);
    m_previous = SelectObject(dc, m_dib);
    PatBlt(dc, 0, 0, width, height, WHITENESS);
}

void BitmapPeer::selectFont(const TFont &font)
{
    // Name and height are all that makeFont reads of a font; anything more it came to use would
    // have to be compared here too.
    if (m_font && std::strcmp(font.Name, m_fontMade.Name) == 0 && font.Height == m_fontMade.Height)
        return;
    HFONT made = makeFont(font, dpi);
    // Selecting the new font first frees the old one for deletion. The first time, what comes back
    // is the DC's own font, kept for the destructor to put back.
    HGDIOBJ previous = SelectObject(dc, made);
    if (m_font)
        DeleteObject(m_font);
    else
        m_previousFont = previous;
    m_font = made;
    m_fontMade = font;
}

BitmapPeer::~BitmapPeer()
{
    if (m_font) {
        SelectObject(dc, m_previousFont);
        DeleteObject(m_font);
    }
    // The DC must let go of the bitmap before that can be deleted, and the DC itself goes last.
    SelectObject(dc, m_previous);
    DeleteObject(m_dib);
    DeleteDC(dc);
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2)
{
    const BitmapPeer &b = m_bitmap;
    const Selected pen(b.dc, makePen(*Pen, b));
    const Selected brush(b.dc, CreateSolidBrush(toColorRef(Brush->Color)));
    // Leaves column X2 and row Y2 alone.
    ::Rectangle(b.dc, b.device(X1), b.device(Y1), b.device(X2), b.device(Y2));
    changed();
}

void TCanvas::LineTo(int X, int Y)
{
    const BitmapPeer &b = m_bitmap;
    const Selected pen(b.dc, makePen(*Pen, b));
    // The canvas keeps the pen position in its own units, so GDI's is set afresh for each line.
    MoveToEx(b.dc, b.device(m_penPos.X), b.device(m_penPos.Y), nullptr);
    ::LineTo(b.dc, b.device(X), b.device(Y));
    m_penPos = {X, Y};
    changed();
}

void TCanvas::TextOut(int X, int Y, const std::string &Text)
{
    BitmapPeer &b = m_bitmap;
    const std::wstring text = toWide(Text);
    b.selectFont(*Font);
    // The box behind the letters is filled with the brush colour, the one the text colour is
    // matched against below.
    SetBkMode(b.dc, OPAQUE);
    SetBkColor(b.dc, toColorRef(Brush->Color));
    SetTextColor(b.dc, toColorRef(LegibleTextColor(Font->Color, Brush->Color)));
    SetTextAlign(b.dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    ::TextOutW(b.dc, b.device(X), b.device(Y), text.c_str(), static_cast<int>(text.size()));
    // The pen ends at the right edge of the text: from X = 10, a text 35 wide leaves it at 45,
    // with Y unchanged.
    m_penPos = {X + textWidth(b, *Font, text), Y};
    changed();
}

int TCanvas::TextWidth(const std::string &Text) const
{
    return textWidth(m_bitmap, *Font, toWide(Text));
}

int TCanvas::TextHeight() const
{
    m_bitmap.selectFont(*Font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(m_bitmap.dc, &metrics);
    return MulDiv(metrics.tmHeight, 96, m_bitmap.dpi);
}
