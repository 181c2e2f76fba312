// Tells the Linux side of the Wine tests what Windows says, from inside the
// test's Wine prefix:
//   wine_probe syscolor INDEX   the system colour GetSysColor gives, "R G B"
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "syscolor") == 0) {
        const COLORREF colour = GetSysColor(std::atoi(argv[2]));
        std::printf("%u %u %u\n", GetRValue(colour), GetGValue(colour), GetBValue(colour));
        return 0;
    }
    std::fprintf(stderr, "usage: wine_probe syscolor INDEX\n");
    return 2;
}
