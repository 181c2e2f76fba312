#pragma once

#include <array>
#include <cstdint>

// What the program's window must be, for every test and benchmark to hold
// it to: places and sizes at 96 dpi, as the window is described (its outer
// frame, and its controls in the client area), and the picture the draw
// button makes. Written as literals on purpose: a value taken from the
// program's own description or drawing code would agree with a wrong one.
namespace WindowFacts {

struct Point {
    int x;
    int y;
};
struct Size {
    int width;
    int height;
};
struct Box {
    int x;
    int y;
    int width;
    int height;
};
struct Control {
    const char *name;
    const char *caption;
    Box place; // in the client area
};

inline constexpr char Title[] = "Form1";

// The stored frame: 4-pixel borders around the client area, a 19-pixel
// caption above it. Without a window manager the client area stands at the
// frame's place.
inline constexpr Box Frame{858, 117, 663, 444};
inline constexpr Point Place{Frame.x, Frame.y};
inline constexpr Size ClientSize{655, 417};

// The form's font, which its buttons show their captions in.
inline constexpr int FontPixels = 11;

inline constexpr Control Image1{"Image1", "", {128, 40, 257, 185}};
inline constexpr Control Button1{"Button1", "выход", {328, 360, 75, 25}}; // exits
inline constexpr Control Button2{"Button2", "рисовать", {248, 360, 75, 25}}; // draws

// What a screen reader is told of the image area.
inline constexpr char ImageName[] = "Axes";
inline constexpr char ImageDescription[] = "The x, y and z axes of a coordinate system, drawn in "
                                           "red and labelled, once the draw button has been "
                                           "pressed.";

// The picture under the identity view, in the image area: red lines from the
// quarter point to each axis's end, and there its label on a white cell.
struct Axis {
    const char *label;
    Point end;
};
inline constexpr Size ImageSize{Image1.place.width, Image1.place.height};
inline constexpr Point QuarterPoint{64, 46};
inline constexpr std::array<Axis, 3> Axes{{{"x", {192, 92}}, {"y", {128, 138}}, {"z", {128, 92}}}};
inline constexpr std::uint32_t LineColour = 0xFF0000; // 0xRRGGBB
inline constexpr std::uint32_t Background = 0xFFFFFF;

} // namespace WindowFacts
