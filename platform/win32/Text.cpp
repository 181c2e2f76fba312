/*
 * Converts between UTF-8 and UTF-16 in two calls, one to measure and one to fill; window text is
 * read as UTF-16, then converted.
 */
#include "Text.h"

#include "WindowsApi.h"

std::wstring toWide(const std::string &text)
{
    // The conversion call fails on a source length of 0.
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    // With an explicit size no terminator is counted: the two bytes of "é" give 1.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string toUtf8(const std::wstring &text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length
            = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

std::string windowText(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    // The count returned leaves out the terminator, so "OK" is read into 3 units and cut to 2.
    text.resize(static_cast<std::size_t>(
            GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return toUtf8(text);
}
