#include "platform/win32/win32_display.h"

#include <vfw.h>

#include <cstring>
#include <vector>

#include "core/random.h"
#include "gfx/framebuffer.h"
#include "platform/pixel_convert.h"
#include "platform/win32/ddraw_errors.h"

namespace {

constexpr const char* kClassName = "PixmillWnd";
constexpr UINT_PTR kTimerId = 1;
constexpr int kFramesPerSecond = 20;  // the timer's rate; its messages draw nothing
// The "Resize" menu's commands: window sizes x1 to x4, then the full-screen switch.
constexpr UINT kSizeX1 = 1025, kSizeX4 = 1028, kFullscreenCommand = 1029;
constexpr DWORD kWindowedStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
constexpr DWORD kFullscreenStyle = WS_POPUP | WS_VISIBLE;

class Win32Display : public Display {
public:
    Win32Display(HINSTANCE instance, IDirectDraw* directDraw) : instance_(instance), dd_(directDraw) {}
    ~Win32Display() override { Close(); }

    bool Create(const char* caption) override;
    void Close() override;
    bool EnterFullscreen(int32_t width, int32_t height, int32_t bits) override;
    void LeaveFullscreen() override;
    bool Fullscreen() const override { return fullscreen_; }
    // Full screen only: DrawDib's windowed picture is not paced (the vertical blank is DirectDraw's).
    void SetVSync(bool on) override { vsync_ = on; }
    bool Minimised() const override { return hwnd_ && (IsIconic(hwnd_) || !IsWindowVisible(hwnd_)); }
    void Present(const uint32_t* pixels, int32_t width, int32_t height) override;
    bool HandleOneEvent() override;
    void PostQuit() override { PostQuitMessage(0); }
    int64_t ReadCounter() override;
    int64_t CounterFrequency() override;

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool Command(WPARAM command);  // false when it is not one of the menu's
    void ShowError(HRESULT code, FullscreenStep step);
    void ClearScreenSurface();
    // Locks the primary surface; a lost surface is restored and the lock given up this time.
    bool LockPrimary(DDSURFACEDESC* desc);

    static Win32Display* active_;  // the one window's display, for the window procedure

    HINSTANCE instance_;
    IDirectDraw* dd_;
    IDirectDrawSurface* primary_ = nullptr;
    HWND hwnd_ = nullptr;
    HDC dc_ = nullptr;
    HDRAWDIB drawDib_ = nullptr;
    HMENU resizeMenu_ = nullptr;
    std::unique_ptr<PixelBlock> block_;
    std::vector<uint32_t> blit_;  // the picture bottom-up for DrawDib
    BITMAPINFOHEADER header_{};
    int32_t frameExtraWidth_ = 0, frameExtraHeight_ = 0;
    bool fullscreen_ = false, vsync_ = false;
    LONG savedStyle_ = 0;
    WINDOWPLACEMENT savedPlacement_{};
    MSG msg_{};  // the last message taken, kept between passes
};

Win32Display* Win32Display::active_ = nullptr;

bool Win32Display::Create(const char* caption) {
    if (block_) Close();
    // The pixel block is the show's fixed 512x384 frame with a spare frame on each side.
    block_ = std::make_unique<PixelBlock>();
    blit_.assign(static_cast<size_t>(kScreenPixels), 0);

    if (!hwnd_) {
        WNDCLASSA wc{};
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = instance_;
        wc.hIcon = LoadIconA(instance_, MAKEINTRESOURCEA(1));
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));  // never erased
        wc.lpszClassName = kClassName;
        RegisterClassA(&wc);

