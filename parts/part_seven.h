// Scene seven: the zooming painting, the ringed sphere, and the arm whose screen shows a tunnel
// drawn every frame into its own texture.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/demo_part.h"
#include "core/track.h"
#include "engine/scene.h"
#include "gfx/image.h"

class PartSeven : public DemoPart {
public:
    static constexpr int kRingPoints = 32;
    static constexpr int kSide = 256;              // the arm screen, noise and sphere textures
    static constexpr int kTexels = kSide * kSide;

    struct RingPoint {
        Vec3 base;
        Vec3 turned;
    };

    // The arm's objects that Draw turns (none when the resource lacks them).
    struct ArmRig {
        SceneObject* frame = nullptr;
        SceneObject* lowerArm = nullptr;
        SceneObject* upperArm = nullptr;
    };

    PartSeven();
    void Setup() override;
    void Draw(int32_t t) override;

    // ---- steps of a frame (exposed for tests) ----
    void BuildRings();
    void TurnRings(double ax, double ay, double az);
    void DrawRingGlows(uint32_t* dst, int pass, int32_t dx, int32_t dy, const Image& image, double distance);
    void ZoomPainting(double zoom, int32_t rowOffset);
    void DrawTunnel(int32_t a, int32_t b);
    void MixNoise(int32_t level);
    void BuildTunnelMap();

    TrackList tracks;
    std::unique_ptr<Scene> armScene;
    ArmRig arm;
    std::unique_ptr<Scene> sphereScene;
    RingPoint rings[kRingPoints];
    std::vector<uint32_t> painting;       // 1024 x 768
    std::vector<uint32_t> armTexture;
    std::vector<uint32_t> tunnelTexture;
    Image logo, glowBright, glowDim;
    std::vector<uint32_t> noise;          // grey noise, refilled every frame
    std::vector<uint32_t> screen;         // the arm's display texture, redrawn every frame
    std::vector<uint32_t> sphereTexture;  // redrawn every frame
    std::vector<uint16_t> tunnelMap;      // high byte: angle, low byte: depth
    double spinPhase = 0.0;               // kept for the whole show; advanced only while drawn
};
