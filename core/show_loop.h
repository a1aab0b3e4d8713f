// The show's main loop, the one every way of running the show drives: the program in its
// window, the capture tool, the tests and the benchmarks. It builds the scenes, starts the
// clock, then each pass does what the driver asks (a frame, a tick without one, or the end),
// and at the end tears the scenes down. Run() does it all; a host that owns its own loop (a
// browser's frame callback) calls Start(), Step() once a pass and Stop().
#pragma once
#include "core/sequencer.h"
#include "core/show_driver.h"

class ShowLoop {
public:
    using Pass = LoopDriver::Pass;
    ShowLoop(LoopDriver& driver, const PartFactories& parts) : driver_(driver), sequencer_(driver, parts) {}

    // Builds every scene, tells the driver, starts the frame clock.
    void Start();
    // One pass as the driver asks; returns what it was (kEnd: the show is over).
    Pass Step();
    // Tells the driver, then tears the scenes down.
    void Stop();
    // Start(), passes until the driver ends the show, Stop().
    void Run();

private:
    LoopDriver& driver_;
    Sequencer sequencer_;
};
