// The display over SDL2: a resizable window whose picture is stretched (nearest neighbour) to
// the window, or full screen: in a mode of the dialog's list with the picture centred on black
// and converted to the mode's depth, else in the desktop's own mode with the picture scaled.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "core/random.h"
#include "core/resource.h"
#include "gfx/framebuffer.h"
#include "platform/display.h"
#include "platform/frame_pacer.h"
#include "platform/pixel_convert.h"
#include "platform/scaled_picture.h"
#include "platform/sdl/menu_font.h"
#include "platform/window_fit.h"

namespace {

// The right-button menu: four window sizes and the full-screen switch.
constexpr const char* kMenuItems[] = {"Window Size x1", "Window Size x2", "Window Size x3", "Window Size x4",
                                      "Fullscreen"};
// The count and the full-screen index must follow kMenuItems: items 0 to 3 are taken as the window
// sizes 1 to 4.
constexpr int kMenuCount = 5;
constexpr int kMenuFullscreen = 4;
constexpr int kTextScale = 2;                             // glyphs drawn at 10 x 14 pixels
constexpr int kItemHeight = kGlyphHeight * kTextScale + 8;
constexpr int kTextLeft = 12;
// That is 24 + 14 * 6 * 2 = 192 pixels for glyphs 5 wide with one column between them. A longer
// item needs a larger count here, or its end is clipped in BuildMenuText.
constexpr int kMenuWidth = kTextLeft * 2 + 14 * (kGlyphWidth + 1) * kTextScale;  // the longest item: 14 letters
constexpr int kMenuHeight = kMenuCount * kItemHeight + 4;

// Bits stored per pixel, as a display-mode list counts them (an 8-8-8 mode in 32-bit words is 32).
int32_t StorageBits(Uint32 format) {
    // FOURCC formats have no single packed pixel; 0 keeps them from matching a requested depth of
    // 16, 24 or 32.
    if (SDL_ISPIXELFORMAT_FOURCC(format)) return 0;
    if (SDL_ISPIXELFORMAT_INDEXED(format)) return SDL_BITSPERPIXEL(format);
    // Whole bytes are counted, so a 5-5-5 mode with 15 used bits is reported as 16.
    return SDL_BYTESPERPIXEL(format) * 8;
}

// The texture format our conversion writes for a depth (and, at 16 bits, its green mask).
Uint32 TextureFormat(int32_t bits, uint32_t greenMask) {
    // The layout must agree with what CopyCentred writes for the same depth and mask, since
    // Present hands it the locked memory of this texture directly.
    switch (bits) {
        case 16: return greenMask == 0x3E0 ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_RGB565;
        case 24: return SDL_PIXELFORMAT_BGR24;  // bytes blue, green, red
        default: return SDL_PIXELFORMAT_RGB888; // 0xXXRRGGBB words
    }
}

// Owns the window, its renderer and the textures. Create must succeed before frames can be shown;
// after that Present draws one frame and HandleOneEvent takes one event. The flags fullscreen_ and
// scaled_ select one of three drawing paths: window, listed mode, or scaled desktop.
class SdlDisplay : public Display {
public:
    // Close goes first because leaving full screen still needs the window and renderer. The
    // remaining objects then go in reverse order of creation, textures before the renderer that
    // owns them.
    ~SdlDisplay() override {
        Close();
        if (menuText_) SDL_DestroyTexture(menuText_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
    }

    bool Create(const char* caption) override;
    void Close() override;
    bool EnterFullscreen(int32_t width, int32_t height, int32_t bits) override;
    bool EnterScaledFullscreen() override;
    void LeaveFullscreen() override;
    bool Fullscreen() const override { return fullscreen_; }
    void SetVSync(bool on) override;
    bool Minimised() const override;
    void Present(const uint32_t* pixels, int32_t width, int32_t height) override;
    bool HandleOneEvent() override;
    void PostQuit() override;
    int64_t ReadCounter() override { return static_cast<int64_t>(SDL_GetPerformanceCounter()); }
    int64_t CounterFrequency() override { return static_cast<int64_t>(SDL_GetPerformanceFrequency()); }

private:
    void SetIcon();
    void BuildMenuText();
    // Whether the window at k times the picture fits the usable area of the screen it is on.
    bool ScaleFits(int k) const;
    void DrawMenu();
    int MenuItemAt(int x, int y) const;  // -1 outside the menu
    void Command(int item);
    void SizeWindow(int k);
    void ToggleFullscreen();
    void Fail(const char* what);
    bool SaveWindow();
    bool EnterModeFullscreen(int32_t width, int32_t height, int32_t bits);  // that mode only
    bool MakeScreenTexture();
    void PresentScaled();
    void Pace();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* windowTexture_ = nullptr;  // the picture at its own size, stretched to the window
    SDL_Texture* screenTexture_ = nullptr;  // full screen: the whole screen at the mode's depth
    SDL_Texture* wholeTexture_ = nullptr;   // scaled full screen: the picture at its whole factor
    SDL_Texture* menuText_ = nullptr;       // white menu letters on transparent
    std::unique_ptr<PixelBlock> block_;
    // Size of the picture, set by Create; Present accepts no other size, and the window sizes are
    // multiples of it.
    int32_t width_ = 0, height_ = 0;

    // scaled_ is set only together with fullscreen_; fullscreen_ alone means a listed mode. vsync_
    // keeps the request even while there is no renderer.
    bool fullscreen_ = false, scaled_ = false, vsync_ = false, quitPosted_ = false;
    // Depth and green mask come from the chosen mode, width and height from the renderer's output
    // when screenTexture_ is made.
    int32_t screenBits_ = 32, screenW_ = 0, screenH_ = 0;
    uint32_t greenMask_ = 0;
    // Window position and size before full screen, written by SaveWindow and put back by
    // LeaveFullscreen.
    int savedX_ = 0, savedY_ = 0, savedW_ = 0, savedH_ = 0;

    bool menuOpen_ = false;
    int menuX_ = 0, menuY_ = 0;  // top-left in output pixels

    FramePacer pacer_;
};

// May be called again: the picture's texture is made anew, while an existing window and renderer
// are kept, so the caption counts only when the window is first opened.
bool SdlDisplay::Create(const char* caption) {
    Close();
    block_ = std::make_unique<PixelBlock>();
    width_ = kScreenWidth;
    height_ = kScreenHeight;
    SeedRandom(SDL_GetTicks());

    // SDL reads this hint when a texture is created, so it has to be set before the first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest neighbour
    if (!window_) {
        window_ = SDL_CreateWindow(caption, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width_, height_,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
        if (!window_) {
            std::fprintf(stderr, "harvela: cannot open the window: %s\n", SDL_GetError());
            block_.reset();
            return false;
        }
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) {
            std::fprintf(stderr, "harvela: cannot draw into the window: %s\n", SDL_GetError());
            block_.reset();
            return false;
        }
        // Applies a SetVSync request that came before the renderer existed.
        SDL_RenderSetVSync(renderer_, vsync_ ? 1 : 0);
        SetIcon();
        BuildMenuText();
        // Pointer motion is not needed (the menu asks for the pointer when it draws); queued
        // motion would only delay the keys behind it, one event being handled per frame.
        SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
        SDL_StopTextInput();  // keys only; no text events doubling every key press
    }
    // The format has the same 32-bit words as the pixels given to Present, so rows can be copied
    // without conversion.
    windowTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    return windowTexture_ != nullptr;
}

// Ends full screen and drops the picture's texture but leaves window, renderer and menu letters
// for the next Create. With nothing open yet each step does nothing, which is why Create can start
// with it.
void SdlDisplay::Close() {
    LeaveFullscreen();
    if (windowTexture_) SDL_DestroyTexture(windowTexture_);
    windowTexture_ = nullptr;
    block_.reset();
}

void SdlDisplay::SetIcon() {
    // 32 x 32 pixels of R, G, B, A bytes, top row first.
    const ResourceData icon = FindResourceData("ICON", 1);
    // The surface below is described as exactly 32 rows of 128 bytes, so a resource of another
    // size would be misread.
    if (!icon || icon.size != 32 * 32 * 4) return;
    // The surface borrows the resource's bytes; freeing it later does not free them.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(icon.bytes), 32, 32, 32, 32 * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) return;
    SDL_SetWindowIcon(window_, s);  // SDL keeps its own copy
    SDL_FreeSurface(s);
}

void SdlDisplay::Fail(const char* what) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", what, window_);
}

// Keeps the texture while the output size is unchanged. Depth needs no comparison, because
// LeaveFullscreen destroys the texture before another mode can be entered. After a failure the
// pointer is null, so the next frame tries again.
bool SdlDisplay::MakeScreenTexture() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (screenTexture_ && w == screenW_ && h == screenH_) return true;
    if (screenTexture_) SDL_DestroyTexture(screenTexture_);
    screenW_ = w;
    screenH_ = h;
    screenTexture_ = w > 0 && h > 0 ? SDL_CreateTexture(renderer_, TextureFormat(screenBits_, greenMask_),
                                                        SDL_TEXTUREACCESS_STREAMING, w, h)
                                    : nullptr;
    return screenTexture_ != nullptr;
}

