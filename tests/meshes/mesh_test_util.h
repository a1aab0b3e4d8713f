// Loading the generated meshes the way the scenes do, and measuring them.
#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "engine/scene_writer.h"
#include "tools/assetgen/meshes/mesh_scenes.h"

// The scene resource `id` built, written and loaded into a new scene with these settings.
inline std::unique_ptr<Scene> LoadGenerated(int id, int32_t mode, int32_t cull, int32_t level) {
    for (const MeshResource& r : MeshResources())
        if (r.id == id) {
            const std::vector<unsigned char> bytes = WriteSceneResource(r.build());
            auto scene = std::make_unique<Scene>();
            scene->LoadSceneBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), mode, cull, level);
            return scene;
        }
    return nullptr;
}

inline const MeshResource* FindMeshResource(int id) {
    for (const MeshResource& r : MeshResources())
        if (r.id == id) return &r;
    return nullptr;
}

// Extent of an object's vertices (rest pose) along the three axes.
struct Extent {
    Vec3 lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
    void Take(Vec3 p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
};

inline Extent RestExtent(const SceneObject& o) {
    Extent e;
    for (const Vertex& v : o.vertices) e.Take(v.base);
    return e;
}

inline Extent PosedExtent(const SceneObject& o) {
    Extent e;
    for (const Vertex& v : o.vertices) e.Take(v.pos);
    return e;
}
