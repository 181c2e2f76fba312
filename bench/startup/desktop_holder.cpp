// Keeps a Wine prefix's desktop up between the start-up benchmark's runs:
// Wine ends the desktop process (explorer.exe) a little while after the last
// program using it has ended, and starts it again for the next one, so
// without this the runs would find it now running, now not. Holds a hidden
// window and waits until it is ended (wineserver -k).
#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  instance, nullptr);
    if (!window)
        return 1;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    return 0;
}
