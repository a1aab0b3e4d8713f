#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/clock.h"
#include "gfx/framebuffer.h"
#include "platform/headless.h"
#include "platform/show_loop.h"

namespace {

std::vector<std::string>* gLog = nullptr;

// A music player whose position is whatever the test says, logging the calls made on it.
class ScriptedMusic : public MusicPlayer {
public:
    void InitLibrary() override { gLog->push_back("init sound"); }
    void CloseLibrary() override { gLog->push_back("close sound"); }
    void Open(const char* path) override { gLog->push_back(std::string("open ") + path); }
    void Play() override { gLog->push_back("play"); }
    int32_t Position() override { return position; }
    void Close() override { gLog->push_back("close stream"); }
    int32_t position = 1000;
};

// A display logging what matters for the order, with a scripted event queue.
class LoggingDisplay : public HeadlessDisplay {
public:
    bool Create(const char* caption) override {
        gLog->push_back(std::string("create ") + caption);
        return HeadlessDisplay::Create(caption);
    }
    void Close() override {
        gLog->push_back("close display");
        HeadlessDisplay::Close();
    }
    bool EnterFullscreen(int32_t w, int32_t h, int32_t bits) override {
        gLog->push_back("fullscreen " + std::to_string(w) + "x" + std::to_string(h) + "x" + std::to_string(bits));
        return HeadlessDisplay::EnterFullscreen(w, h, bits);
    }
    bool EnterScaledFullscreen() override {
        gLog->push_back("fullscreen scaled");
        return HeadlessDisplay::EnterScaledFullscreen();
    }
    bool HandleOneEvent() override {
        ++passes;
        if (pendingEvents > 0) {
            --pendingEvents;
            return false;
        }
        return HeadlessDisplay::HandleOneEvent();
    }
    bool Minimised() const override { return passes >= minimisedFrom && passes <= minimisedTo; }
    int pendingEvents = 0;  // ordinary events waiting before anything the show posts
    int passes = 0;
    int minimisedFrom = 1 << 30, minimisedTo = 1 << 30;  // passes (from 1) spent minimised
};

class Probe : public DemoPart {
public:
    void Setup() override { gLog->push_back("setup"); }
    void Draw(int32_t) override { ++draws; }
    static inline int draws = 0;
};
std::unique_ptr<DemoPart> MakeProbe() { return std::make_unique<Probe>(); }

struct RunState {
    ScriptedMusic* music;
    LoggingDisplay* display;
    int frames = 0;
    int quitAfter = -1;  // frame after which the music jumps past the end
};

void OnFrame(void* data) {
    auto* run = static_cast<RunState*>(data);
    ++run->frames;
    run->music->position = run->frames < run->quitAfter ? 1000 : kShowEnd;
}

class ShowLoop : public ::testing::Test {
protected:
    void SetUp() override {
        gLog = &log;
        Probe::draws = 0;
        modes.Offer({640, 480, 16});
        modes.Offer({640, 480, 32});
    }
    void TearDown() override { gLog = nullptr; }
    int RunWith(int32_t dialogResult, int quitAfter, int pendingEvents = 0) {
        PartFactories parts{};
        parts[0] = MakeProbe;
        display.pendingEvents = pendingEvents;
        run.music = &music;
        run.display = &display;
        run.quitAfter = quitAfter;
        const ShowChoice choice{dialogResult, true, &modes};
        return RunShow(display, music, parts, choice, "Harvela.ogg", OnFrame, &run);
    }
    std::vector<std::string> log;
    ModeList modes;
    ScriptedMusic music;
    LoggingDisplay display;
    RunState run;
};

TEST_F(ShowLoop, StartsAndEndsInOrder) {
    EXPECT_EQ(RunWith(0, 3), 0);
    const std::vector<std::string> want = {
        "create Tordune - Harvela", "setup", "init sound", "open Harvela.ogg", "play",
        "close stream", "close display", "close sound"};
    EXPECT_EQ(log, want);
    EXPECT_TRUE(display.VSync());
    EXPECT_FALSE(display.Created());  // the pixel block is gone
    EXPECT_EQ(Framebuffer, nullptr);
}

TEST_F(ShowLoop, DialogResultPicksTheModeOneBelow) {
    RunWith(2, 1);
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[3], "fullscreen 640x480x32");  // after the scenes and sound, before the music
    EXPECT_EQ(log[4], "open Harvela.ogg");
}

