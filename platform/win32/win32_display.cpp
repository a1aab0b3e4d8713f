#include "platform/win32/win32_display.h"

#include <vfw.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/random.h"
#include "gfx/framebuffer.h"
#include "platform/frame_pacer.h"
#include "platform/pixel_convert.h"
#include "platform/scaled_picture.h"
#include "platform/win32/ddraw_errors.h"

namespace {

constexpr const char* kClassName = "PixmillWnd";
constexpr UINT_PTR kTimerId = 1;
constexpr int kFramesPerSecond = 20;  // the timer's rate; its messages draw nothing
// The "Resize" menu's commands: window sizes x1 to x4, then the full-screen switch.
constexpr UINT kSizeX1 = 1025, kSizeX4 = 1028, kFullscreenCommand = 1029;
constexpr DWORD kWindowedStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
constexpr DWORD kFullscreenStyle = WS_POPUP | WS_VISIBLE;

// DwmFlush waits for the desktop compositor's next frame. Vista and later only, so it is looked
// up at run time: on XP the vertical-blank wait of DirectDraw serves.
using DwmFlushCall = HRESULT(WINAPI*)();
using DwmIsCompositionEnabledCall = HRESULT(WINAPI*)(BOOL*);

class Win32Display : public Display {
public:
    // The DirectDraw object is borrowed and not released here. With nullptr, EnterFullscreen
    // returns false and the window still works.
    Win32Display(HINSTANCE instance, IDirectDraw* directDraw) : instance_(instance), dd_(directDraw) {}
    ~Win32Display() override { Close(); }

