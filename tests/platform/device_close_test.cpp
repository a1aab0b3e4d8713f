// Closing a sound device within a bound: a close that finishes is waited for; one that hangs
// (a stalled sound server) is left running, and the caller goes on after the bound.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "platform/device_close.h"

namespace {
using namespace std::chrono_literals;

TEST(FinishWithin, WaitsForACloseThatFinishes) {
    bool closed = false;  // the closing thread is joined before FinishWithin returns true
    EXPECT_TRUE(FinishWithin(5000, [&closed] {
        std::this_thread::sleep_for(10ms);
        closed = true;
    }));
    EXPECT_TRUE(closed);
}

TEST(FinishWithin, GoesOnAfterTheBoundWhileACloseHangs) {
    // The close owns what it touches (shared), as a close that is left to itself must.
    auto device = std::make_shared<std::promise<void>>();
    auto closed = std::make_shared<std::atomic<bool>>(false);
    std::shared_future<void> answers = device->get_future().share();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(FinishWithin(50, [answers, closed] {
        answers.wait();  // stuck until the device answers
        *closed = true;
    }));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, 50ms);
    EXPECT_LT(waited, 5s);  // the bound, not the device, ended the wait (room for a busy machine)
    EXPECT_FALSE(*closed);
    // The device answers at last: the close left to itself finishes on its own.
    device->set_value();
    for (int i = 0; i < 500 && !*closed; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(*closed);
}
}  // namespace
