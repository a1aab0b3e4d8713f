#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/sequencer.h"
#include "gfx/framebuffer.h"
#include "parts/parts.h"

// Every allocation of this program passes through here.
static std::atomic<long> gAllocations{0};

void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// A driver whose music position the test sets frame by frame.
class ScriptedDriver : public ShowDriver {
public:
    void InitSound() override {}
    void CloseSound() override {}
    int32_t MusicPosition() override { return time; }
    int64_t ReadCounter() override { return ++counter; }
    int64_t CounterFrequency() override { return 60; }
    void Present() override {}
    void PostQuit() override {}
    int32_t time = 0;
    int64_t counter = 0;
};

TEST(Allocations, NoSceneAllocatesWhileItDraws) {
    PixelBlock block;
    ScriptedDriver driver;
    Sequencer sequencer(driver, ShowParts());
    sequencer.Build();
    sequencer.StartClock();
    constexpr int32_t kStarts[kPartCount] = {0, 53400, 80000, 106700, 132000, 160000, 186700, 213400};
    for (int scene = 0; scene < kPartCount; ++scene) {
        // A hundred frames a few seconds into the scene, and a hundred near its busiest end.
        for (int32_t offset : {3000, 20000}) {
            const long before = gAllocations.load();
            for (int i = 0; i < 100; ++i) {
                driver.time = kStarts[scene] + offset + i * 16;
                sequencer.TickFrameClock();
                sequencer.DrawFrame();
                ASSERT_EQ(sequencer.LastDrawn(), scene);
            }
            EXPECT_EQ(gAllocations.load() - before, 0) << "scene " << scene + 1 << " at +" << offset;
        }
    }
    sequencer.Teardown();
}

}  // namespace
