#pragma once

#include "Graphics.h"

#include <cstdint>
#include <string>
#include <vector>

// A window as stored data: the form and its controls, each with its place,
// size and properties, and the names of the handlers its events call.

enum class TControlClass : std::uint8_t { Image, Button };

// The {} mark the fields that a designated initializer may leave out; without
// them GCC's -Wmissing-field-initializers asks for every one.
// NOLINTBEGIN(readability-redundant-member-init)
struct TControlDescription {
    TControlClass Class;
    std::string Name;
    int Left = 0; // relative to the form's client area
    int Top = 0;
    int Width = 0;
    int Height = 0;
    std::string Caption{};
    int TabOrder = -1; // -1: takes no focus
    std::string OnClick{};
    // For assistive technology; a button's caption already names it.
    std::string AccessibleName{};
    std::string AccessibleDescription{};
};

struct TFormDescription {
    std::string Name;
    std::string Caption{};
    int Left = 0; // the outer frame on the screen
    int Top = 0;
    int Width = 0;
    int Height = 0;
    TColor Color = clBtnFace;
    TFont Font;
    std::vector<TControlDescription> Controls;
};
// NOLINTEND(readability-redundant-member-init)
