/*
 * Registers the window classes, runs the message loop and reports start-up failures on Windows.
 * The classes are registered once, by whichever caller needs them first, since both the forms and
 * the hidden parking window are made from them. The loop passes queued messages to the window
 * procedures until a quit message arrives. That message is posted by the main form's close
 * handler, so endRunOnClose has to be called before a close is expected to end runUntilClosed.
 */
#include "Backend.h"
#include "Forms.h"
#include "Text.h"
#include "Win32Peers.h"

bool Win32::registerClasses()
{
    // The lambda runs on the first call only; later calls get the same result, a failure included.
    static const bool registered = [] {
        HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSEXW form{};
        form.cbSize = sizeof form;
        form.lpfnWndProc = formProcedure;
        form.hInstance = instance;
        form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        form.lpszClassName = FormClass;
        // Copied before the icons are set below, so the image class has none.
        WNDCLASSEXW image = form;
        image.lpfnWndProc = imageProcedure;
        image.lpszClassName = ImageClass;
        // The form's title bar and task bar button show the program's icon,
        // the executable's icon group 1 (packaging/windows/axes.rc.in). A
        // program without one, as the tests are, gets null: Windows' default.
        const auto programIcon = [instance](int width, int height) {
            // With LR_SHARED the system owns the icon, so nothing here destroys it.
            return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, width,
                                                 height, LR_SHARED));
        };
        form.hIcon = programIcon(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
        form.hIconSm = programIcon(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
        return RegisterClassExW(&form) != 0 && RegisterClassExW(&image) != 0;
    }();
    return registered;
}

HWND Win32::parkingWindow()
{
    static const HWND parking = [] {
        if (!registerClasses())
            failToStart(L"cannot register the window classes");
        // Message-only: never shown, so the window system makes nothing for it.
        HWND window = CreateWindowExW(0, FormClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
        if (!window)
            failToStart(L"cannot make a window");
        return window;
    }();
    return parking;
}

HWND Win32::initialParent(TComponent *owner)
{
    // A null owner, or one that is not a control, gives null here and so the parking window.
    const auto *control = dynamic_cast<const TControl *>(owner);
    return control ? hwndOf(control) : parkingWindow();
}

void Win32::failToStart(const wchar_t *what)
{
    // Read before anything else, as later calls may overwrite the thread's last error.
    const DWORD error = GetLastError();
    std::wstring line = std::wstring(L"axes: ") + what;
    wchar_t *reason = nullptr;
    if (error
        && FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                  | FORMAT_MESSAGE_IGNORE_INSERTS,
                          nullptr, error, 0, reinterpret_cast<wchar_t *>(&reason), 0, nullptr)) {
        std::wstring text(reason);
        LocalFree(reason);
        // System messages end in a full stop and a line break: "Access is denied.\r\n" is joined
        // on as "Access is denied".
        while (!text.empty()
               && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '
                   || text.back() == L'.'))
            text.pop_back();
        line += L": " + text;
    }
    MessageBoxW(nullptr, line.c_str(), L"axes", MB_OK | MB_ICONERROR);
    ExitProcess(1);
}

void Backend::initialize()
{
    if (!Win32::registerClasses())
        Win32::failToStart(L"cannot register the window classes");
}

void Backend::endRunOnClose(TCustomForm &mainForm)
{
    static_cast<FormPeer &>(mainForm.Peer()).onClosed = [] { PostQuitMessage(0); };
}

void Backend::runUntilClosed(TCustomForm &mainForm)
{
    HWND window = hwndOf(&mainForm);
    MSG message{};
    // GetMessageW gives 0 for the quit message and -1 for an error; both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Tab, Shift+Tab, Enter and Space among the form's controls.
        if (IsDialogMessageW(window, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void Backend::release()
{
    // The windows went with their forms; the classes stay registered.
}
