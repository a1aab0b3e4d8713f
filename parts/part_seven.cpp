// Scene seven: not drawn yet (a placeholder until the scene is built).
#include "parts/parts.h"

namespace {
class PartSeven : public DemoPart {
public:
    void Setup() override {}
    void Draw(int32_t) override {}
};
}  // namespace

std::unique_ptr<DemoPart> MakePartSeven() { return std::make_unique<PartSeven>(); }
