// The show in a browser tab. The page's script (harvela.js) owns the start screen, the keys, the
// canvas and the music; it calls in here once per animation frame, and each call is one pass of
// the show loop: the browser's event loop stands where the program's own loop is.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/clock.h"
#include "core/fixed.h"
#include "core/random.h"
#include "core/sequencer.h"
#include "core/show_driver.h"
#include "core/show_loop.h"
#include "gfx/framebuffer.h"
#include "parts/parts.h"
#include "platform/display.h"
#include "platform/music_clock.h"
#include "platform/show_loop.h"
#include "platform/sound.h"
#include "tools/capture/frame_hash.h"

// The heard music position in microseconds from the page: from the audio clock (output latency
// taken off) when the music plays, else from performance.now() since the click. Negative until
// the first sample is heard.
EM_JS(double, HeardMicros, (), { return Module.heardMicros(); });

namespace {
// The canvas takes bytes red, green, blue, alpha; the frame's words are 0xXXRRGGBB.
void ConvertRowRgba(const uint32_t* src, uint8_t* dst, int32_t n) {
    for (int32_t i = 0; i < n; ++i, dst += 4) {
        const uint32_t p = src[i];
        dst[0] = static_cast<uint8_t>(p >> 16);
        dst[1] = static_cast<uint8_t>(p >> 8);
        dst[2] = static_cast<uint8_t>(p);
        dst[3] = 0xFF;
    }
}

// The canvas's side of the display: the pixel block, the picture in canvas bytes, the page's
// visibility and quit, and performance.now() as the counter (microseconds).
class WebDisplay : public Display {
public:
    bool Create(const char*) override {
        block_ = std::make_unique<PixelBlock>();
        SeedRandom(static_cast<uint32_t>(TruncToInt32(emscripten_get_now())));  // as a window seeds it
        return true;
    }
    void Close() override { block_.reset(); }
    // The page's Fullscreen API stands for the display modes: the picture is only scaled.
    bool EnterFullscreen(int32_t, int32_t, int32_t) override { return false; }
    bool EnterScaledFullscreen() override { return false; }
    void LeaveFullscreen() override {}
    bool Fullscreen() const override { return false; }
    // requestAnimationFrame paces every frame at the display's refresh.
    void SetVSync(bool) override {}
    bool Minimised() const override { return hidden_; }
    void Present(const uint32_t* pixels, int32_t width, int32_t height) override {
        rgba_.resize(static_cast<size_t>(width) * height * 4);
        for (int32_t y = 0; y < height; ++y)
            ConvertRowRgba(pixels + static_cast<size_t>(y) * width, rgba_.data() + static_cast<size_t>(y) * width * 4,
                           width);
    }
    bool HandleOneEvent() override {
        const bool quit = quitPosted_;
        quitPosted_ = false;
        return quit;
    }
    void PostQuit() override { quitPosted_ = true; }
    int64_t ReadCounter() override { return static_cast<int64_t>(emscripten_get_now() * 1000.0); }
    int64_t CounterFrequency() override { return 1000000; }

