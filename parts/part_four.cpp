// Scene four: not drawn yet (a placeholder until the scene is built).
#include "parts/parts.h"

namespace {
class PartFour : public DemoPart {
public:
    void Setup() override {}
    void Draw(int32_t) override {}
};
}  // namespace

std::unique_ptr<DemoPart> MakePartFour() { return std::make_unique<PartFour>(); }