// Both ways into full screen start here. It refuses when already full screen, so the saved values
// stay those of the ordinary window and are not overwritten with the screen's size.
bool SdlDisplay::SaveWindow() {
    if (fullscreen_ || !window_) return false;
    SDL_GetWindowPosition(window_, &savedX_, &savedY_);
    SDL_GetWindowSize(window_, &savedW_, &savedH_);
    return true;
}

bool SdlDisplay::EnterModeFullscreen(int32_t width, int32_t height, int32_t bits) {
    // Already full screen counts as success and no window as failure; fullscreen_ gives the right
    // answer for both.
    if (!SaveWindow()) return fullscreen_;
    // The display's own mode of that size and depth; SDL lists the highest refresh rate first.
    const int display = SDL_GetWindowDisplayIndex(window_) < 0 ? 0 : SDL_GetWindowDisplayIndex(window_);
    SDL_DisplayMode mode{};
    bool found = false;
    for (int i = 0, n = SDL_GetNumDisplayModes(display); i < n && !found; ++i) {
        SDL_DisplayMode m;
        // Size and depth must match exactly; a near match is left to the scaled full screen.
        if (SDL_GetDisplayMode(display, i, &m) == 0 && m.w == width && m.h == height && StorageBits(m.format) == bits) {
            mode = m;
            found = true;
        }
    }
    if (!found) return false;
    if (SDL_SetWindowDisplayMode(window_, &mode) != 0 || SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) != 0) {
        SDL_SetWindowFullscreen(window_, 0);  // undone, for the scaled full screen to take over
        return false;
    }
    // Only 16-bit modes make use of the mask: 1555 layouts have five green bits, anything else is
    // treated as 5-6-5.
    greenMask_ = SDL_PIXELTYPE(mode.format) == SDL_PIXELTYPE_PACKED16 && SDL_PIXELLAYOUT(mode.format) == SDL_PACKEDLAYOUT_1555
                     ? 0x3E0 : 0x7E0;
    screenBits_ = bits;
    fullscreen_ = true;
    menuOpen_ = false;
    SDL_ShowCursor(SDL_DISABLE);
    SDL_RenderSetVSync(renderer_, vsync_ ? 1 : 0);
    return true;
}

