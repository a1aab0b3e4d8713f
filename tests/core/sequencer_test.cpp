// The sequencer with a scripted music clock and scenes that record what is done to them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/clock.h"
#include "core/sequencer.h"
#include "core/show_loop.h"
#include "gfx/framebuffer.h"

namespace {

// Everything the scenes and the driver report, in order.
std::vector<std::string> gLog;

// The factories take no arguments, so the scene number is a template argument: each
// MakeRecording<k> is a function of its own, and its scene logs under k, counted from 1.
template <int kScene>
class RecordingPart : public DemoPart {
public:
    RecordingPart() { gLog.push_back("construct " + std::to_string(kScene)); }
    ~RecordingPart() override { gLog.push_back("destroy " + std::to_string(kScene)); }
    void Setup() override { gLog.push_back("setup " + std::to_string(kScene)); }
    void Draw(int32_t t) override {
        gLog.push_back("draw " + std::to_string(kScene) + " at " + std::to_string(t));
        // Holds only if the global was set to this frame's time before the scene is drawn. A
        // mismatch fails the test without adding a log entry.
        EXPECT_EQ(t, MusicTime);
    }
};

template <int kScene>
std::unique_ptr<DemoPart> MakeRecording() { return std::make_unique<RecordingPart<kScene>>(); }

// Entry i makes scene i + 1, so a log line for scene 2 goes with index 1, the form LastDrawn and
// Drawn use.
const PartFactories kRecordingParts = {MakeRecording<1>, MakeRecording<2>, MakeRecording<3>, MakeRecording<4>,
                                       MakeRecording<5>, MakeRecording<6>, MakeRecording<7>, MakeRecording<8>};

// A driver whose music position and counter the test sets.
class FakeDriver : public ShowDriver {
public:
    void InitSound() override { gLog.push_back("init sound"); }
    void CloseSound() override { gLog.push_back("close sound"); }
    int32_t MusicPosition() override { return music; }
    int64_t ReadCounter() override { return counter; }
    int64_t CounterFrequency() override { return 1000; }
    void Present() override { gLog.push_back("present"); }
    void PostQuit() override { gLog.push_back("quit"); }

    int32_t music = 0;
    int64_t counter = 0;
};

class SequencerTest : public ::testing::Test {
protected:
    void SetUp() override { gLog.clear(); }
    void TearDown() override { gLog.clear(); }
    // The log entries made by one DrawFrame at music time t.
    std::vector<std::string> FrameAt(Sequencer& seq, int32_t t) {
        // The log is emptied just before the frame, so the copy returned holds this frame's
        // entries alone; those of Build or an earlier frame are gone.
        driver.music = t;
        gLog.clear();
        seq.DrawFrame();
        return gLog;
    }
    FakeDriver driver;
};

TEST_F(SequencerTest, BuildSetsUpEachSceneRightAfterItsConstructionTeardownReverses) {
    Sequencer seq(driver, kRecordingParts);
    seq.Build();
    std::vector<std::string> want;
    for (int i = 1; i <= 8; ++i) {
        want.push_back("construct " + std::to_string(i));
        want.push_back("setup " + std::to_string(i));
    }
    want.push_back("init sound");
    EXPECT_EQ(gLog, want);

    gLog.clear();
    // Sound closes while all eight scenes still exist; then they go in the reverse of the order
    // they were made.
    seq.Teardown();
    want = {"close sound"};
    for (int i = 8; i >= 1; --i) want.push_back("destroy " + std::to_string(i));
    EXPECT_EQ(gLog, want);
}

TEST_F(SequencerTest, SceneSelectionAndQuitAtTheBoundaries) {
    Sequencer seq(driver, kRecordingParts);
    seq.Build();
    struct Case {
        int32_t t;
        std::vector<std::string> log;
    };
    // Each row is a music time and the whole log of the frame at it. A boundary between scenes
    // draws nothing: 53399 is still scene 1, 53400 is empty and 53401 is scene 2. The end differs:
    // 253000 itself quits.
    const Case cases[] = {
        {-5, {"present"}},
        {0, {"present"}},
        {1, {"draw 1 at 1", "present"}},
        {53399, {"draw 1 at 53399", "present"}},
        {53400, {"present"}},
        {53401, {"draw 2 at 53401", "present"}},
        {80000, {"present"}},
        {106701, {"draw 4 at 106701", "present"}},
        {186699, {"draw 6 at 186699", "present"}},
        {186701, {"draw 7 at 186701", "present"}},
        {213401, {"draw 8 at 213401", "present"}},
        {252999, {"draw 8 at 252999", "present"}},
        {253000, {"quit", "present"}},
        {300000, {"quit", "present"}},
        {2000, {"draw 1 at 2000", "present"}},  // no memory: a jump back selects again
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FrameAt(seq, c.t), c.log) << "t = " << c.t;
        // The global follows the music even on frames that draw nothing, such as those at -5 and
        // 53400.
        EXPECT_EQ(MusicTime, c.t);
    }
    seq.Teardown();
}

