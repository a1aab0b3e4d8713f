// Scenes one to four allocate nothing while they draw.
#include <memory>

#include "core/sequencer.h"
#include "parts/parts.h"
#include "tests/common/alloc_counter.h"
#include "parts_a_fixture.h"

namespace {

class AllocationTest : public SceneTest {};

TEST_F(AllocationTest, AHundredFramesOfEachSceneAllocateNothing) {
    std::unique_ptr<DemoPart> parts[] = {MakePartOne(), MakePartTwo(), MakePartThree(), MakePartFour()};
    for (auto& p : parts) p->Setup();
    // Each scene's span, sampled across its whole length, so every branch of its Draw runs.
    for (int s = 0; s < 4; ++s) {
        SCOPED_TRACE(s + 1);
        const SceneSpan span = kSceneSpans[s];
        const int64_t before = AllocationCount();
        for (int frame = 0; frame < 100; ++frame) parts[s]->Draw(span.start + 1 + frame * (span.duration - 2) / 99);
        EXPECT_EQ(AllocationCount() - before, 0);
    }
    EXPECT_TRUE(SparesUntouched());
}

}  // namespace
