// The face render modes, blend settings and the corner record the fill routines take.
#pragma once
#include <cstdint>

// How a face is filled (a face's renderMode). Pairs draw alike: 768/1280, 1536/1792, 2048/2304;
// the second of each takes u, v from the corner's vertex normal instead of texture vertices.
enum RenderMode : int32_t {
    Wireframe = 80,
    Flat = 256,
    Gouraud = 512,
    Textured = 768,
    PerspectiveTextured = 1024,
    EnvMapped = 1280,
    LitTextured = 1536,
    LitEnvMapped = 1792,
    DepthEnvMapped = 2048,
    DepthTextured = 2304,
};

// How the computed colour meets the pixel (a face's renderLevel).
enum RenderLevel : int32_t {
    Replace = 256,     // overwrite
    Add = 512,         // saturating per-byte add; every value without a meaning of its own adds
    ReplaceWide = 768, // Textured/EnvMapped: overwrite from a 1024 x 256 texture; elsewhere Add
};

// Back-face culling (a face's cullMode): with kCullBackFaces a face is dropped when it appears
// clockwise; with any other value, such as kDrawBothSides, it is drawn either way round.
constexpr int32_t kCullBackFaces = 512;
constexpr int32_t kDrawBothSides = 256;

// One projected corner as the fill routines see it.
struct ScreenVertex {
    double screenX;  // pixels
    double screenY;
    double u;        // texels (affine modes)
    double v;
    double uq;       // u * q, v * q, q = 1 / distance (perspective mode)
    double vq;
    double q;        // 1 / distance, or the distance itself in the depth-buffered modes
    double shade;    // 0 ... 255 (Gouraud)
};
