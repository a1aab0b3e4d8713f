// Scene five: not drawn yet (a placeholder until the scene is built).
#include "parts/parts.h"

namespace {
class PartFive : public DemoPart {
public:
    void Setup() override {}
    void Draw(int32_t) override {}
};
}  // namespace

std::unique_ptr<DemoPart> MakePartFive() { return std::make_unique<PartFive>(); }