// The scaled way is tried only when the mode is not in the list or cannot be set. If full screen
// is already on, the first call returns true and nothing changes.
bool SdlDisplay::EnterFullscreen(int32_t width, int32_t height, int32_t bits) {
    return EnterModeFullscreen(width, height, bits) || EnterScaledFullscreen();
}

bool SdlDisplay::EnterScaledFullscreen() {
    if (!SaveWindow()) return fullscreen_;
    // The desktop's mode is kept, so there is no mode to look for and no depth to convert to. This
    // is the last resort of the other paths, hence the message box on failure.
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Fail(SDL_GetError());
        return false;
    }
    fullscreen_ = scaled_ = true;
    menuOpen_ = false;
    SDL_ShowCursor(SDL_DISABLE);
    SDL_RenderSetVSync(renderer_, vsync_ ? 1 : 0);
    return true;
}

// Both full-screen textures depend on the screen being left and are dropped. The window's size and
// position are restored after full screen has ended, so that they apply to the ordinary window.
void SdlDisplay::LeaveFullscreen() {
    if (!fullscreen_) return;
    if (screenTexture_) SDL_DestroyTexture(screenTexture_);
    screenTexture_ = nullptr;
    if (wholeTexture_) SDL_DestroyTexture(wholeTexture_);
    wholeTexture_ = nullptr;
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, savedW_, savedH_);
    SDL_SetWindowPosition(window_, savedX_, savedY_);
    SDL_ShowCursor(SDL_ENABLE);
    SDL_RenderSetVSync(renderer_, vsync_ ? 1 : 0);
    fullscreen_ = scaled_ = false;
}

