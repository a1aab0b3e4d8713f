#include "core/show_loop.h"

void ShowLoop::Start() {
    sequencer_.Build();
    driver_.Started();
    sequencer_.StartClock();
}

ShowLoop::Pass ShowLoop::Step() {
    const Pass pass = driver_.NextPass();
    if (pass == Pass::kEnd) return pass;
    // The clock ticks in idle passes too, so the first frame after one takes no huge step.
    sequencer_.TickFrameClock();
    if (pass == Pass::kIdle) {
        driver_.Idle();
        return pass;
    }
    sequencer_.DrawFrame();
    driver_.Drawn(sequencer_.LastDrawn());
    return pass;
}

void ShowLoop::Stop() {
    driver_.Stopping();
    sequencer_.Teardown();
}

void ShowLoop::Run() {
    Start();
    while (Step() != Pass::kEnd) {
    }
    Stop();
}
