// A window moved to a monitor of another resolution (WM_DPICHANGED) takes the
// rectangle Windows suggests and lays its controls and font out again. Wine
// sends no such message, so the test sends it as Windows would.
#include "AsForm1.h"
#include "MainForm.h"
#include "Win32Peers.h"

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

Place placeOf(HWND control)
{
    const RECT r = placeInForm(control);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

TEST(DpiChange, TakesTheSuggestedRectangleAndScalesTheControlsAndFont)
{
    AsForm1<TForm1> window(nullptr);
    TForm1 &form = window.form;
    ASSERT_EQ(placeOf(hwndOf(form.Image1)), (Place{128, 40, 257, 185}));
    ASSERT_EQ(fontHeight(hwndOf(form.Button2)), -11);

    RECT suggested{100, 50, 100 + 1326, 50 + 888};
    SendMessageW(hwndOf(&form), WM_DPICHANGED, MAKEWPARAM(192, 192),
                 reinterpret_cast<LPARAM>(&suggested));

    RECT frame{};
    GetWindowRect(hwndOf(&form), &frame);
    EXPECT_EQ((Place{frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top}),
              (Place{100, 50, 1326, 888}));
    EXPECT_EQ(placeOf(hwndOf(form.Image1)), (Place{256, 80, 514, 370}));
    EXPECT_EQ(placeOf(hwndOf(form.Button1)), (Place{656, 720, 150, 50}));
    EXPECT_EQ(placeOf(hwndOf(form.Button2)), (Place{496, 720, 150, 50}));
    EXPECT_EQ(fontHeight(hwndOf(form.Button1)), -22);
    EXPECT_EQ(fontHeight(hwndOf(form.Button2)), -22);

    // And back, to where it started.
    RECT back{858, 117, 858 + 663, 117 + 444};
    SendMessageW(hwndOf(&form), WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&back));
    EXPECT_EQ(placeOf(hwndOf(form.Image1)), (Place{128, 40, 257, 185}));
    EXPECT_EQ(fontHeight(hwndOf(form.Button2)), -11);
}

} // namespace