void SdlDisplay::SetVSync(bool on) {
    vsync_ = on;
    if (renderer_) SDL_RenderSetVSync(renderer_, on ? 1 : 0);
}

bool SdlDisplay::Minimised() const {
    return window_ && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

// Sleeps as long as the pacer asks before the frame is presented. A refresh rate that cannot be
// read is passed as 0.
void SdlDisplay::Pace() {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    const int hz = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
    const int64_t frequency = static_cast<int64_t>(SDL_GetPerformanceFrequency());
    const int64_t sleep =
        pacer_.SleepBefore(static_cast<int64_t>(SDL_GetPerformanceCounter()), frequency, hz, vsync_);
    // Counter ticks become nanoseconds: 50000 ticks at 10 MHz are 5000000 ns, or 5 ms. Multiplying
    // first keeps the fraction, and the product fits 64 bits up to about 9.2 billion ticks.
    if (sleep > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(sleep * 1000000000 / frequency));
}

// For a 512x384 picture on 1920x1080 the factor is 2, so a 1024x768 texture is smoothed to
// 1440x1080. On 2048x1536 the factor 4 fits exactly and the picture is copied straight to the
// screen. Present must have filled windowTexture_ before this runs.
void SdlDisplay::PresentScaled() {
    // The picture enlarged by whole pixels (nearest neighbour) into a texture of its own, that
    // one smoothed to the screen's size: crisp edges, no uneven rows or columns.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const ScaledPicture fit = FitPicture(w, h, width_, height_);
    const SDL_Rect dst{fit.x, fit.y, fit.width, fit.height};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    int tw = 0, th = 0;
    // Comparing the width is enough, since the height follows from the same factor. A screen of
    // another size that keeps the factor keeps the texture too.
    if (wholeTexture_ && (SDL_QueryTexture(wholeTexture_, nullptr, nullptr, &tw, &th) != 0 || tw != width_ * fit.whole)) {
        SDL_DestroyTexture(wholeTexture_);
        wholeTexture_ = nullptr;
    }
    if (!wholeTexture_ && !fit.Exact(width_, height_) && SDL_RenderTargetSupported(renderer_)) {
        wholeTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                          width_ * fit.whole, height_ * fit.whole);
        // Only this texture is smoothed; windowTexture_ stays nearest neighbour through the hint
        // set in Create.
        if (wholeTexture_) SDL_SetTextureScaleMode(wholeTexture_, SDL_ScaleModeLinear);
    }
    // The render target is switched only if the earlier tests pass. Without a usable target the
    // picture is stretched directly, still in the right place but with nearest neighbour.
    if (fit.Exact(width_, height_) || !wholeTexture_ || SDL_SetRenderTarget(renderer_, wholeTexture_) != 0) {
        SDL_RenderCopy(renderer_, windowTexture_, nullptr, &dst);  // whole pixels only
        return;
    }
    // Covers the whole target, so the target needs no clearing of its own.
    SDL_RenderCopy(renderer_, windowTexture_, nullptr, nullptr);
    // Drawing must return to the screen before the second copy; the black cleared there earlier is
    // still around the picture.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, wholeTexture_, nullptr, &dst);
}