    void SetHidden(bool hidden) { hidden_ = hidden; }
    const uint8_t* Rgba() const { return rgba_.data(); }

private:
    std::unique_ptr<PixelBlock> block_;
    std::vector<uint8_t> rgba_ = std::vector<uint8_t>(static_cast<size_t>(kScreenPixels) * 4);
    bool hidden_ = false, quitPosted_ = false;
};

// The page decodes and plays the music itself; here only its heard position, through the
// shared clock (whole ms, never backwards), counted from the first sample heard.
class WebMusic : public MusicPlayer {
public:
    explicit WebMusic(int32_t fromMs) : fromMs_(fromMs) {}
    void InitLibrary() override {}
    void CloseLibrary() override {}
    void Open(const char*) override {}
    void Play() override { clock_.Start(0, 1000000, fromMs_); }
    int32_t Position() override { return clock_.Position(static_cast<int64_t>(HeardMicros())); }
    void Close() override {}

private:
    int32_t fromMs_;
    FallbackClock clock_;
};

// The program's driver less its sleep: between passes the page waits for the next animation
// frame (or, while the tab is hidden, for a timer) itself.
class WebDriver : public PlatformDriver {
public:
    WebDriver(Display& display, MusicPlayer& music) : PlatformDriver(display, music, {}, kMusicFile) {}
    void Idle() override {
        if (MusicPosition() >= kShowEnd) PostQuit();
    }
};

// The page's test mode: the capture tool's fixed frame clock (frame n at n * 1000 / fps ms,
// every frame lasting 1 / fps s), so that its frames can be held to the capture tool's.
class FixedRateDriver : public WebDriver {
public:
    FixedRateDriver(int32_t fps, Display& display, MusicPlayer& music) : WebDriver(display, music), clock_(fps) {}
    int32_t MusicPosition() override { return clock_.MusicPosition(); }
    int64_t ReadCounter() override { return clock_.ReadCounter(); }
    int64_t CounterFrequency() override { return clock_.CounterFrequency(); }
    void Present() override {
        WebDriver::Present();
        clock_.Present();
    }

private:
    HeadlessDriver clock_;
};

std::unique_ptr<WebDriver> MakeDriver(int32_t fixedFps, Display& display, MusicPlayer& music) {
    if (fixedFps > 0) return std::make_unique<FixedRateDriver>(fixedFps, display, music);
    return std::make_unique<WebDriver>(display, music);
}

// One run of the show, from "Run" to its end or Escape.
struct Run {
    Run(int32_t fromMs, int32_t fixedFps)
        : music(fromMs), driver(MakeDriver(fixedFps, display, music)), loop(*driver, ShowParts()) {}
    WebDisplay display;
    WebMusic music;
    std::unique_ptr<WebDriver> driver;
    ShowLoop loop;
};
std::unique_ptr<Run> gRun;
char gHash[17];
}  // namespace

extern "C" {
// Loads every scene and starts the show's clock at fromMs (0 for the whole show; the page
// starts the music at the same place right after). fixedFps > 0 is the test mode: frames on the
// capture tool's clock from 0, the music not read.
EMSCRIPTEN_KEEPALIVE void harvela_start(int32_t fromMs, int32_t fixedFps) {
    gRun.reset();
    // Every run starts as the program does.
    MusicTime = 0;
    FrameSeconds = 0.0;
    gRun = std::make_unique<Run>(fromMs, fixedFps);
    gRun->display.Create(kCaption);
    gRun->loop.Start();
}

// One pass of the show loop, as in the program: at most one event (the quit), then a frame,
// or, while the tab is hidden, only the clock and the end of the show. Returns 0 when a frame
// was drawn, 1 when none was (hidden), 2 when the show is over (its last frame drawn before).
EMSCRIPTEN_KEEPALIVE int32_t harvela_frame() {
    if (!gRun) return 2;
    const ShowLoop::Pass pass = gRun->loop.Step();
    if (pass == ShowLoop::Pass::kFrame) return 0;
    if (pass == ShowLoop::Pass::kIdle) return 1;
    gRun->loop.Stop();
    gRun.reset();
    return 2;
}

// Escape: the show ends after its next frame.
EMSCRIPTEN_KEEPALIVE void harvela_quit() {
    if (gRun) gRun->display.PostQuit();
}
EMSCRIPTEN_KEEPALIVE void harvela_set_hidden(int32_t hidden) {
    if (gRun) gRun->display.SetHidden(hidden != 0);
}
// The last frame in canvas bytes (512 x 384 x 4), its music time, and its hash as the capture
// tool writes it (the frame's own words, read before the next frame is drawn).
EMSCRIPTEN_KEEPALIVE const uint8_t* harvela_pixels() { return gRun ? gRun->display.Rgba() : nullptr; }
EMSCRIPTEN_KEEPALIVE int32_t harvela_music_time() { return MusicTime; }
EMSCRIPTEN_KEEPALIVE const char* harvela_frame_hash() {
    if (!gRun || !Framebuffer) return "";
    std::snprintf(gHash, sizeof gHash, "%016llx",
                  static_cast<unsigned long long>(HashFrame(Framebuffer, kScreenPixels)));
    return gHash;
}
}
