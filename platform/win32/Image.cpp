#include "Image.h"
#include "Backend.h"
#include "Win32Peers.h"

namespace {

ImagePeer &peerOf(const TImage *image)
{
    return static_cast<ImagePeer &>(image->Peer());
}

// Until there is a bitmap the form's background shows; so it does beside a
// bitmap smaller than the control.
HBRUSH backgroundBehind(HWND image)
{
    auto *form = dynamic_cast<FormPeer *>(ControlPeer::of(GetParent(image)));
    return form ? form->background : GetSysColorBrush(COLOR_BTNFACE);
}

void paint(HWND window, const ImagePeer *peer)
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    const BitmapPeer *bitmap = peer ? peer->bitmap.get() : nullptr;
    bool covered = false;
    if (bitmap) {
        // 1:1 from the top-left corner; stretched only after the window has
        // moved to a screen of another resolution than the one it was made for.
        const int dpi = dpiOf(window);
        const int width = MulDiv(bitmap->width, dpi, bitmap->dpi);
        const int height = MulDiv(bitmap->height, dpi, bitmap->dpi);
        if (dpi == bitmap->dpi) {
            BitBlt(dc, 0, 0, width, height, bitmap->dc, 0, 0, SRCCOPY);
        } else {
            SetStretchBltMode(dc, HALFTONE);
            StretchBlt(dc, 0, 0, width, height, bitmap->dc, 0, 0, bitmap->width, bitmap->height,
                       SRCCOPY);
        }
        covered = width >= client.right && height >= client.bottom;
        ExcludeClipRect(dc, 0, 0, width, height);
    }
    if (!covered) // the form's colour beside the bitmap, or in its place
        FillRect(dc, &client, backgroundBehind(window));
    EndPaint(window, &paint);
}

} // namespace

namespace Win32 {

LRESULT CALLBACK imageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        return 1; // WM_PAINT covers every pixel
    case WM_PAINT: {
        auto *peer = dynamic_cast<ImagePeer *>(ControlPeer::of(window));
        if (peer)
            peer->repaintPending = false;
        paint(window, peer);
        return 0;
    }
    case WM_GETOBJECT:
        if (const ControlPeer *peer = ControlPeer::of(window))
            if (const LRESULT answer = answerGetObject(window, wParam, lParam, peer->accessible))
                return answer;
        return DefWindowProcW(window, message, wParam, lParam);
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace Win32

namespace {

std::unique_ptr<ControlPeer> makeImageWindow(TComponent *owner)
{
    if (!Win32::registerClasses())
        Win32::failToStart(L"cannot register the image area's window class");
    HWND image = CreateWindowExW(0, Win32::ImageClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                                 Win32::initialParent(owner), nullptr, GetModuleHandleW(nullptr),
                                 nullptr);
    if (!image)
        Win32::failToStart(L"cannot make the image area");
    auto peer = std::make_unique<ImagePeer>(image);
    peer->accessible.role = ROLE_SYSTEM_GRAPHIC; // a picture, not a container
    return peer;
}

} // namespace

TImage::TImage(TComponent *Owner)
    : TControl(Owner, makeImageWindow(Owner))
{ }

Backend::Bitmap Backend::makeBitmap(TImage &image)
{
    ImagePeer &peer = peerOf(&image);
    peer.bitmap = std::make_unique<BitmapPeer>(image.Width(), image.Height(), dpiOf(peer.hwnd));
    peer.markForRepaint();
    ImagePeer *shown = &peer;
    return {*peer.bitmap, [shown] {
                GdiFlush(); // the bits are read straight from the DIB section
                shown->markForRepaint();
            }};
}