        frameExtraWidth_ = 2 * GetSystemMetrics(SM_CXFRAME);
        frameExtraHeight_ = GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME);
        active_ = this;
        hwnd_ = CreateWindowExA(0, kClassName, caption, kWindowedStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                                kScreenWidth + frameExtraWidth_, kScreenHeight + frameExtraHeight_, nullptr, nullptr,
                                instance_, nullptr);
        if (!hwnd_) {
            active_ = nullptr;
            block_.reset();
            return false;
        }
        dc_ = GetDC(hwnd_);
        drawDib_ = DrawDibOpen();

        resizeMenu_ = CreatePopupMenu();
        AppendMenuA(resizeMenu_, MF_STRING, kSizeX1, "Window Size x1");
        AppendMenuA(resizeMenu_, MF_STRING, kSizeX1 + 1, "Window Size x2");
        AppendMenuA(resizeMenu_, MF_STRING, kSizeX1 + 2, "Window Size x3");
        AppendMenuA(resizeMenu_, MF_STRING, kSizeX4, "Window Size x4");
        AppendMenuA(resizeMenu_, MF_STRING, kFullscreenCommand, "Fullscreen");
        HMENU system = GetSystemMenu(hwnd_, FALSE);
        AppendMenuA(system, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(system, MF_POPUP, reinterpret_cast<UINT_PTR>(resizeMenu_), "Resize");
    }

    header_ = {};
    header_.biSize = sizeof(BITMAPINFOHEADER);
    header_.biWidth = kScreenWidth;
    header_.biHeight = kScreenHeight;  // positive: rows stored bottom-up
    header_.biPlanes = 1;
    header_.biBitCount = 32;
    header_.biCompression = BI_RGB;

    SetTimer(hwnd_, kTimerId, 1000 / kFramesPerSecond, nullptr);
    SeedRandom(GetTickCount());
    return true;
}

void Win32Display::Close() {
    if (hwnd_) KillTimer(hwnd_, kTimerId);
    LeaveFullscreen();
    blit_.clear();
    blit_.shrink_to_fit();
    block_.reset();
}

void Win32Display::ShowError(HRESULT code, FullscreenStep step) {
    if (const char* name = ReportedDirectDrawError(static_cast<uint32_t>(code), step))
        MessageBoxA(hwnd_, name, nullptr, MB_OK);
}

