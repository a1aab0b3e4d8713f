/*
 * Runs the scenes against one master track each, whose phase at the current music time decides
 * what is drawn. Build comes first, as it reads the counter frequency that TickFrameClock divides
 * by; StartClock then sets the reference for the first frame duration. Each frame ticks the clock
 * before drawing.
 */
#include "core/sequencer.h"

#include "core/clock.h"

Sequencer::Sequencer(ShowDriver& driver, const PartFactories& factories)
    : driver_(driver), factories_(factories) {}

Sequencer::~Sequencer() = default;

void Sequencer::Build() {
    for (int i = 0; i < kPartCount; ++i) {
        if (!factories_[i]) continue;
        parts_[i] = factories_[i]();
        if (parts_[i]) parts_[i]->Setup();
    }
    master_ = TrackList();
    for (int i = 0; i < kPartCount; ++i)
        master_.AddTrack(MasterId(i), {.mode = Linear, .from = 0.0, .to = 255.0, .start = kSceneSpans[i].start,
                                       .duration = kSceneSpans[i].duration});
    counterFrequency_ = driver_.CounterFrequency();
    driver_.InitSound();
}

void Sequencer::StartClock() { lastCounter_ = driver_.ReadCounter(); }

void Sequencer::TickFrameClock() {
    const int64_t count = driver_.ReadCounter();
    FrameSeconds = static_cast<double>(count - lastCounter_) / static_cast<double>(counterFrequency_);
    lastCounter_ = count;
}

void Sequencer::DrawFrame() {
    MusicTime = driver_.MusicPosition();
    lastDrawn_ = -1;
    for (int i = 0; i < kPartCount; ++i) {
        if (master_.TrackPhase(MasterId(i), MusicTime) == 0) {
            if (parts_[i]) {
                parts_[i]->Draw(MusicTime);
                lastDrawn_ = i;
            }
            // The first running span ends the search even if its scene is missing, so overlapping
            // spans never draw two scenes.
            break;
        }
    }
    if (master_.TrackPhase(MasterId(kPartCount - 1), MusicTime) == 1) driver_.PostQuit();
    driver_.Present();
}

void Sequencer::Teardown() {
    driver_.CloseSound();
    master_ = TrackList();
    // Scenes are destroyed in reverse order of construction.
    for (int i = kPartCount - 1; i >= 0; --i) parts_[i].reset();
}