TEST_F(SequencerTest, QuitIsPostedOnceOverAWholeRunAndThatFrameIsPresented) {
    Sequencer seq(driver, kRecordingParts);
    seq.Build();
    int quits = 0, presents = 0, frames = 0;
    bool quitFramePresented = false;
    // Steps of 250 land exactly on 253000, after 1013 frames, and stop there. A further frame
    // would post the quit again, as the 300000 row of the boundary test shows, and break the count
    // of one.
    for (int32_t t = 0; t <= 253000; t += 250) {
        const auto log = FrameAt(seq, t);
        ++frames;
        for (const auto& e : log) {
            quits += e == "quit";
            presents += e == "present";
        }
        if (!log.empty() && log.front() == "quit") {
            EXPECT_EQ(t, 253000);
            quitFramePresented = log.back() == "present";
        }
    }
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(presents, frames);
    EXPECT_TRUE(quitFramePresented);
    seq.Teardown();
}

TEST_F(SequencerTest, MissingScenesAreSkipped) {
    PartFactories some{};
    some[1] = MakeRecording<2>;
    Sequencer seq(driver, some);
    seq.Build();
    EXPECT_EQ(FrameAt(seq, 100), (std::vector<std::string>{"present"}));
    // Time 100 belongs to scene 1, which is missing, so LastDrawn still has its value for no
    // scene. At 60000 it gives the index of scene 2, which is 1.
    EXPECT_EQ(seq.LastDrawn(), -1);
    EXPECT_EQ(FrameAt(seq, 60000), (std::vector<std::string>{"draw 2 at 60000", "present"}));
    EXPECT_EQ(seq.LastDrawn(), 1);
    seq.Teardown();
}

TEST_F(SequencerTest, FrameSecondsIsTheCounterDifferenceOverItsFrequency) {
    Sequencer seq(driver, PartFactories{});
    seq.Build();
    driver.counter = 5000;
    // Takes the reading the first tick measures from. Each later tick measures from the one
    // before: 5017 - 5000 gives 17, 5050 - 5017 gives 33, and a counter that hasn't moved gives 0.
    seq.StartClock();
    driver.counter = 5017;
    seq.TickFrameClock();
    EXPECT_EQ(FrameSeconds, 17.0 / 1000.0);
    driver.counter = 5050;
    seq.TickFrameClock();
    EXPECT_EQ(FrameSeconds, 33.0 / 1000.0);
    seq.TickFrameClock();
    EXPECT_EQ(FrameSeconds, 0.0);
    seq.Teardown();
}

TEST(HeadlessDriver, FrameTimesAreRoundedToTheNearestMs) {
    struct Case {
        int32_t fps;
        int64_t frame;
        int32_t time;
    };
    // Frame n is due at n * 1000 / fps. At 60 fps frame 1 falls at 16.67 and gives 17, frame 2 at
    // 33.33 gives 33; at 7 fps frame 1 falls at 142.86 and gives 143.
    const Case cases[] = {
        {60, 0, 0}, {60, 1, 17}, {60, 2, 33}, {60, 3, 50}, {60, 15180, 253000},
        {7, 1, 143}, {7, 2, 286}, {1000, 253000, 253000}, {1, 253, 253000},
    };
    for (const Case& c : cases) EXPECT_EQ(HeadlessDriver(c.fps).TimeOfFrame(c.frame), c.time) << c.fps << " " << c.frame;
}

// The headless driver checking every frame of the loop: each lasts exactly 1/fps, the first
// included, at the music time of its number.
class CheckedHeadlessDriver : public HeadlessDriver {
public:
    CheckedHeadlessDriver() : HeadlessDriver(60) {}
    // A failed ASSERT in Drawn returns from Drawn alone, so the run is ended here at the next pass
    // instead of failing again on thousands of frames.
    Pass NextPass() override { return ::testing::Test::HasFatalFailure() ? Pass::kEnd : HeadlessDriver::NextPass(); }
    void Drawn(int) override {
        // Frame() has already moved on when Drawn is called, so the frame just drawn is Frame() -
        // 1.
        ASSERT_EQ(FrameSeconds, 1.0 / 60.0) << "frame " << Frame() - 1;
        ASSERT_EQ(MusicTime, TimeOfFrame(Frame() - 1));
    }
};

TEST(ShowLoop, HeadlessRunEndsWithTheFrameThatQuits) {
    // The quit comes with the first frame at 253000 and that frame is still presented.
    CheckedHeadlessDriver driver;
    // Runs without scenes, since the quit depends on the music time alone. Frames 0 to 15180 make
    // 15181, and 15180 / 60 s is 253000 ms.
    ShowLoop(driver, PartFactories{}).Run();
    EXPECT_EQ(driver.Frame(), 15181);
    EXPECT_EQ(MusicTime, 253000);
}