void SdlDisplay::Present(const uint32_t* pixels, int32_t width, int32_t height) {
    // The textures have the picture's size, so another size would make the row copies run past
    // them or past the caller's pixels.
    if (!renderer_ || !pixels || width != width_ || height != height_) return;
    void* dst = nullptr;
    int pitch = 0;
    if (fullscreen_ && !scaled_) {
        // The whole screen is rewritten every frame (a locked texture keeps nothing): black
        // around the picture, the picture converted to the mode's depth in the middle.
        if (!MakeScreenTexture() || SDL_LockTexture(screenTexture_, nullptr, &dst, &pitch) != 0) return;
        // Zero bytes are black at each of the three depths; using the pitch covers any padding at
        // the row ends as well.
        std::memset(dst, 0, static_cast<size_t>(pitch) * screenH_);
        const SurfaceView s{static_cast<uint8_t*>(dst), screenW_, screenH_, pitch, screenBits_, greenMask_};
        CopyCentred(s, pixels, width, height);
        SDL_UnlockTexture(screenTexture_);
        SDL_RenderCopy(renderer_, screenTexture_, nullptr, nullptr);
    } else {
        if (!windowTexture_ || SDL_LockTexture(windowTexture_, nullptr, &dst, &pitch) != 0) return;
        // Copied row by row because the texture's pitch may be larger than width * 4.
        for (int32_t r = 0; r < height; ++r)
            std::memcpy(static_cast<uint8_t*>(dst) + static_cast<size_t>(r) * pitch, pixels + static_cast<size_t>(r) * width,
                        static_cast<size_t>(width) * 4);
        SDL_UnlockTexture(windowTexture_);
        if (scaled_) {
            PresentScaled();
        } else {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
            SDL_RenderCopy(renderer_, windowTexture_, nullptr, nullptr);  // stretched to the whole window
            // Drawn last so that it lies over the picture. Entering full screen closes the menu,
            // so the other paths need no such step.
            if (menuOpen_) DrawMenu();
        }
    }
    // The wait lies between drawing and presenting, so the time spent drawing is already over when
    // the sleep is worked out.
    Pace();
    SDL_RenderPresent(renderer_);
}

// Queues at most one quit event however often it is called. The flag is set only when SDL accepts
// the event, so a rejected one can be posted again.
void SdlDisplay::PostQuit() {
    if (quitPosted_) return;
    SDL_Event e{};
    e.type = SDL_QUIT;
    if (SDL_PushEvent(&e) == 1) quitPosted_ = true;
}

// True means quit and nothing else; an empty queue and a handled event both give false, so the
// result does not tell whether more events wait.
bool SdlDisplay::HandleOneEvent() {
    SDL_Event e;
    if (!SDL_PollEvent(&e)) return false;
    switch (e.type) {
        case SDL_QUIT:
            return true;
        case SDL_KEYDOWN: {
            const SDL_Keycode key = e.key.keysym.sym;
            const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            if (key == SDLK_ESCAPE) {
                if (menuOpen_) menuOpen_ = false;  // Escape first closes an open menu
                else PostQuit();
            } else if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && alt) {
                // Key repeats are ignored, or holding the keys would flip in and out of full
                // screen.
                if (!e.key.repeat) ToggleFullscreen();
            } else if (!alt && !fullscreen_ && key >= SDLK_1 && key <= SDLK_4) {
                // The digit keys have consecutive codes, so key 3 gives 3. The keypad's digits
                // have other codes and are not taken.
                SizeWindow(key - SDLK_0);  // shortcuts of the menu's window sizes
            } else if (!alt && key == SDLK_f && !e.key.repeat) {
                // This way tries modes at 32, 24 and 16 bits, whereas Alt+Enter tries only 32
                // before the scaled full screen.
                Command(kMenuFullscreen);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_RIGHT && !fullscreen_) {
                int ww = 0, wh = 0, ow = 0, oh = 0;
                SDL_GetWindowSize(window_, &ww, &wh);
                SDL_GetRendererOutputSize(renderer_, &ow, &oh);
                // The pointer comes in window units but the menu is placed in output pixels. With
                // a 512-wide window and 1024 output pixels, 100 becomes 200.
                const int x = ww > 0 ? e.button.x * ow / ww : e.button.x;
                const int y = wh > 0 ? e.button.y * oh / wh : e.button.y;
                // At the pointer, moved inside the window when it would stick out.
                menuX_ = x + kMenuWidth > ow ? (ow - kMenuWidth > 0 ? ow - kMenuWidth : 0) : x;
                menuY_ = y + kMenuHeight > oh ? (oh - kMenuHeight > 0 ? oh - kMenuHeight : 0) : y;
                menuOpen_ = true;
            } else if (e.button.button == SDL_BUTTON_LEFT && menuOpen_) {
                const int item = MenuItemAt(e.button.x, e.button.y);  // a greyed size does nothing
                // A left click closes the menu wherever it lands; outside the items the result is
                // -1 and no command follows.
                menuOpen_ = false;
                if (item >= 0) Command(item);
            }
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) menuOpen_ = false;
            break;
        default:
            break;
    }
    return false;
}

