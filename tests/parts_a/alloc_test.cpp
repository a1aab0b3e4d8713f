// Scenes one to four allocate nothing while they draw.
#include <memory>

#include "alloc_counter.h"
#include "parts/parts.h"
#include "parts_a_fixture.h"

namespace {

class AllocationTest : public SceneTest {};

TEST_F(AllocationTest, AHundredFramesOfEachSceneAllocateNothing) {
    std::unique_ptr<DemoPart> parts[] = {MakePartOne(), MakePartTwo(), MakePartThree(), MakePartFour()};
    for (auto& p : parts) p->Setup();
    // Each scene's span, sampled across its whole length, so every branch of its Draw runs.
    const struct {
        int32_t start, length;
    } spans[] = {{0, 53400}, {53400, 26600}, {80000, 26700}, {106700, 25300}};
    for (int s = 0; s < 4; ++s) {
        SCOPED_TRACE(s + 1);
        const int64_t before = AllocationCount();
        for (int frame = 0; frame < 100; ++frame)
            parts[s]->Draw(spans[s].start + 1 + frame * (spans[s].length - 2) / 99);
        EXPECT_EQ(AllocationCount() - before, 0);
    }
    EXPECT_TRUE(SparesUntouched());
}

}  // namespace