    bool Create(const char* caption) override;
    void Close() override;
    bool EnterFullscreen(int32_t width, int32_t height, int32_t bits) override;
    bool EnterScaledFullscreen() override;
    void LeaveFullscreen() override;
    bool Fullscreen() const override { return fullscreen_; }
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
    void SaveWindow();
    void RestoreWindow();
    // DirectDraw's exclusive mode of that size and depth, everything undone when it fails.
    bool EnterModeFullscreen(int32_t width, int32_t height, int32_t bits);
    bool ModeOffered(int32_t width, int32_t height, int32_t bits);
    void PresentScaled(const uint32_t* pixels, int32_t width, int32_t height);
    // Sleeps until the next picture is due, then waits for the display when VSync is asked.
    void Pace();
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
    PictureScaler scaler_;                 // scaled full screen: the picture at the screen's size,
    std::vector<uint32_t> scaledPicture_;  // top-down
    int32_t frameExtraWidth_ = 0, frameExtraHeight_ = 0;
    bool fullscreen_ = false, scaled_ = false, vsync_ = false;
    bool windowSaved_ = false;  // the style and placement below belong to the current switch
    LONG savedStyle_ = 0, savedExStyle_ = 0;
    WINDOWPLACEMENT savedPlacement_{};
    MSG msg_{};  // the last message taken, kept between passes
    FramePacer pacer_;
    int refreshHz_ = 0;  // the display's, asked again after each mode change (0: not yet)
    HMODULE dwm_ = nullptr;
    DwmFlushCall dwmFlush_ = nullptr;
    DwmIsCompositionEnabledCall dwmComposing_ = nullptr;
    bool timerPeriodSet_ = false;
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
        dwm_ = LoadLibraryA("dwmapi.dll");
        if (dwm_) {
            dwmFlush_ = reinterpret_cast<DwmFlushCall>(reinterpret_cast<void*>(GetProcAddress(dwm_, "DwmFlush")));
            dwmComposing_ = reinterpret_cast<DwmIsCompositionEnabledCall>(
                reinterpret_cast<void*>(GetProcAddress(dwm_, "DwmIsCompositionEnabled")));
        }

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
    // Sleeps to the millisecond while the show runs, for the pacing between pictures.
    timerPeriodSet_ = timeBeginPeriod(1) == TIMERR_NOERROR;
    return true;
}

void Win32Display::Close() {
    if (hwnd_) KillTimer(hwnd_, kTimerId);
    LeaveFullscreen();
    if (timerPeriodSet_) timeEndPeriod(1);
    timerPeriodSet_ = false;
    scaledPicture_.clear();
    scaledPicture_.shrink_to_fit();
    blit_.clear();
    blit_.shrink_to_fit();
    block_.reset();
}

void Win32Display::ShowError(HRESULT code, FullscreenStep step) {
    // A null name means this error is not reported at this step, and the failure stays silent.
    // Without a title, the message box is headed "Error".
    if (const char* name = ReportedDirectDrawError(static_cast<uint32_t>(code), step))
        MessageBoxA(hwnd_, name, nullptr, MB_OK);
}

void Win32Display::SaveWindow() {
    // Once per switch: a failed exclusive attempt before the scaled full screen must not leave
    // the style it set as the one to come back to.
    if (windowSaved_) return;
    windowSaved_ = true;
    savedStyle_ = GetWindowLongA(hwnd_, GWL_STYLE);
    savedExStyle_ = GetWindowLongA(hwnd_, GWL_EXSTYLE);
    savedPlacement_.length = sizeof savedPlacement_;
    GetWindowPlacement(hwnd_, &savedPlacement_);
}

void Win32Display::RestoreWindow() {
    SetWindowLongA(hwnd_, GWL_STYLE, savedStyle_);
    SetWindowLongA(hwnd_, GWL_EXSTYLE, savedExStyle_);
    // Exclusive mode may have made the window topmost; the frame changed with the style.
    SetWindowPos(hwnd_, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED | SWP_NOACTIVATE);
    SetWindowPlacement(hwnd_, &savedPlacement_);
}

bool Win32Display::EnterFullscreen(int32_t width, int32_t height, int32_t bits) {
    return EnterModeFullscreen(width, height, bits) || EnterScaledFullscreen();
}

// Whether DirectDraw lists a mode of that size and depth.
struct ModeSearch {
    int32_t width, height, bits;
    bool found = false;
};

HRESULT WINAPI FindMode(LPDDSURFACEDESC desc, LPVOID context) {
    auto* s = static_cast<ModeSearch*>(context);
    s->found = static_cast<int32_t>(desc->dwWidth) == s->width && static_cast<int32_t>(desc->dwHeight) == s->height &&
               static_cast<int32_t>(desc->ddpfPixelFormat.dwRGBBitCount) == s->bits;
    return s->found ? DDENUMRET_CANCEL : DDENUMRET_OK;
}

bool Win32Display::ModeOffered(int32_t width, int32_t height, int32_t bits) {
    ModeSearch search{width, height, bits};
    dd_->EnumDisplayModes(0, nullptr, &search, FindMode);
    return search.found;
}

bool Win32Display::EnterModeFullscreen(int32_t width, int32_t height, int32_t bits) {
    if (fullscreen_) return true;
    // A mode the display does not list is not tried: exclusive mode would only have to be undone.
    if (!dd_ || !hwnd_ || !ModeOffered(width, height, bits)) return false;
    SaveWindow();
    // A failed step undoes what the earlier ones set: the display mode, the cooperative level,
    // and the style, topmost state and place of the window, so the window is as it was.
    const auto undo = [&](bool modeSet) {
        if (modeSet) dd_->RestoreDisplayMode();
        dd_->SetCooperativeLevel(hwnd_, DDSCL_NORMAL);
        RestoreWindow();
        return false;
    };
    HRESULT hr = dd_->SetCooperativeLevel(hwnd_, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
    if (FAILED(hr)) {
        ShowError(hr, FullscreenStep::kCooperativeLevel);
        return undo(false);
    }
    if (FAILED(dd_->SetDisplayMode(static_cast<DWORD>(width), static_cast<DWORD>(height), static_cast<DWORD>(bits))))
        return undo(false);
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    hr = dd_->CreateSurface(&desc, &primary_, nullptr);
    if (FAILED(hr)) {
        primary_ = nullptr;
        ShowError(hr, FullscreenStep::kPrimarySurface);
        return undo(true);
    }
    SetWindowLongA(hwnd_, GWL_STYLE, static_cast<LONG>(kFullscreenStyle));
    MoveWindow(hwnd_, 0, 0, width, height, TRUE);
    ShowCursor(FALSE);
    fullscreen_ = true;
    refreshHz_ = 0;
    ClearScreenSurface();
    return true;
}

bool Win32Display::EnterScaledFullscreen() {
    if (fullscreen_) return true;
    if (!hwnd_) return false;
    SaveWindow();
    // No mode change: a borderless window over the whole monitor the window is on.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoA(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &monitor)) {
        windowSaved_ = false;
        return false;
    }
    const RECT& r = monitor.rcMonitor;
    SetWindowLongA(hwnd_, GWL_STYLE, static_cast<LONG>(kFullscreenStyle));
    SetWindowPos(hwnd_, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    ShowCursor(FALSE);
    fullscreen_ = scaled_ = true;
    return true;
}

void Win32Display::LeaveFullscreen() {
    if (!fullscreen_) return;
    if (!scaled_) {
        if (primary_) primary_->Release();
        primary_ = nullptr;
        dd_->RestoreDisplayMode();
        dd_->SetCooperativeLevel(hwnd_, DDSCL_NORMAL);
    }
    RestoreWindow();
    windowSaved_ = false;
    ShowCursor(TRUE);
    fullscreen_ = scaled_ = false;
    refreshHz_ = 0;
}

bool Win32Display::LockPrimary(DDSURFACEDESC* desc) {
    *desc = {};
    desc->dwSize = sizeof *desc;
    // DDLOCK_WAIT retries while the surface is busy instead of failing straight away.
    const HRESULT hr = primary_->Lock(nullptr, desc, DDLOCK_WAIT, nullptr);
    if (hr == DDERR_SURFACELOST) primary_->Restore();
    return SUCCEEDED(hr) && desc->lpSurface;
}

void Win32Display::ClearScreenSurface() {
    DDSURFACEDESC desc;
    if (!fullscreen_ || !LockPrimary(&desc)) return;
    // The pitch is the byte length of a row including padding, so it can exceed width times pixel
    // size. Zero is black at 16, 24 and 32 bits alike.
    std::memset(desc.lpSurface, 0, static_cast<size_t>(desc.dwHeight) * static_cast<size_t>(desc.lPitch));
    primary_->Unlock(desc.lpSurface);
}

void Win32Display::Pace() {
    if (refreshHz_ == 0) refreshHz_ = std::max(1, GetDeviceCaps(dc_, VREFRESH));  // 0 or 1: the hardware's default
    const int64_t frequency = CounterFrequency();
    const int64_t sleep = pacer_.SleepBefore(ReadCounter(), frequency, refreshHz_, vsync_);
    if (sleep > 0) Sleep(static_cast<DWORD>(sleep * 1000 / frequency));
    if (!vsync_) return;
    // The compositor's next frame where there is one; otherwise the vertical blank (which some
    // drivers do not wait for: the pacing above then keeps the rate).
    BOOL composing = FALSE;
    if (dwmFlush_ && dwmComposing_ && SUCCEEDED(dwmComposing_(&composing)) && composing && !(fullscreen_ && !scaled_))
        dwmFlush_();
    else if (dd_)
        dd_->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
}

void Win32Display::PresentScaled(const uint32_t* pixels, int32_t width, int32_t height) {
    RECT client;
    GetClientRect(hwnd_, &client);
    const ScaledPicture fit = FitPicture(client.right, client.bottom, width, height);
    // Black around the picture.
    PatBlt(dc_, 0, 0, client.right, fit.y, BLACKNESS);
    PatBlt(dc_, 0, fit.y + fit.height, client.right, client.bottom - fit.y - fit.height, BLACKNESS);
    PatBlt(dc_, 0, fit.y, fit.x, fit.height, BLACKNESS);
    PatBlt(dc_, fit.x + fit.width, fit.y, client.right - fit.x - fit.width, fit.height, BLACKNESS);
    if (fit.Exact(width, height)) {
        // Whole pixels only: DrawDib repeats each one exactly.
        DrawDibDraw(drawDib_, dc_, fit.x, fit.y, fit.width, fit.height, &header_, blit_.data(), 0, 0, width, height,
                    DDF_SAME_HDC);
        return;
    }
    // Each pixel repeated as often as fits and the rest smoothed, in our own code: GDI's
    // smoothing stretch (HALFTONE) takes a whole core for this under Wine.
    scaledPicture_.resize(static_cast<size_t>(fit.width) * fit.height);
    scaler_.Scale(pixels, width, height, fit, scaledPicture_.data());
    BITMAPINFO info{};
    info.bmiHeader = header_;
    info.bmiHeader.biWidth = fit.width;
    info.bmiHeader.biHeight = -fit.height;  // negative: rows stored top-down
    SetDIBitsToDevice(dc_, fit.x, fit.y, fit.width, fit.height, 0, 0, 0, fit.height, scaledPicture_.data(), &info,
                      DIB_RGB_COLORS);
}

void Win32Display::Present(const uint32_t* pixels, int32_t width, int32_t height) {
    if (!hwnd_ || !pixels || width != kScreenWidth || height != kScreenHeight) return;
    if (!fullscreen_ || scaled_) {
        // Bottom-up for the bitmap header: picture row 0 ends up at the top of the window.
        for (int32_t r = 0; r < height; ++r)
            std::memcpy(&blit_[static_cast<size_t>((height - 1 - r) * width)], pixels + static_cast<size_t>(r * width),
                        static_cast<size_t>(width) * 4);
        Pace();
        if (scaled_) {
            PresentScaled(pixels, width, height);
            return;
        }
        RECT client;
        GetClientRect(hwnd_, &client);
        DrawDibDraw(drawDib_, dc_, 0, 0, client.right, client.bottom, &header_, blit_.data(), 0, 0, width, height,
                    DDF_SAME_HDC);
        return;
    }
    Pace();
    DDSURFACEDESC desc;
    if (!LockPrimary(&desc)) return;  // this frame is not shown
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
    // With an empty queue this still looks at the message taken last, so after WM_QUIT the answer
    // stays true on later calls.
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
        } else if (!EnterModeFullscreen(kScreenWidth, kScreenHeight, 32) &&
                   !EnterModeFullscreen(kScreenWidth, kScreenHeight, 24) &&
                   !EnterModeFullscreen(kScreenWidth, kScreenHeight, 16)) {
            EnterScaledFullscreen();
        }
        return true;
    }
    return false;
}

LRESULT CALLBACK Win32Display::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // While hwnd_ is still null the message belongs to the window being created, so it is
    // accepted. That is also why Handle gets hwnd as a parameter.
    if (active_ && (active_->hwnd_ == hwnd || !active_->hwnd_)) return active_->Handle(hwnd, message, wParam, lParam);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT Win32Display::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE) {
                PostQuitMessage(0);
            } else if (wParam >= '1' && wParam <= '4' && !fullscreen_) {
                Command(kSizeX1 + (wParam - '1'));  // the menu's window sizes
            } else if (wParam == 'F' && !(lParam & (1 << 30))) {
                Command(kFullscreenCommand);  // not again while the key repeats
            }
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

// Nothing is opened yet: the window appears with Create.
std::unique_ptr<Display> CreateWin32Display(HINSTANCE instance, IDirectDraw* directDraw) {
    return std::make_unique<Win32Display>(instance, directDraw);
}