void SdlDisplay::Command(int item) {
    if (item >= 0 && item < 4) {
        SizeWindow(item + 1);
    } else if (item == kMenuFullscreen) {
        // The depths are tried from 32 down to 16 and the first that works ends the chain; the
        // scaled full screen follows only if all three fail.
        if (fullscreen_) LeaveFullscreen();
        else if (!EnterModeFullscreen(width_, height_, 32) && !EnterModeFullscreen(width_, height_, 24) &&
                 !EnterModeFullscreen(width_, height_, 16))
            EnterScaledFullscreen();
    }
}

void SdlDisplay::SizeWindow(int k) {
    // The fit is tested here, so the menu and the number keys obey the same limit and a size too
    // large is silently ignored.
    if (!fullscreen_ && ScaleFits(k)) SDL_SetWindowSize(window_, k * width_, k * height_);
}

// Asks about the display the window is on now, so the answer can change when the window is moved.
// If a query fails, room keeps its initial values for that part.
bool SdlDisplay::ScaleFits(int k) const {
    ScreenRoom room;
    SDL_Rect usable;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetDisplayUsableBounds(display, &usable) == 0) {
        room.usableWidth = usable.w;
        room.usableHeight = usable.h;
    }
    int top = 0, left = 0, bottom = 0, right = 0;
    // SDL_SetWindowSize sets the inside of the window only, so the frame's borders have to be
    // counted separately.
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0) {
        room.frameWidth = left + right;
        room.frameHeight = top + bottom;
    }
    return WindowScaleFits(k, width_, height_, room);
}

void SdlDisplay::ToggleFullscreen() {
    if (fullscreen_) LeaveFullscreen();
    else EnterFullscreen(width_, height_, 32);
}

// Done once per renderer. The letters are white so that DrawMenu can tint them to any colour
// without drawing them again.
void SdlDisplay::BuildMenuText() {
    // One strip of white letters per item, in item order, on transparent pixels.
    const int w = kMenuWidth, h = kMenuCount * kItemHeight;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    SDL_FillRect(s, nullptr, 0);
    auto* px = static_cast<uint32_t*>(s->pixels);
    // The pitch is in bytes and may include padding, while px is indexed in 4-byte pixels.
    const int stride = s->pitch / 4;
    for (int item = 0; item < kMenuCount; ++item) {
        const char* text = kMenuItems[item];
        // Centres the letters in their strip: with strips 22 high and letters 14 high, 4 rows stay
        // free above, so item 2 starts at row 48.
        const int top = item * kItemHeight + (kItemHeight - kGlyphHeight * kTextScale) / 2;
        for (int ci = 0; text[ci]; ++ci) {
            const int left = kTextLeft + ci * (kGlyphWidth + 1) * kTextScale;
            for (int r = 0; r < kGlyphHeight; ++r)
                for (int c = 0; c < kGlyphWidth; ++c) {
                    // Bit 0x10 is the leftmost of five columns, and 0x01, reached at c = 4, the
                    // rightmost.
                    if (!(GlyphRow(text[ci], r) & (0x10 >> c))) continue;
                    for (int dy = 0; dy < kTextScale; ++dy)
                        for (int dx = 0; dx < kTextScale; ++dx) {
                            const int x = left + c * kTextScale + dx, y = top + r * kTextScale + dy;
                            // Letters beyond the strip are cut off; without the test they would
                            // run into the next row or past the surface.
                            if (x < w && y < h) px[y * stride + x] = 0xFFFFFFFFu;
                        }
                }
        }
    }
    // The texture has its own copy, so the surface can go. If this fails, DrawMenu still shows the
    // frame and the highlight, without letters.
    menuText_ = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (menuText_) SDL_SetTextureBlendMode(menuText_, SDL_BLENDMODE_BLEND);
}

