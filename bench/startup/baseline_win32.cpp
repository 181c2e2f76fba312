// The same window and picture as axes.exe, written straight on the Windows
// API with no layer: what the start-up benchmark measures the Windows program
// against under Wine. At 96 dpi, as the benchmark runs it, nothing is scaled.
#include <windows.h>

namespace {

constexpr int ClientWidth = 655, ClientHeight = 417;
constexpr int ImageLeft = 128, ImageTop = 40, ImageWidth = 257, ImageHeight = 185;
// Control identifiers, which come back in the low word of WM_COMMAND.
constexpr int DrawId = 1, ExitId = 2;

const wchar_t FormClass[] = L"BaselineForm";
const wchar_t ImageClass[] = L"BaselineImage";

// Both are set in wWinMain before the message loop, and drawAxes needs them set.
HWND imageWindow;
HFONT font;
// The picture: a DIB section selected into a memory DC, made on the first draw.
HDC pictureDc;
HBITMAP picture;

// Draws the whole picture anew on each click, but makes the DC and bitmap only once. A non-null
// pictureDc also tells imageProcedure that there is a picture to show.
void drawAxes()
{
    if (!pictureDc) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = ImageWidth;
        info.bmiHeader.biHeight = -ImageHeight; // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void *bits = nullptr;
        pictureDc = CreateCompatibleDC(nullptr);
        picture = CreateDIBSection(pictureDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        SelectObject(pictureDc, picture);
    }
    HDC dc = pictureDc;
    HPEN white = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, white);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    HGDIOBJ oldFont = SelectObject(dc, font);
    // Rectangle outlines with the pen and fills with the brush, so with both white it clears the
    // whole picture.
    Rectangle(dc, 0, 0, ImageWidth, ImageHeight);

    SelectObject(dc, red);
    // Opaque mode makes TextOutW fill the label's cell with white, covering the line's end as
    // fillRect does in the Qt baseline.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(255, 255, 255));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    // Integer division gives the origin (64, 46) and the ends (192, 92), (128, 138) and (128, 92),
    // the same points as in the Qt baseline.
    const int originX = ImageWidth / 4, originY = ImageHeight / 4;
    const struct {
        int x, y;
        const wchar_t *label;
    } ends[] = {{3 * ImageWidth / 4, ImageHeight / 2, L"x"},
                {ImageWidth / 2, 3 * ImageHeight / 4, L"y"},
                {ImageWidth / 2, ImageHeight / 2, L"z"}};
    for (const auto &end : ends) {
        MoveToEx(dc, originX, originY, nullptr);
        LineTo(dc, end.x, end.y);
        TextOutW(dc, end.x, end.y, end.label, 1);
    }
    // The old objects go back first, because a pen must not be deleted while it is selected into a
    // DC.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(red);
    DeleteObject(white);
    GdiFlush();
    // No erase is asked for, since the next WM_PAINT copies the picture over the whole area.
    InvalidateRect(imageWindow, nullptr, FALSE);
}

LRESULT CALLBACK imageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        // BeginPaint also marks the area as valid; without it Windows would keep sending WM_PAINT.
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        // Before the first draw the area takes the form's own colour, so it looks empty.
        if (pictureDc)
            BitBlt(dc, 0, 0, ImageWidth, ImageHeight, pictureDc, 0, 0, SRCCOPY);
        else
            FillRect(dc, &paint.rcPaint, GetSysColorBrush(COLOR_BTNFACE));
        EndPaint(window, &paint);
        return 0;
    }
    if (message == WM_ERASEBKGND)
        return 1; // WM_PAINT covers every pixel
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK formProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) {
            if (LOWORD(wParam) == DrawId)
                drawAxes();
            else if (LOWORD(wParam) == ExitId)
                DestroyWindow(window);
            return 0;
        }
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Needs the font to exist already. For a child window the menu parameter carries the control's
// identifier, hence the cast.
HWND makeButton(HWND parent, const wchar_t *caption, int x, int id)
{
    HWND button = CreateWindowExW(0, L"BUTTON", caption,
                                  WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, x, 360, 75,
                                  25, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                  GetModuleHandleW(nullptr), nullptr);
    // Controls do not take over a font from their parent, so each button is sent it.
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return button;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    WNDCLASSEXW form{};
    form.cbSize = sizeof form;
    form.lpfnWndProc = formProcedure;
    form.hInstance = instance;
    form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A class background given as a system colour has to be the colour's index plus one.
    form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    form.lpszClassName = FormClass;
    // The icon group 1 of the resources, which axes.exe has too.
    form.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXICON),
                                               GetSystemMetrics(SM_CYICON), LR_SHARED));
    form.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXSMICON),
                                                 GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    // Copies the form's class, then changes what differs. It has no background brush because
    // imageProcedure paints every pixel itself.
    WNDCLASSEXW image = form;
    image.lpfnWndProc = imageProcedure;
    image.hbrBackground = nullptr;
    image.lpszClassName = ImageClass;
    if (!RegisterClassExW(&form) || !RegisterClassExW(&image))
        return 1;

    // WS_CLIPCHILDREN keeps the form's background painting out of the picture and the buttons.
    constexpr DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    RECT frame{0, 0, ClientWidth, ClientHeight};
    // Grows the client rectangle outwards by the frame, so left and top turn negative and the size
    // is a difference: with 4 pixel borders, 659 - (-4) = 663 wide.
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    HWND window = CreateWindowExW(0, FormClass, L"Form1", style, 858, 117, frame.right - frame.left,
                                  frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    if (!window)
        return 1;
    // A negative height asks for 11 pixel characters, where a positive one would mean the whole
    // cell. Made before the buttons, which are sent it on creation.
    font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
    imageWindow
            = CreateWindowExW(0, ImageClass, nullptr, WS_CHILD | WS_VISIBLE, ImageLeft, ImageTop,
                              ImageWidth, ImageHeight, window, nullptr, instance, nullptr);
    makeButton(window, L"рисовать", 248, DrawId);
    HWND exitButton = makeButton(window, L"выход", 328, ExitId);

    ShowWindow(window, show);
    SetFocus(exitButton);
    // Paints at once instead of waiting until the message queue is empty.
    UpdateWindow(window);

    MSG message;
    // The result is 0 for WM_QUIT and -1 for an error, and both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // A message handled here has already been dispatched, so it must not go through the loop's
        // own dispatch again.
        if (IsDialogMessageW(window, &message)) // Tab between the buttons
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DeleteObject(font);
    if (pictureDc) {
        // The DC goes first, because the bitmap is still selected into it and could not be deleted
        // before.
        DeleteDC(pictureDc);
        DeleteObject(picture);
    }
    return 0;
}
