// Scene two: not drawn yet (a placeholder until the scene is built).
#include "parts/parts.h"

namespace {
class PartTwo : public DemoPart {
public:
    void Setup() override {}
    void Draw(int32_t) override {}
};
}  // namespace

std::unique_ptr<DemoPart> MakePartTwo() { return std::make_unique<PartTwo>(); }