TEST_F(ShowLoop, TheDesktopEntryIsTheScaledFullScreen) {
    modes.OfferDesktop(1920, 1080);  // no 512x384 among the modes: entry 3 is the desktop
    RunWith(3, 1);
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[3], "fullscreen scaled");
    EXPECT_TRUE(display.Scaled());
}

TEST_F(ShowLoop, OneMoreFrameAfterTheEnd) {
    // The frame that reaches the end posts the quit; the pass that takes it still draws.
    // Frames 1 to 5 draw at 1000 ms, frame 6 is at the end and posts the quit, frame 7 takes it.
    RunWith(0, 5);
    EXPECT_EQ(run.frames, 7);
    EXPECT_EQ(display.Presented(), 7);
    EXPECT_EQ(Probe::draws, 5);
}

TEST_F(ShowLoop, OneEventPerPassAndAFrameEveryPass) {
    // Four events wait ahead of the quit posted by frame 2: each pass takes one and still
    // presents a frame, so the quit comes in pass 5.
    RunWith(0, 1, 4);
    EXPECT_EQ(display.passes, 5);
    EXPECT_EQ(display.Presented(), 5);
}

TEST_F(ShowLoop, NothingIsDrawnWhileMinimised) {
    // Passes 3 to 6 find the window minimised: no frame is drawn or presented in them, and the
    // frames on either side go on as usual.
    display.minimisedFrom = 3;
    display.minimisedTo = 6;
    RunWith(0, 5);
    EXPECT_EQ(display.passes, 11);
    EXPECT_EQ(display.Presented(), 7);
    EXPECT_EQ(Probe::draws, 5);
    EXPECT_EQ(run.frames, 7);
}

TEST_F(ShowLoop, TheShowEndsOnTimeWhileMinimised) {
    // Minimised from the first pass with the music already past the end: the quit is posted
    // there, and the pass that takes it presents the last frame as always; no scene draws.
    display.minimisedFrom = 1;
    display.minimisedTo = 1 << 30;
    music.position = kShowEnd;
    EXPECT_EQ(RunWith(0, 1000), 0);
    EXPECT_EQ(display.passes, 2);
    EXPECT_EQ(display.Presented(), 1);
    EXPECT_EQ(Probe::draws, 0);
    EXPECT_EQ(log.back(), "close sound");
}

TEST_F(ShowLoop, FrameClockRuns) {
    RunWith(0, 3);
    EXPECT_GE(FrameSeconds, 0.0);
    EXPECT_EQ(MusicTime, kShowEnd);
}

}  // namespace

namespace {

TEST(SilentMusic, PositionIsTheTimeSincePlay) {
    SilentMusic music;
    music.InitLibrary();
    music.Open("no-such-file.ogg");
    EXPECT_EQ(music.Position(), 0);
    music.Play();
    const int64_t start = SteadyCounter();
    while (SteadyCounter() - start < 30000000) {  // 30 ms
    }
    const int32_t p = music.Position();
    const int64_t elapsedMs = (SteadyCounter() - start) / 1000000;
    EXPECT_GE(p, 30);
    EXPECT_LE(p, elapsedMs + 1);
}

TEST(HeadlessDisplay, OwnsTheDrawingTargetWhileOpen) {
    HeadlessDisplay display;
    ASSERT_TRUE(display.Create(kCaption));
    EXPECT_NE(Framebuffer, nullptr);
    EXPECT_EQ(FramebufferWidth, kScreenWidth);
    EXPECT_EQ(FramebufferHeight, kScreenHeight);
    EXPECT_FALSE(display.HandleOneEvent());
    display.PostQuit();
    EXPECT_TRUE(display.HandleOneEvent());   // the quit message, taken once
    EXPECT_FALSE(display.HandleOneEvent());
    display.Close();
    EXPECT_EQ(Framebuffer, nullptr);
}

}  // namespace
