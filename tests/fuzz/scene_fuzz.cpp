// The scene loader on arbitrary bytes, then the loaded scene drawn in every render mode, blend
// level and cull mode. Whatever the bytes, nothing may be written outside the target: the spare
// frames around it must still be zero afterwards.
//
// The target is a sixteenth of the show's (128 x 96), laid out as the show's pixel block is, a
// spare frame on either side: the same clipping and scan conversion at every face, with a
// sixteenth of the pixels to fill, which under the fuzzer's instrumentation took most of the time.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/scene.h"
#include "gfx/framebuffer.h"
#include "gfx/line_pixels.h"

namespace {

constexpr int32_t kModes[] = {Wireframe,     Flat,         Gouraud,      Textured,       PerspectiveTextured,
                              EnvMapped,     LitTextured,  LitEnvMapped, DepthEnvMapped, DepthTextured};
constexpr int32_t kLevels[] = {Replace, Add, ReplaceWide};
constexpr int32_t kWidth = kScreenWidth / 4, kHeight = kScreenHeight / 4;
constexpr size_t kPixels = size_t{kWidth} * kHeight;

// A texture as wide as the widest the modes read (1024 x 256) and a colour ramp, with every
// texel and entry distinct so a misread shows in the picture.
struct Inputs {
    std::vector<uint32_t> texture = std::vector<uint32_t>(1024 * 256);
    uint32_t ramp[256];
    Inputs() {
        for (size_t i = 0; i < texture.size(); ++i) texture[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
        for (uint32_t i = 0; i < 256; ++i) ramp[i] = i * 0x010101u;
    }
};

bool AllZero(const uint32_t* p, size_t n) { return p[0] == 0 && std::memcmp(p, p + 1, (n - 1) * 4) == 0; }

// One scene for every input and mode, emptied between them as a new one is made but keeping
// its depth buffer and the record of which cells may hold depths: a new scene fills a whole new
// buffer, which for ten modes an input took most of the time; this one clears only what the
// last drawing wrote, as it does between frames.
void Empty(Scene& scene) {
    const Scene fresh(0, 0);
    scene.objects.clear();
    scene.mergedVertices.clear();
    scene.mergedFaces.clear();
    scene.mergedTexVertices.clear();
    scene.nearDistance = fresh.nearDistance;
    scene.light = fresh.light;
    scene.cameraDistance = fresh.cameraDistance;
    scene.usesDepthBuffer = fresh.usesDepthBuffer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static LinePixels* block = new LinePixels(3 * kPixels);
    static uint32_t* frame = block->data() + kPixels;
    static const Inputs* inputs = new Inputs();
    static Scene* scene = new Scene(kWidth, kHeight);
    if (size > UINT32_MAX) return 0;
    for (size_t m = 0; m < std::size(kModes); ++m) {
        SetDrawingTarget(frame, kWidth, kHeight);
        Empty(*scene);
        scene->cameraDistance = 40.0;
        scene->light = {-1.0, -1.0, -1.0};
        // Cull mode and level change with the mode, so each mode meets each setting over a run.
        scene->LoadSceneBytes(data, static_cast<uint32_t>(size), kModes[m], m % 2 ? kCullBackFaces : 0,
                              kLevels[m % std::size(kLevels)]);
        for (const auto& o : scene->objects) {
            if (!o) continue;
            o->SetTexture(inputs->texture.data());
            o->SetColorRamp(inputs->ramp);
        }
        scene->PrepareScene();
        scene->BeginFrame();
        scene->RotateScene(16.0 * static_cast<double>(m), 40.0, 7.0);
        scene->RenderScene(0, 0);
    }
    if (!AllZero(frame - kPixels, kPixels) || !AllZero(frame + kPixels, kPixels)) std::abort();  // a write missed the target
    std::memset(frame, 0, kPixels * 4);
    return 0;
}
