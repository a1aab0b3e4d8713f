// One scene of the show: constructed, set up once, drawn every frame it is on, destroyed.
#pragma once
#include <cstdint>
#include <memory>

class DemoPart {
public:
    virtual ~DemoPart() = default;
    // Loads the scene's resources, builds its 3D scenes, draws its random layout, fills its tracks.
    virtual void Setup() = 0;
    // Renders one frame for music time t (ms) into the Framebuffer.
    virtual void Draw(int32_t t) = 0;
};

// Constructs one scene (before its Setup).
using PartFactory = std::unique_ptr<DemoPart> (*)();
