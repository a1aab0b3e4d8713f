// Scene two: the panorama under the fire strips, the rising paddle and the bouncing sparks.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/demo_part.h"
#include "core/track.h"
#include "engine/scene.h"
#include "gfx/image.h"

class PartTwo : public DemoPart {
public:
    static constexpr int kSparkCount = 300;

    // One spark in its own space: y grows downwards and the floor is y = 0.
    struct Spark {
        double x, viewX, vx;  // position, turned position, speed per twentieth of a second
        double y, viewY, vy;
        double bounceSpeed;   // (negative) speed it leaves the floor with
        double z, viewZ, vz;
        int32_t bounces;      // landings so far; the fourth restarts the spark
    };

    void Setup() override;
    void Draw(int32_t t) override;

    // Copies the 512 x 300 window at panorama column `column` into the picture area.
    void CopyPanorama(int32_t column);
    // One run of fire texture in row `row` of the fire layer, (uStart, vStart) at xStart to
    // (uEnd, vEnd) at xEnd, both ends inclusive; texture coordinates wrap.
    void DrawFireSpan(int32_t xStart, int32_t xEnd, int32_t row, int32_t uStart, int32_t vStart,
                      int32_t uEnd, int32_t vEnd);
    void ResetSpark(int k);
    // Turns every spark about y by ay, then x by ax, then z by az (1/256 turns).
    void RotateSparks(double ax, double ay, double az);
    void DrawSparks(int32_t dy);
    // The fire layer's level at t: the first flare in its span, else the resting level.
    int32_t FireLevel(int32_t t) const;

    TrackList tracks;
    std::vector<uint32_t> panorama;       // 1600 x 300
    std::vector<uint32_t> fireTexture;    // 256 x 256
    std::vector<uint32_t> paddleTexture;  // 256 x 256
    Image fireLayer;                      // 512 x 384, rows 0 ... 299 drawn each frame
    Image sparkImage;                     // 256 x 256
    std::unique_ptr<Scene> scene;         // the paddle
    std::array<Spark, kSparkCount> sparks{};
    // Free-running phases of the fire strips (and the paddle's spin), kept for the whole show.
    double swirlPhase = 0.0;
    double tiltPhase = 0.0;
};
