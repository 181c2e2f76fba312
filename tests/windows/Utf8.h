#pragma once

// The probes take their arguments as UTF-8 and ask Windows in UTF-16.

#include <windows.h>

#include <string>

inline std::wstring toWide(const char *text)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
    wide.resize(wide.size() - 1);
    return wide;
}
