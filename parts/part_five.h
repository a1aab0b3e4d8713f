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
        double restX, turnedX, restY, turnedY, restZ, turnedZ;
    };
    struct ChainRing {
        double ax, ay, az;  // turn about x, y, z in 1/256 turns
        double x, y, z;     // position
        ChainPoint points[kPoints];
    };
    struct Swimmer {
        double x, y, z;  // place
        double speed;    // vertical speed factor (negative: rises)
        double phase;    // fin and spin phase
    };

    PartFive();
    ~PartFive() override;
    void Setup() override;
    void Draw(int32_t t) override;

    // ---- steps of a frame (exposed for tests) ----
    void DrawZoomedBackground(int32_t t);
    void UpdateChain();
    void DrawChain(int32_t t);
    void ChaseHead(int32_t t);

    TrackList* tracks;
    ChainRing chain[kRings];
    Image glowImage;
    std::vector<uint32_t> background;  // 1024 x 600
    std::array<std::unique_ptr<Scene>, kSwimmers> swimmerScenes;
    Swimmer swimmers[kSwimmers];
    ColorRamp ramp;
    double targetX[6];
    double targetY[6];
};

// Program-lifetime state of the chain (never reset).
extern double ChainSpin;      // 1/256 turns
extern double ChainTarget[2]; // where the head is heading (x, y)
