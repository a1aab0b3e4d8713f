// Scene three: the scrolling landscape, the stream of glows and the wobbling blob.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/demo_part.h"
#include "core/track.h"
#include "engine/scene.h"
#include "gfx/image.h"

class PartThree : public DemoPart {
public:
    static constexpr int kGlowCount = 100;
    static constexpr int32_t kBlobVertices = 441;  // 21 x 21 grid over the sphere
    static constexpr int32_t kBlobFaces = 800;     // 20 bands of 20 quads

    // One glow, relative to the emitter point.
    struct Glow {
        double x, y;    // offset in pixels
        double dx, dy;  // unit direction
        double size;    // edge in pixels: 32 at birth, reborn at 1
    };

    void Setup() override;
    void Draw(int32_t t) override;

    // Rewrites the blob's vertices for the current wobblePhase, advances it, writes the faces.
    void BuildBlobMesh();
    // Copies 300 picture rows from `row` on into the picture area.
    void CopyBackground(int32_t row);
    void ResetGlow(int k);
    // Set-up only: runs each glow a random number of steps so the stream starts full.
    void PrewarmGlows();
    void DrawGlows(int32_t scroll);

    TrackList tracks;
    std::vector<uint32_t> background;   // 512 x 472
    std::vector<uint32_t> blobTexture;  // 256 x 256
    uint32_t blobRamp[256] = {};
    std::unique_ptr<Scene> scene;
    SceneObject* blob = nullptr;        // owned by scene
    std::array<Glow, kGlowCount> glows{};
    Image glowImage;                    // 256 x 256
    // Kept for the whole show: the blob's wobble, advanced by every mesh build, and its spin
    // in 1/256 turns, advanced on every frame of the scene.
    double wobblePhase = 0.0;
    double spinAngle = 0.0;
};
