// Tells the Linux side of the Wine tests what Windows says, from inside the
// test's Wine prefix:
//   wine_probe syscolor INDEX     the system colour GetSysColor gives: R G B
//   wine_probe frame TITLE        the outer frame of the top-level window with
//                                 that title: left top right bottom
//   wine_probe dpi                the system's pixels per inch
//   wine_probe accessible TITLE   what screen readers are told of the
//                                 client area of the top-level window with
//                                 that title and of each of its controls, a
//                                 line each: role|name|description|default action
//   wine_probe press TITLE NAME   does the default action of the control so
//                                 named, as a screen reader's user would
#include "Utf8.h"

#include <windows.h>

#include <oleacc.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string toUtf8(const wchar_t *text)
{
    if (!text)
        return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), length, nullptr, nullptr);
    narrow.resize(narrow.size() - 1);
    return narrow;
}

// A BSTR property of the object itself (CHILDID_SELF), freed.
template<class Getter>
std::string property(IAccessible *object, Getter get)
{
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    if (FAILED((object->*get)(self, &text)) || !text)
        return {};
    std::string value = toUtf8(text);
    SysFreeString(text);
    return value;
}

std::string roleOf(IAccessible *object)
{
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role{};
    if (FAILED(object->get_accRole(self, &role)) || role.vt != VT_I4)
        return "?";
    wchar_t text[128] = {};
    GetRoleTextW(static_cast<DWORD>(role.lVal), text, 128);
    return toUtf8(text);
}

void describe(HWND window, LONG object)
{
    IAccessible *accessible = nullptr;
    const HRESULT found
            = AccessibleObjectFromWindow(window, static_cast<DWORD>(object), __uuidof(IAccessible),
                                         reinterpret_cast<void **>(&accessible));
    if (FAILED(found) || !accessible) {
        std::printf("none (0x%08lx)\n", static_cast<unsigned long>(found));
        return;
    }
    std::printf("%s|%s|%s|%s\n", roleOf(accessible).c_str(),
                property(accessible, &IAccessible::get_accName).c_str(),
                property(accessible, &IAccessible::get_accDescription).c_str(),
                property(accessible, &IAccessible::get_accDefaultAction).c_str());
    accessible->Release();
}

BOOL CALLBACK describeChild(HWND child, LPARAM)
{
    describe(child, OBJID_CLIENT);
    return TRUE;
}

struct Press {
    std::string name;
    bool done = false;
};

BOOL CALLBACK pressChild(HWND child, LPARAM press)
{
    auto &wanted = *reinterpret_cast<Press *>(press);
    IAccessible *accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(child, static_cast<DWORD>(OBJID_CLIENT),
                                          __uuidof(IAccessible),
                                          reinterpret_cast<void **>(&accessible))))
        return TRUE;
    if (property(accessible, &IAccessible::get_accName) == wanted.name) {
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        wanted.done = SUCCEEDED(accessible->accDoDefaultAction(self));
    }
    accessible->Release();
    return !wanted.done;
}

} // namespace

int main(int argc, char **argv)
{
    // Told the real resolution and frames, as axes is: an unaware process
    // sees 96 dpi and frames scaled down to it (Wine 10, as Windows does).
    SetProcessDPIAware();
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
    if (argc == 3 && std::strcmp(argv[1], "accessible") == 0) {
        HWND window = FindWindowW(nullptr, toWide(argv[2]).c_str());
        if (!window)
            return 1;
        CoInitialize(nullptr);
        describe(window, OBJID_CLIENT);
        EnumChildWindows(window, describeChild, 0);
        CoUninitialize();
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "press") == 0) {
        HWND window = FindWindowW(nullptr, toWide(argv[2]).c_str());
        if (!window)
            return 1;
        // The name as typed, in Unicode; argv has it in the ANSI code page.
        int count = 0;
        LPWSTR *wide = CommandLineToArgvW(GetCommandLineW(), &count);
        if (!wide || count != 4)
            return 2;
        Press press{toUtf8(wide[3])};
        LocalFree(wide);
        CoInitialize(nullptr);
        EnumChildWindows(window, pressChild, reinterpret_cast<LPARAM>(&press));
        CoUninitialize();
        return press.done ? 0 : 1;
    }
    std::fprintf(stderr,
                 "usage: wine_probe syscolor INDEX | frame TITLE | dpi | accessible TITLE | press "
                 "TITLE NAME\n");
    return 2;
}
