// Scene five: the zooming alien landscape, the glowing serpent chain and the rising swimmers.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/demo_part.h"
#include "core/track.h"
#include "engine/scene.h"
#include "gfx/image.h"

class PartFive : public DemoPart {
public:
    static constexpr int kRings = 20;
    static constexpr int kPoints = 5;
    static constexpr int kSwimmers = 10;

    struct ChainPoint {
        Vec3 rest;
        Vec3 turned;
    };
    struct ChainRing {
        double ax, ay, az;  // turn about x, y, z in 1/256 turns
        double x, y, z;     // position
        ChainPoint points[kPoints];
    };
    // The objects of one swimmer's scene that Draw moves (none when the resource lacks them).
    struct SwimmerRig {
        SceneObject* finRoots[3] = {};  // "fin1_1" ... "fin3_1"
        SceneObject* finTips[3] = {};   // "fin1_2" ... "fin3_2"
        SceneObject* body = nullptr;
    };
    struct Swimmer {
        double x, y, z;  // place
        double speed;    // vertical speed factor (negative: rises)
        double phase;    // fin and spin phase
    };

    void Setup() override;
    void Draw(int32_t t) override;

    // ---- steps of a frame (exposed for tests) ----
    void DrawZoomedBackground(int32_t t);
    void UpdateChain();
    void DrawChain(int32_t t);
    void ChaseHead(int32_t t);

    TrackList tracks;
    ChainRing chain[kRings];
    Image glowImage;
    std::vector<uint32_t> background;  // 1024 x 600
    std::array<std::unique_ptr<Scene>, kSwimmers> swimmerScenes;
    std::array<SwimmerRig, kSwimmers> swimmerRigs{};
    Swimmer swimmers[kSwimmers];
    ColorRamp ramp;
    double targetX[6];
    double targetY[6];
    // Kept for the whole show.
    double chainSpin = 0.0;             // 1/256 turns
    double chainTarget[2] = {0.0, 0.0};  // where the head is heading (x, y)
};
