// Tells the Linux side of the Wine tests what Windows says, from inside the
// test's Wine prefix:
//   wine_probe syscolor INDEX     the system colour GetSysColor gives: R G B
//   wine_probe frame TITLE        the outer frame of the top-level window with
//                                 that title: left top right bottom
//   wine_probe dpi                the system's pixels per inch
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::wstring toWide(const char *text)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
    wide.resize(wide.size() - 1);
    return wide;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "syscolor") == 0) {
        const COLORREF colour = GetSysColor(std::atoi(argv[2]));
        std::printf("%u %u %u\n", GetRValue(colour), GetGValue(colour), GetBValue(colour));
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "frame") == 0) {
        HWND window = FindWindowW(nullptr, toWide(argv[2]).c_str());
        RECT frame{};
        if (!window || !GetWindowRect(window, &frame))
            return 1;
        std::printf("%ld %ld %ld %ld\n", frame.left, frame.top, frame.right, frame.bottom);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "dpi") == 0) {
        HDC screen = GetDC(nullptr);
        std::printf("%d\n", GetDeviceCaps(screen, LOGPIXELSY));
        ReleaseDC(nullptr, screen);
        return 0;
    }
    std::fprintf(stderr, "usage: wine_probe syscolor INDEX | frame TITLE | dpi\n");
    return 2;
}
