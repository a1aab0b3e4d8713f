// The 3D engine's scene model: named triangle meshes with pivots and children, their per-frame
// pose, and the rendering of a whole scene into the current drawing target.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/mesh.h"
#include "engine/raster/render_modes.h"
#include "gfx/framebuffer.h"
#include "gfx/line_pixels.h"

struct Scene;

// A face's sort key and its index in gathering order: sorting these small pairs instead of
// whole Face records gives the same permutation, since the sort compares depths only.
struct DepthKey {
    double depth;
    int32_t face;
};

// A stand-in for DrawFace that tests give RenderScene (Scene::SetDrawFaceHook), called with the
// same arguments.
using DrawFaceHook = void (*)(Scene& scene, const Vertex& a, const Vertex& b, const Vertex& c,
                              const Vertex& faceNormal, int32_t faceIndex);

class SceneObject {
public:
    // A mesh built in code; the caller fills vertex base triples, face indices and tex vertices.
    static std::unique_ptr<SceneObject> SceneObjectFromCode(const char* name, int32_t vertexCount,
                                                            int32_t faceCount, int32_t texVertexCount,
                                                            int32_t childCapacity);

    // Refused when the list is full, and when the link would make the hierarchy a cycle.
    void AttachChild(SceneObject* child);
    int32_t VertexCount() const { return static_cast<int32_t>(vertices.size()); }
    int32_t FaceCount() const { return static_cast<int32_t>(faces.size()); }
    int32_t TexVertexCount() const { return static_cast<int32_t>(texVertices.size()); }
    int32_t ChildCount() const { return static_cast<int32_t>(children.size()); }
    void SetTexture(const uint32_t* pixels) { texture = pixels; }
    void SetColorRamp(const uint32_t* ramp) { colorRamp = ramp; }
    void SetRender(int32_t mode, int32_t cull, int32_t level);
    void SetRenderMode(int32_t mode);  // 2048/2304 also turn on the scene's depth buffer
    void SetRenderLevel(int32_t level) { renderLevel = level; }

    // ---- motion ----
    void ResetPose();
    // Rotates the object and its subtree about its own current pivot (angles: 1/256 turn).
    void RotateObject(double ax, double ay, double az);
    // The same about the pos triple of an explicit pivot record (subtrees, RotateScene).
    void RotateObject(double ax, double ay, double az, const Vertex& pivotRecord);
    void SetOffset(double x, double y, double z);
    void SetPosition(double x, double y, double z);

    std::vector<SceneObject*> children;  // not owned (the scene owns every object)
    int32_t childCapacity = 0;           // the most children it takes
    Scene* scene = nullptr;
    bool fixedVertices = false;  // rotations move pivot, position and children but not vertices
    Vec3 position{0, 0, 0};      // added at render time and to face depths; rotated about the origin
    Vec3 offset{0, 0, 0};        // added at render time only; never rotated
    const uint32_t* texture = nullptr;
    const uint32_t* colorRamp = nullptr;
    int32_t renderMode = 0;
    int32_t cullMode = 0;
    int32_t renderLevel = 0;
    Vertex pivot{};              // base = rest pivot, pos = current pivot
    bool hasParent = false;
    char name[512] = {};
    char parentName[512] = {};
    std::vector<Vertex> vertices;
    std::vector<Face> faces;
    std::vector<TexVertex> texVertices;
};

// What rendering keeps for a scene from frame to frame, apart from the model: the depth buffer
// with the cells it may hold depths in, and the depth sort's scratch. Only the pipeline
// (BeginFrame, RenderScene) reads and writes it.
struct SceneRenderState {
    // One cell per pixel of the frame the scene draws into; -1 = far. Written only by
    // rendering, so that BeginFrame need clear no more than the cells rendering may have
    // written since.
    LinePixels depthBuffer;
    // Cells [depthDirtyFirst, depthDirtyEnd) may hold depths (empty when first >= end): all of
    // them until the first clear, then the rows of the depth-buffered faces drawn since.
    size_t depthDirtyFirst = 0;
    size_t depthDirtyEnd = 0;
    // One entry per merged face: the depth keys and, for each face in gathering order, its
    // place in the drawing order.
    std::vector<DepthKey> depthKeys;
    std::vector<int32_t> drawSlots;
};

struct Scene {
    static constexpr int32_t kObjectCapacity = 10000;

    // CreateScene: empty, its depth buffer one cell per pixel of a width x height frame.
    explicit Scene(int32_t width = kScreenWidth, int32_t height = kScreenHeight);
    ~Scene();  // DestroyScene: frees objects, merged arrays and depth buffer (not textures)
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // ---- building ----
    // Appends every object of the scene resource (type, id) with these settings, then links parents.
    void LoadSceneResource(const char* typeName, int id, int32_t renderMode, int32_t cullMode, int32_t renderLevel);
    // Loads from bytes in memory (LoadSceneResource's reader); malformed input loads what is sound.
    void LoadSceneBytes(const unsigned char* data, uint32_t size, int32_t renderMode, int32_t cullMode,
                        int32_t renderLevel);
    // Takes the object over and returns it; a full scene refuses it (and it is freed): nullptr.
    SceneObject* AddObject(std::unique_ptr<SceneObject> object);
    SceneObject* FindObject(const char* name) const;
    int32_t ObjectCount() const { return static_cast<int32_t>(objects.size()); }
    void PrepareScene();

    // ---- per frame ----
    void BeginFrame();
    void RotateScene(double ax, double ay, double az);
    void RenderScene(int32_t dx, int32_t dy);

    // The depth buffer, for tests that look into it or draw single faces with it.
    std::span<uint32_t> DepthBuffer() { return render_.depthBuffer; }
    // Test seam: with a hook set, RenderScene hands each triangle to it instead of DrawFace.
    void SetDrawFaceHook(DrawFaceHook hook) { drawFaceHook_ = hook; }

    double nearDistance = 1.0;
    std::vector<std::unique_ptr<SceneObject>> objects;  // at most kObjectCapacity
    Vec3 light{0, 0, 0};                // light direction, normalised in place when lit faces draw
    // Every object's arrays end to end in world space, sized by PrepareScene.
    std::vector<Vertex> mergedVertices;
    std::vector<Face> mergedFaces;
    std::vector<TexVertex> mergedTexVertices;
    double cameraDistance = 0.0;
    bool usesDepthBuffer = false;

private:
    SceneRenderState render_;
    DrawFaceHook drawFaceHook_ = nullptr;  // nullptr draws through DrawFace
};

// Sorts keys[first..last] by depth, farthest first (quicksort; its unstable order is the drawing order).
void DepthSort(DepthKey* keys, int32_t first, int32_t last);
