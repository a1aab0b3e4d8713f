// Closing a sound device without letting a stuck one hold up the end of the program, the same
// way on every backend.
#pragma once
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

// How long closing may wait for the device. SDL waits for its audio thread, which sleeps until
// the sound server next asks for data: with PulseAudio that took 500 to 650 ms, and a stalled
// server holds it (and waveOut's reset and close) for ever. The quit must not wait with it: a
// device still closing after this is left to go with the process.
constexpr int kDeviceCloseWaitMs = 150;

// Runs close on a thread of its own and waits at most ms for it. True when it finished; false
// when it is still running, and the thread is left to it: close must then own (or share)
// everything it touches, since its caller goes on and may free its own state.
inline bool FinishWithin(int ms, std::function<void()> close) {
    auto finished = std::make_shared<std::promise<void>>();
    std::future<void> done = finished->get_future();
    std::thread closer([close = std::move(close), finished] {
        close();
        finished->set_value();
    });
    if (done.wait_for(std::chrono::milliseconds(ms)) == std::future_status::ready) {
        closer.join();
        return true;
    }
    closer.detach();
    return false;
}
