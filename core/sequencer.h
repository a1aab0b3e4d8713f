// The show's timeline: builds the eight scenes, picks the one that is on, draws it, presents
// the frame and ends the show at 253000 ms.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "core/demo_part.h"
#include "core/show_driver.h"
#include "core/track.h"

constexpr int kPartCount = 8;
constexpr int32_t kShowEnd = 253000;  // ms; the last master span ends here

// The master spans of scene one ... eight in ms; each is a single Linear 0 -> 255 track of
// the master list, of which only the phase is read.
struct SceneSpan {
    int32_t start, duration;
    constexpr int32_t End() const { return start + duration; }
};
constexpr SceneSpan kSceneSpans[kPartCount] = {
    {0, 53400},      {53400, 26600},  {80000, 26700},  {106700, 25300},
    {132000, 28000}, {160000, 26700}, {186700, 26700}, {213400, 39600},
};

// The eight constructors in show order; an empty slot is a scene not present.
using PartFactories = std::array<PartFactory, kPartCount>;

class Sequencer {
public:
    Sequencer(ShowDriver& driver, const PartFactories& factories);
    ~Sequencer();

    // Constructs and sets up scene one ... eight in turn, fills the master list, starts sound.
    void Build();
    // Takes the first counter reading; the first frame's FrameSeconds is the time since.
    void StartClock();
    // FrameSeconds = time since the previous tick.
    void TickFrameClock();
    // Reads MusicTime, draws the scene whose span holds it, posts the quit at the end, presents.
    void DrawFrame();
    // Closes sound, deletes the master list, destroys the scenes from eight back to one.
    void Teardown();

    // Master ids: 256 for scene one ... 2048 for scene eight.
    static constexpr int32_t MasterId(int scene) { return 256 * (scene + 1); }
    // The scene drawn in the last DrawFrame (0-based), or -1 when none drew.
    int LastDrawn() const { return lastDrawn_; }

private:
    ShowDriver& driver_;
    PartFactories factories_;
    std::array<std::unique_ptr<DemoPart>, kPartCount> parts_;
    TrackList master_;
    int64_t lastCounter_ = 0;
    int64_t counterFrequency_ = 1;
    int lastDrawn_ = -1;
};
