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

    struct Mote {
        double x, y, z;     // place before the wobble
        double vx, vy, vz;  // drift per tenth of a second
        double pa, pb, pc;  // wobble phases, 16 units to a circle
    };
    // Where a dissolve reads one of its two pictures from.
    enum class FadeSource { Letterbox, Roast };

    PartSix();
    ~PartSix() override;
    void Setup() override;
    void Draw(int32_t t) override;

    // ---- steps of a frame (exposed for tests) ----
    void CopyPictureRows(const std::vector<uint32_t>& picture, int32_t row);
    void CrossFadeLetterbox(FadeSource a, FadeSource b, int32_t level);
    void DrawShape(int32_t t);

    TrackList* tracks;
    std::unique_ptr<Scene> scene;
    ColorRamp ramp;
    Mote motes[kMotes];
    SceneObject* moteObjects[kMotes] = {};
    std::vector<uint32_t> glowTexture;
    std::vector<uint32_t> roastPicture;    // 512 x 300
    std::vector<uint32_t> swordPicture;    // 512 x 768
    std::vector<uint32_t> monsterPicture;  // 512 x 1024
    std::vector<uint32_t> shapeTexture;

private:
    const uint32_t* SourcePixels(FadeSource s) const;
};

// Program-lifetime state of scene six (never reset).
extern PartSix::FadeSource FadeSourceA;
extern PartSix::FadeSource FadeSourceB;
extern int32_t FadeLevel;
extern double StarSpin;  // 1/256 turns
