// Small builders shared by the engine tests: meshes in code and a drawing target.
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/scene.h"
#include "engine/scene_writer.h"
#include "gfx/framebuffer.h"

// A 512 x 384 drawing target for the lifetime of a test.
struct ScreenTarget {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(kScreenPixels, 0u);
    ScreenTarget() { SetDrawingTarget(pixels.data(), kScreenWidth, kScreenHeight); }
    ~ScreenTarget() { SetDrawingTarget(nullptr, 0, 0); }
};

// An object built in code from base positions and faces (no texture vertices unless given).
inline std::unique_ptr<SceneObject> MakeMesh(const char* name, const std::vector<Vec3>& verts,
                                             const std::vector<std::array<int32_t, 3>>& faces,
                                             int32_t childCapacity = 10, const std::vector<TexVertex>& tex = {}) {
    auto o = SceneObject::SceneObjectFromCode(name, int32_t(verts.size()), int32_t(faces.size()),
                                              int32_t(tex.size()), childCapacity);
    for (size_t i = 0; i < verts.size(); ++i) o->vertices[i].base = verts[i];
    for (size_t i = 0; i < faces.size(); ++i)
        for (int k = 0; k < 3; ++k) {
            o->faces[i].vertexIndex[k] = faces[i][k];
            o->faces[i].texIndex[k] = faces[i][k];
        }
    for (size_t i = 0; i < tex.size(); ++i) o->texVertices[i] = tex[i];
    return o;
}
