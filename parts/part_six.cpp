// Scene six: not drawn yet (a placeholder until the scene is built).
#include "parts/parts.h"

namespace {
class PartSix : public DemoPart {
public:
    void Setup() override {}
    void Draw(int32_t) override {}
};
}  // namespace

std::unique_ptr<DemoPart> MakePartSix() { return std::make_unique<PartSix>(); }
