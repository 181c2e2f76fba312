#pragma once

#include "WindowsApi.h"

#include <string>

// The layer's text is UTF-8; the window system's is UTF-16.
std::wstring toWide(const std::string &text);
std::string toUtf8(const std::wstring &text);
// A window's text: a form's caption, a button's label.
std::string windowText(HWND window);
