// Scene four: the striding figure inside the ring of mountains under the firefly trails.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/demo_part.h"
#include "core/track.h"
#include "engine/scene.h"
#include "parts/figure_rig.h"

class PartFour : public DemoPart {
public:
    static constexpr int kTrails = 50;
    static constexpr int kTrailLength = 10;
    static constexpr int kFireflyCount = kTrails * kTrailLength;

    // One sprite of a trail.
    struct Firefly {
        double x, y, z;     // position before the circling is added
        double vx, vy, vz;  // drift per tenth of a second
        double phase;       // circling phase, 32 units to a circle
    };

    void Setup() override;
    void Draw(int32_t t) override;

    // Draws the fifty trails' layout and adds their sprites to the scene under "skyline".
    void BuildFireflies();
    // The world's turn about the vertical axis for a value v of the slide track (1/256 turns).
    static double WorldTurn(double v) { return -(255 - v) * 0.25; }

    TrackList tracks;
    std::unique_ptr<Scene> scene;
    uint32_t ramp[256] = {};
    std::vector<uint32_t> figureTexture;    // 256 x 256
    std::vector<uint32_t> fireflyTexture;   // 256 x 256
    std::vector<uint32_t> mountainTexture;  // 1024 x 256
    std::array<Firefly, kFireflyCount> fireflies{};
    std::array<SceneObject*, kFireflyCount> fireflyObjects{};  // owned by scene
    SceneObject* skyline = nullptr;  // the mountain ring, parent of the firefly sprites
    FigureRig figure;
    double stridePhase = 0.0;  // the walk cycle, 128 units to a stride; kept for the whole show
};
