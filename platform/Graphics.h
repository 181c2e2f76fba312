#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Colours as the program names them. Plain colours hold 0xRRGGBB; system colours
// carry a flag and are looked up in the desktop's palette when they are used.
enum TColor : std::uint32_t {
    clWhite = 0x00FFFFFF,
    clRed = 0x00FF0000,
    clBtnFace = 0x80000001,
    clWindowText = 0x80000002,
};

// The colour as 0xRRGGBB; a system colour as the desktop has it now.
std::uint32_t ColorToRGB(TColor color);

struct TPen {
    TColor Color = clWindowText; // always 1 pixel wide, solid
};

struct TBrush {
    TColor Color = clWhite; // always solid
};

struct TFont {
    const char *Name = "MS Sans Serif";
    int Height = 11; // character height in pixels at 96 pixels per inch
    TColor Color = clWindowText;
};

struct TPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TPoint &) const = default;
};

// The bitmap a canvas draws on, as the backend keeps it.
class BitmapPeer;

// Draws on a bitmap. Every operation marks the bitmap changed so that whoever
// shows it can repaint.
class TCanvas
{
public:
    TCanvas(BitmapPeer &bitmap, std::function<void()> onChange);
    TCanvas(const TCanvas &) = delete;
    TCanvas &operator=(const TCanvas &) = delete;

    TPen *const Pen = &m_pen;
    TBrush *const Brush = &m_brush;
    TFont *const Font = &m_font;

    // Outlines with the pen and fills with the brush the pixels from (X1, Y1)
    // up to, not including, column X2 and row Y2.
    void Rectangle(int X1, int Y1, int X2, int Y2);
    void MoveTo(int X, int Y);
    // A line with the pen from the current position; (X, Y) becomes current.
    void LineTo(int X, int Y);
    // Text in the font's colour on a cell of the brush colour whose top-left is
    // (X, Y); the current position then moves to the right end of the text.
    void TextOut(int X, int Y, const std::string &Text);
    int TextWidth(const std::string &Text) const;
    int TextHeight() const; // of a text cell in the current font

    TPoint PenPos() const { return m_penPos; }

private:
    void changed();

    TPen m_pen;
    TBrush m_brush;
    TFont m_font;
    BitmapPeer &m_bitmap;
    std::function<void()> m_onChange;
    TPoint m_penPos;
};
