// The 3D engine's scene model: named triangle meshes with pivots and children, their per-frame
// pose, and the rendering of a whole scene into the current drawing target.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/raster/render_modes.h"
#include "engine/vec3.h"

// A mesh corner; also a single point (pivots, face normals). 17 doubles, resource layout.
struct Vertex {
    double shade;    // lighting 0 ... 255 (Gouraud), per drawn corner
    double u, v;     // texture coordinates in texels, per drawn corner
    double uq, vq;   // u * q, v * q (texture modes)
    double q;        // 1 / (z + cameraDistance), or z + cameraDistance in the depth-buffered modes
    Vec3 base;       // rest position (the only part a scene resource stores)
    Vec3 pos;        // current position; world position in the merged copy
    double screenX;  // projected position in pixels
    double screenY;
    Vec3 normal;     // sum of the normals of the faces that use the vertex
};

// One triangle.
struct Face {
    int32_t vertexIndex[3];    // into the object's vertices (merged: into mergedVertices)
    int32_t texIndex[3];       // into the object's texVertices (merged: into mergedTexVertices)
    uint8_t edges[3];          // wireframe edge flags: A-B, B-C, C-A
    Vertex normalRecord;       // face normal in its base triple (scratch)
    double depth;              // sort key from the last rotation of the object
    uint8_t culled;            // back face in cull mode 512
    int32_t renderMode;        // copied from the object each frame
    int32_t cullMode;
    int32_t renderLevel;
    const uint32_t* colorRamp; // 256 colours, not owned
    const uint32_t* texture;   // 256 x 256 (or 1024 x 256) texels, not owned
};

struct TexVertex {
    double u;  // texels, 0 ... 256 in the resources
    double v;  // texels, -256 ... 0 in the resources
};

struct Scene;

// Test seam: when a scene's drawFaceHook is set, RenderScene hands each triangle to it instead
// of DrawFace, with the same arguments.
using DrawFaceHook = void (*)(Scene& scene, const Vertex& a, const Vertex& b, const Vertex& c,
                              const Vertex& faceNormal, int32_t faceIndex);

class SceneObject {
public:
    // A mesh built in code; the caller fills vertex base triples, face indices and tex vertices.
    static SceneObject* SceneObjectFromCode(const char* name, int32_t vertexCount, int32_t faceCount,
                                            int32_t texVertexCount, int32_t childCapacity);
    ~SceneObject();

    // Refused when the list is full, and when the link would make the hierarchy a cycle.
    void AttachChild(SceneObject* child);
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

    std::vector<SceneObject*> children;  // not owned; at most childCapacity
    int32_t childCapacity = 0;
    int32_t childCount = 0;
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
    int32_t vertexCount = 0;
    int32_t faceCount = 0;
    int32_t texVertexCount = 0;
    std::vector<Vertex> vertices;
    std::vector<Face> faces;
    std::vector<TexVertex> texVertices;
};

struct Scene {
    static constexpr int32_t kObjectCapacity = 10000;

    Scene();   // CreateScene: empty, depth buffer sized for the current drawing target
    ~Scene();  // DestroyScene: frees objects, merged arrays and depth buffer (not textures)
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // ---- building ----
    // Appends every object of the scene resource (type, id) with these settings, then links parents.
    void LoadSceneResource(const char* typeName, int id, int32_t renderMode, int32_t cullMode, int32_t renderLevel);
    // Loads from bytes in memory (LoadSceneResource's reader); malformed input loads what is sound.
    void LoadSceneBytes(const unsigned char* data, uint32_t size, int32_t renderMode, int32_t cullMode,
                        int32_t renderLevel);
    void AddObject(SceneObject* object);  // takes ownership; refused (and deleted) when full
    SceneObject* FindObject(const char* name) const;
    void PrepareScene();

    // ---- per frame ----
    void BeginFrame();
    void RotateScene(double ax, double ay, double az);
    void RenderScene(int32_t dx, int32_t dy);
    // Draws one (clipped) face in its render mode; called by RenderScene only.
    void DrawFace(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& faceNormal, int32_t faceIndex);

    std::vector<uint32_t> depthBuffer;  // one cell per pixel of the target at creation; -1 = far
    double nearDistance = 1.0;
    int32_t objectCount = 0;
    int32_t objectCapacity = kObjectCapacity;
    std::vector<SceneObject*> objects;  // owned
    Vec3 light{0, 0, 0};                // light direction, normalised in place when lit faces draw
    int32_t totalVertices = 0;
    int32_t totalFaces = 0;
    int32_t totalTexVertices = 0;
    std::vector<Vertex> mergedVertices;
    std::vector<Face> mergedFaces;
    std::vector<TexVertex> mergedTexVertices;
    double cameraDistance = 0.0;
    bool usesDepthBuffer = false;
    DrawFaceHook drawFaceHook = nullptr;  // tests only; nullptr draws through DrawFace
};

// Sorts faces[first..last] by depth, farthest first (quicksort; its unstable order is the drawing order).
void DepthSort(Face* faces, int32_t first, int32_t last);