// A loop driver doing the passes it is given, logging what the loop asks of it.
class ScriptedLoopDriver : public LoopDriver {
public:
    explicit ScriptedLoopDriver(std::vector<Pass> passes) : passes_(std::move(passes)) {}
    void InitSound() override { gLog.push_back("init sound"); }
    void CloseSound() override { gLog.push_back("close sound"); }
    int32_t MusicPosition() override { return 1000; }
    int64_t ReadCounter() override {
        gLog.push_back("counter");
        return ++counter_;
    }
    int64_t CounterFrequency() override { return 1000; }
    void Present() override { gLog.push_back("present"); }
    void PostQuit() override { gLog.push_back("quit"); }
    Pass NextPass() override {
        gLog.push_back("pass");
        return next_ < passes_.size() ? passes_[next_++] : Pass::kEnd;
    }
    void Started() override { gLog.push_back("started"); }
    void Idle() override { gLog.push_back("idle"); }
    void Drawn(int scene) override { gLog.push_back("drawn " + std::to_string(scene)); }
    void Stopping() override { gLog.push_back("stopping"); }

private:
    std::vector<Pass> passes_;
    size_t next_ = 0;
    int64_t counter_ = 0;
};

TEST_F(SequencerTest, ShowLoopDoesThePassesTheDriverAsksForInOrder) {
    using Pass = LoopDriver::Pass;
    ScriptedLoopDriver loopDriver({Pass::kFrame, Pass::kIdle, Pass::kFrame, Pass::kEnd, Pass::kFrame});
    PartFactories parts{};
    parts[0] = MakeRecording<1>;
    ShowLoop(loopDriver, parts).Run();
    const std::vector<std::string> frame = {"pass", "counter", "draw 1 at 1000", "present", "drawn 0"};
    // The counter entry after "started" is the clock's starting point, read before the first pass
    // so that the first tick has something to measure from.
    std::vector<std::string> want = {"construct 1", "setup 1", "init sound", "started", "counter"};
    want.insert(want.end(), frame.begin(), frame.end());
    for (const char* s : {"pass", "counter", "idle"}) want.push_back(s);  // the clock ticks, nothing is drawn
    want.insert(want.end(), frame.begin(), frame.end());
    for (const char* s : {"pass", "stopping", "close sound", "destroy 1"}) want.push_back(s);  // no pass after kEnd
    EXPECT_EQ(gLog, want);
}

TEST(ClearLetterbox, ClearsTheTwoBandsOfTheFrameOnly) {
    PixelBlock block;
    uint32_t* all = block.Frame() - kScreenPixels;
    std::fill(all, all + 3 * kScreenPixels, 0xFFFFFFFFu);
    ClearLetterbox();
    for (int i = 0; i < 3 * kScreenPixels; ++i) {
        // The array starts one screen before the target: i = 0 is row -384 and i = 196608 (384 *
        // 512) is row 0. Each band is 42 rows high.
        const int frameRow = i / 512 - 384;  // row within the target; outside 0 ... 383 is spare
        const bool band = (frameRow >= 0 && frameRow <= 41) || (frameRow >= 342 && frameRow <= 383);
        ASSERT_EQ(all[i], band ? 0u : 0xFFFFFFFFu) << "pixel " << i;
    }
}

TEST(ClearLetterbox, IgnoresTheTargetSizeButNeverWritesPastASmallerTarget) {
    PixelBlock block;
    // The bands follow the 512-pixel rows even when the target claims another width.
    std::fill(block.Frame(), block.Frame() + kScreenPixels, 0xFFFFFFFFu);
    SetDrawingTarget(block.Frame(), 640, 480);
    ClearLetterbox();
    // The top band is 42 * 512 = 21504 pixels, so 21503 is its last; the lower one starts at 342 *
    // 512 = 175104. With rows of 640 the top band would reach pixel 26879 and clear 21504 too.
    EXPECT_EQ(block.Frame()[21503], 0u);
    EXPECT_EQ(block.Frame()[21504], 0xFFFFFFFFu);
    EXPECT_EQ(block.Frame()[175103], 0xFFFFFFFFu);
    EXPECT_EQ(block.Frame()[175104], 0u);
    // A 256 x 256 picture is too small for the bands: it is left alone.
    std::vector<uint32_t> picture(256 * 256, 7u);
    // The picture has 65536 pixels and the lower band would start at 175104, far past its end. The
    // top band would fit, yet it isn't cleared either.
    SetDrawingTarget(picture.data(), 256, 256);
    ClearLetterbox();
    EXPECT_EQ(picture, std::vector<uint32_t>(256 * 256, 7u));
    // The picture is destroyed before the block, so the target is moved off it first.
    SetDrawingTarget(block.Frame(), kScreenWidth, kScreenHeight);
}

}  // namespace
