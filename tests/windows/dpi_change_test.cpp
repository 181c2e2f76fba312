// A window moved to a monitor of another resolution (WM_DPICHANGED) takes the
// rectangle Windows suggests and lays its controls and font out again. Wine
// sends no such message, so the test sends it as Windows would.
#include "AsForm1.h"
#include "MainForm.h"
#include "Win32Peers.h"
#include "WindowFacts.h"

#include <gtest/gtest.h>

namespace {

RECT placeInForm(HWND control)
{
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT *>(&place), 2);
    return place;
}

LONG fontHeight(HWND control)
{
    LOGFONTW font{};
    const auto handle = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    return handle && GetObjectW(handle, sizeof font, &font) ? font.lfHeight : 0;
}

struct Place {
    LONG left, top, width, height;
    bool operator==(const Place &) const = default;
};

void PrintTo(const Place &p, std::ostream *out)
{
    *out << p.left << "," << p.top << " " << p.width << " x " << p.height;
}

// A place of the window's facts, at 96 dpi times scale.
Place described(WindowFacts::Box box, LONG scale = 1)
{
    return {box.x * scale, box.y * scale, box.width * scale, box.height * scale};
}

Place placeOf(HWND control)
{
    const RECT r = placeInForm(control);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

TEST(DpiChange, TakesTheSuggestedRectangleAndScalesTheControlsAndFont)
{
    AsForm1<TForm1> window(nullptr);
    TForm1 &form = window.form;
    ASSERT_EQ(placeOf(hwndOf(form.Image1)), described(WindowFacts::Image1.place));
    ASSERT_EQ(fontHeight(hwndOf(form.Button2)), -WindowFacts::FontPixels);

    RECT suggested{100, 50, 100 + 1326, 50 + 888};
    SendMessageW(hwndOf(&form), WM_DPICHANGED, MAKEWPARAM(192, 192),
                 reinterpret_cast<LPARAM>(&suggested));

    RECT frame{};
    GetWindowRect(hwndOf(&form), &frame);
    EXPECT_EQ((Place{frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top}),
              (Place{100, 50, 1326, 888}));
    EXPECT_EQ(placeOf(hwndOf(form.Image1)), described(WindowFacts::Image1.place, 2));
    EXPECT_EQ(placeOf(hwndOf(form.Button1)), described(WindowFacts::Button1.place, 2));
    EXPECT_EQ(placeOf(hwndOf(form.Button2)), described(WindowFacts::Button2.place, 2));
    EXPECT_EQ(fontHeight(hwndOf(form.Button1)), -2 * WindowFacts::FontPixels);
    EXPECT_EQ(fontHeight(hwndOf(form.Button2)), -2 * WindowFacts::FontPixels);

    // And back, to where it started.
    constexpr WindowFacts::Box stored = WindowFacts::Frame;
    RECT back{stored.x, stored.y, stored.x + stored.width, stored.y + stored.height};
    SendMessageW(hwndOf(&form), WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&back));
    EXPECT_EQ(placeOf(hwndOf(form.Image1)), described(WindowFacts::Image1.place));
    EXPECT_EQ(fontHeight(hwndOf(form.Button2)), -WindowFacts::FontPixels);
}

} // namespace
