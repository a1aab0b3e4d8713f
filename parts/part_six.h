// Scene six: three dissolving paintings, the opening five-armed shape and its motes, ending in white.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/demo_part.h"
#include "core/track.h"
#include "engine/scene.h"
#include "gfx/image.h"

class PartSix : public DemoPart {
public:
    static constexpr int kMotes = 100;
    static constexpr int kArms = 5;

    // The three segments of one of the shape's arms ("seg1_1" ... "seg5_3"); none when missing.
    struct ArmRig {
        SceneObject* root = nullptr;
        SceneObject* middle = nullptr;
        SceneObject* tip = nullptr;
    };

    struct Mote {
        double x, y, z;     // place before the wobble
        double vx, vy, vz;  // drift per tenth of a second
        double pa, pb, pc;  // wobble phases, 16 units to a circle
    };
    // Where a dissolve reads one of its two pictures from.
    enum class FadeSource { Letterbox, Roast };

    void Setup() override;
    void Draw(int32_t t) override;

    // ---- steps of a frame (exposed for tests) ----
    void CopyPictureRows(const std::vector<uint32_t>& picture, int32_t row);
    void CrossFadeLetterbox(FadeSource a, FadeSource b, int32_t level);
    void DrawShape(int32_t t);

    TrackList tracks;
    std::unique_ptr<Scene> scene;
    ColorRamp ramp;
    Mote motes[kMotes];
    SceneObject* moteObjects[kMotes] = {};
    ArmRig arms[kArms];
    std::vector<uint32_t> glowTexture;
    std::vector<uint32_t> roastPicture;    // 512 x 300
    std::vector<uint32_t> swordPicture;    // 512 x 768
    std::vector<uint32_t> monsterPicture;  // 512 x 1024
    std::vector<uint32_t> shapeTexture;
    // The dissolve in progress, kept for the whole show.
    FadeSource fadeSourceA = FadeSource::Letterbox;
    FadeSource fadeSourceB = FadeSource::Roast;
    int32_t fadeLevel = 255;
    double starSpin = 0.0;  // 1/256 turns

private:
    const uint32_t* SourcePixels(FadeSource s) const;
};