// Takes window units, as SDL reports the pointer, and converts them to output pixels like the
// menu's position. It does not look at menuOpen_, so callers must.
int SdlDisplay::MenuItemAt(int wx, int wy) const {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const int x = ww > 0 ? wx * ow / ww : wx, y = wh > 0 ? wy * oh / wh : wy;
    // The range test must come before the division, which rounds toward zero and would report item
    // 0 for a point just above the list. With menuY_ at 100, rows 124 to 145 are item 1.
    if (x < menuX_ || x >= menuX_ + kMenuWidth || y < menuY_ + 2 || y >= menuY_ + 2 + kMenuCount * kItemHeight) return -1;
    return (y - menuY_ - 2) / kItemHeight;
}

void SdlDisplay::DrawMenu() {
    int mx = 0, my = 0;
    SDL_GetMouseState(&mx, &my);
    // Sizes that would leave the screen are greyed and not highlighted.
    bool offered[kMenuCount];
    // Worked out for each frame drawn, so the greying follows the window when it moves to another
    // display.
    for (int item = 0; item < kMenuCount; ++item) offered[item] = item == kMenuFullscreen || ScaleFits(item + 1);
    const int at = MenuItemAt(mx, my);
    const int hover = at >= 0 && offered[at] ? at : -1;
    const SDL_Rect frame{menuX_, menuY_, kMenuWidth, kMenuHeight};
    SDL_SetRenderDrawColor(renderer_, 0xF0, 0xF0, 0xF0, 255);
    SDL_RenderFillRect(renderer_, &frame);
    SDL_SetRenderDrawColor(renderer_, 0x80, 0x80, 0x80, 255);
    SDL_RenderDrawRect(renderer_, &frame);
    for (int item = 0; item < kMenuCount; ++item) {
        const SDL_Rect src{0, item * kItemHeight, kMenuWidth, kItemHeight};
        // The offset of 2 leaves room for the frame and must stay the same as in MenuItemAt, or
        // clicks would miss the item shown.
        const SDL_Rect dst{menuX_, menuY_ + 2 + item * kItemHeight, kMenuWidth, kItemHeight};
        if (item == hover) {
            const SDL_Rect band{dst.x + 2, dst.y, dst.w - 4, dst.h};
            SDL_SetRenderDrawColor(renderer_, 0x30, 0x60, 0xC0, 255);
            SDL_RenderFillRect(renderer_, &band);
        }
        if (menuText_) {
            // The tint multiplies the white letters: 0xFF leaves them white on the highlight, 0x00
            // makes them black and 0xA0 grey. It stays on the texture, so it is set again for each
            // item.
            const Uint8 v = item == hover ? 0xFF : offered[item] ? 0x00 : 0xA0;
            SDL_SetTextureColorMod(menuText_, v, v, v);
            SDL_RenderCopy(renderer_, menuText_, &src, &dst);
        }
    }
}

}  // namespace

std::unique_ptr<Display> CreateSdlDisplay() { return std::make_unique<SdlDisplay>(); }

// Lists the modes of display 0, whereas EnterModeFullscreen searches the display the window is on.
// Depths are counted by StorageBits in both places, so an entry's values can be passed on as they
// are. Modes that differ only in refresh rate appear more than once, and those that cannot be read
// are left out.
std::vector<DisplayMode> SdlDisplayModes() {
    std::vector<DisplayMode> modes;
    for (int i = 0, n = SDL_GetNumDisplayModes(0); i < n; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(0, i, &m) == 0) modes.push_back({m.w, m.h, StorageBits(m.format)});
    }
    return modes;
}
