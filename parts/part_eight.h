// Scene eight: the panned painting, the lines of names, the hopping figure and the title card.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/demo_part.h"
#include "core/track.h"
#include "engine/scene.h"
#include "gfx/image.h"
#include "parts/figure_rig.h"

class PartEight : public DemoPart {
public:
    static constexpr int kFirstGroup = 7;
    static constexpr int kSecondGroup = 5;

    void Setup() override;
    void Draw(int32_t t) override;

    // ---- steps of a frame (exposed for tests) ----
    void CopyBackground(int32_t row);
    void DrawFigure(int32_t t, int32_t row);
    void DrawTextAndCards(int32_t t);

    TrackList tracks;
    std::unique_ptr<Scene> scene;
    FigureRig figure;
    std::vector<uint32_t> background;  // 512 x 600
    std::vector<uint32_t> figureTexture;
    Image firstGroup[kFirstGroup];
    Image secondGroup[kSecondGroup];
    Image caption;
    Image titleCard;
    double walkPhase = 0.0;  // the stride, 32 units to a stride; kept for the whole show
};
