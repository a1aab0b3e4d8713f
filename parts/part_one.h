// Scene one: the opening. A tall night picture pans up from the mountains to the moon under
// flickering titles; twenty glowing fairies are born in a flash and fly at the viewer.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/demo_part.h"
#include "core/track.h"
#include "engine/scene.h"
#include "gfx/image.h"

class PartOne : public DemoPart {
public:
    static constexpr int kFairyCount = 20;

    // One fairy's free flight; advances only on frames drawn while the fairies are on.
    struct Fairy {
        Vec3 position;
        Vec3 velocity;
        double wingPhase;  // 256 units to a wing beat
    };

    // The objects of one fairy's scene that Draw moves (none when the resource lacks them).
    struct FairyRig {
        SceneObject* root = nullptr;       // "fairy01"
        SceneObject* leftWing = nullptr;
        SceneObject* rightWing = nullptr;
    };

    void Setup() override;
    void Draw(int32_t t) override;

    // Copies 300 picture rows from `row` on into the picture area (target rows 42 ... 341).
    void CopyBackground(int32_t row);

    TrackList tracks;
    std::vector<uint32_t> background;   // 512 x 1280
    std::vector<uint32_t> bodyTexture;  // 256 x 256
    std::vector<uint32_t> wingTexture;  // 256 x 256
    Image groupTitle;
    Image presents;
    Image demoTitle;
    Image birthGlow;
    std::array<std::unique_ptr<Scene>, kFairyCount> fairyScenes;
    std::array<FairyRig, kFairyCount> rigs;
    std::array<Fairy, kFairyCount> fairies{};
};