bool Win32Display::EnterFullscreen(int32_t width, int32_t height, int32_t bits) {
    if (fullscreen_) return true;
    if (!dd_ || !hwnd_) return false;
    savedStyle_ = GetWindowLongA(hwnd_, GWL_STYLE);
    savedPlacement_.length = sizeof savedPlacement_;
    GetWindowPlacement(hwnd_, &savedPlacement_);

    // Nothing set by a step is undone when a later one fails.
    HRESULT hr = dd_->SetCooperativeLevel(hwnd_, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
    if (FAILED(hr)) {
        ShowError(hr, FullscreenStep::kCooperativeLevel);
        return false;
    }
    if (FAILED(dd_->SetDisplayMode(static_cast<DWORD>(width), static_cast<DWORD>(height), static_cast<DWORD>(bits))))
        return false;
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    hr = dd_->CreateSurface(&desc, &primary_, nullptr);
    if (FAILED(hr)) {
        primary_ = nullptr;
        ShowError(hr, FullscreenStep::kPrimarySurface);
        return false;
    }
    SetWindowLongA(hwnd_, GWL_STYLE, static_cast<LONG>(kFullscreenStyle));
    MoveWindow(hwnd_, 0, 0, width, height, TRUE);
    ShowCursor(FALSE);
    fullscreen_ = true;
    ClearScreenSurface();
    return true;
}

void Win32Display::LeaveFullscreen() {
    if (!fullscreen_) return;
    if (primary_) primary_->Release();
    primary_ = nullptr;
    dd_->RestoreDisplayMode();
    dd_->SetCooperativeLevel(hwnd_, DDSCL_NORMAL);
    SetWindowLongA(hwnd_, GWL_STYLE, savedStyle_);
    SetWindowPlacement(hwnd_, &savedPlacement_);
    ShowCursor(TRUE);
    fullscreen_ = false;
}

bool Win32Display::LockPrimary(DDSURFACEDESC* desc) {
    *desc = {};
    desc->dwSize = sizeof *desc;
    const HRESULT hr = primary_->Lock(nullptr, desc, DDLOCK_WAIT, nullptr);
    if (hr == DDERR_SURFACELOST) primary_->Restore();
    return SUCCEEDED(hr) && desc->lpSurface;
}

void Win32Display::ClearScreenSurface() {
    DDSURFACEDESC desc;
    if (!fullscreen_ || !LockPrimary(&desc)) return;
    std::memset(desc.lpSurface, 0, static_cast<size_t>(desc.dwHeight) * static_cast<size_t>(desc.lPitch));
    primary_->Unlock(desc.lpSurface);
}

void Win32Display::Present(const uint32_t* pixels, int32_t width, int32_t height) {
    if (!hwnd_ || !pixels || width != kScreenWidth || height != kScreenHeight) return;
    if (!fullscreen_) {
        // Bottom-up for the bitmap header: picture row 0 ends up at the top of the window.
        for (int32_t r = 0; r < height; ++r)
            std::memcpy(&blit_[static_cast<size_t>((height - 1 - r) * width)], pixels + static_cast<size_t>(r * width),
                        static_cast<size_t>(width) * 4);
        RECT client;
        GetClientRect(hwnd_, &client);
        DrawDibDraw(drawDib_, dc_, 0, 0, client.right, client.bottom, &header_, blit_.data(), 0, 0, width, height,
                    DDF_SAME_HDC);
        return;
    }
    DDSURFACEDESC desc;
    if (!LockPrimary(&desc)) return;  // this frame is not shown
    if (vsync_) dd_->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
    SurfaceView surface;
    surface.pixels = static_cast<uint8_t*>(desc.lpSurface);
    surface.width = static_cast<int32_t>(desc.dwWidth);
    surface.height = static_cast<int32_t>(desc.dwHeight);
    surface.pitch = static_cast<int32_t>(desc.lPitch);
    surface.bits = static_cast<int32_t>(desc.ddpfPixelFormat.dwRGBBitCount);
    surface.greenMask = desc.ddpfPixelFormat.dwGBitMask;
    CopyCentred(surface, pixels, width, height);
    primary_->Unlock(desc.lpSurface);
}

bool Win32Display::HandleOneEvent() {
    if (PeekMessageA(&msg_, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg_);
        DispatchMessageA(&msg_);
    }
    return msg_.message == WM_QUIT;
}

int64_t Win32Display::ReadCounter() {
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return c.QuadPart;
}

int64_t Win32Display::CounterFrequency() {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f.QuadPart;
}

bool Win32Display::Command(WPARAM command) {
    if (command >= kSizeX1 && command <= kSizeX4) {
        const int k = static_cast<int>(command) - 1024;
        SetWindowPos(hwnd_, HWND_TOP, 0, 0, frameExtraWidth_ + k * kScreenWidth, frameExtraHeight_ + k * kScreenHeight,
                     SWP_NOMOVE);
        return true;
    }
    if (command == kFullscreenCommand) {
        if (fullscreen_) {
            LeaveFullscreen();
        } else {
            for (int32_t bits : {32, 24, 16})
                if (EnterFullscreen(kScreenWidth, kScreenHeight, bits)) break;
        }
        return true;
    }
    return false;
}

LRESULT CALLBACK Win32Display::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (active_ && (active_->hwnd_ == hwnd || !active_->hwnd_)) return active_->Handle(hwnd, message, wParam, lParam);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT Win32Display::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE) PostQuitMessage(0);
            return 0;
        case WM_KEYUP:
            return 0;
        case WM_SYSKEYDOWN:
            // Alt+Enter switches; no other Alt key reaches the default handling, so Alt+F4
            // does not close the window.
            if (wParam == VK_RETURN) {
                if (fullscreen_)
                    LeaveFullscreen();
                else
                    EnterFullscreen(kScreenWidth, kScreenHeight, 32);
            }
            return 0;
        case WM_SYSCOMMAND:
            if (Command(wParam)) return 0;
            return DefWindowProcA(hwnd, message, wParam, lParam);
        case WM_COMMAND:
            // Some systems deliver the system menu's own items as WM_COMMAND.
            if (Command(wParam)) return 0;
            return DefWindowProcA(hwnd, message, wParam, lParam);
        case WM_TIMER:
            return 0;  // no frame callback: the main loop draws every frame
        case WM_RBUTTONDOWN: {
            if (fullscreen_) return DefWindowProcA(hwnd, message, wParam, lParam);
            RECT window;
            GetWindowRect(hwnd, &window);
            const int x = window.left + GetSystemMetrics(SM_CXFRAME) + static_cast<short>(LOWORD(lParam));
            const int y = window.top + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME) +
                          static_cast<short>(HIWORD(lParam));
            const int chosen = TrackPopupMenu(resizeMenu_, TPM_RETURNCMD, x, y, 0, hwnd, nullptr);
            PostMessageA(hwnd, WM_SYSCOMMAND, static_cast<WPARAM>(chosen), 0);
            return 0;
        }
        default:
            return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

}  // namespace

std::unique_ptr<Display> CreateWin32Display(HINSTANCE instance, IDirectDraw* directDraw) {
    return std::make_unique<Win32Display>(instance, directDraw);
}
