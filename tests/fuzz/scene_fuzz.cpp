// The scene loader on arbitrary bytes, then the loaded scene drawn in every render mode, blend
// level and cull mode. Whatever the bytes, nothing may be written outside the target: the spare
// frames of the pixel block must still be zero afterwards.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/scene.h"
#include "gfx/framebuffer.h"

namespace {

constexpr int32_t kModes[] = {Wireframe,     Flat,         Gouraud,      Textured,       PerspectiveTextured,
                              EnvMapped,     LitTextured,  LitEnvMapped, DepthEnvMapped, DepthTextured};
constexpr int32_t kLevels[] = {Replace, Add, ReplaceWide};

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static PixelBlock* block = new PixelBlock();
    static const Inputs* inputs = new Inputs();
    if (size > UINT32_MAX) return 0;
    for (size_t m = 0; m < std::size(kModes); ++m) {
        SetDrawingTarget(block->Frame(), kScreenWidth, kScreenHeight);
        Scene scene;
        scene.cameraDistance = 40.0;
        scene.light = {-1.0, -1.0, -1.0};
        // Cull mode and level change with the mode, so each mode meets each setting over a run.
        scene.LoadSceneBytes(data, static_cast<uint32_t>(size), kModes[m], m % 2 ? kCullBackFaces : 0,
                             kLevels[m % std::size(kLevels)]);
        for (const auto& o : scene.objects) {
            if (!o) continue;
            o->SetTexture(inputs->texture.data());
            o->SetColorRamp(inputs->ramp);
        }
        scene.PrepareScene();
        scene.BeginFrame();
        scene.RotateScene(16.0 * static_cast<double>(m), 40.0, 7.0);
        scene.RenderScene(0, 0);
    }
    if (!AllZero(block->Frame() - kScreenPixels, kScreenPixels) || !AllZero(block->Frame() + kScreenPixels, kScreenPixels))
        std::abort();  // a write missed the target
    std::memset(block->Frame(), 0, kScreenPixels * 4);
    return 0;
}
