// Scene and object construction: the object table, children, lookups, render settings and the
// merged work arrays.
#include "engine/scene.h"

#include <cstring>

#include "gfx/framebuffer.h"

namespace {

// Builds mesh objects and the scene that owns them. The scene's table holds each object by
// unique_ptr, while child lists and the back pointer to the scene are plain pointers into that
// ownership. The depth-buffer flag is raised from two sides: when an object joins with a
// depth-buffered mode, or when SetRenderMode gives one to an object already in a scene.
// PrepareScene measures the table as it stands, so it must run again after objects are added or
// their arrays change size.
bool IsDepthBuffered(int32_t mode) { return mode == DepthEnvMapped || mode == DepthTextured; }

int32_t NonNegative(int32_t n) { return n < 0 ? 0 : n; }

// True when `node` is `root` or lies in root's subtree.
bool InSubtree(const SceneObject* root, const SceneObject* node) {
    // A node counts as part of its own subtree, so AttachChild also refuses to make an object its
    // own child.
    if (root == node) return true;
    for (const SceneObject* c : root->children)
        if (InSubtree(c, node)) return true;
    return false;
}

}  // namespace

// ---- SceneObject ----------------------------------------------------------------------------

std::unique_ptr<SceneObject> SceneObject::SceneObjectFromCode(const char* name, int32_t vertexCount,
                                                              int32_t faceCount, int32_t texVertexCount,
                                                              int32_t childCapacity) {
    auto o = std::make_unique<SceneObject>();
    if (name) {
        // strncpy writes no NUL when the name fills the space, so the last byte is set by hand; at
        // most 511 characters are kept.
        std::strncpy(o->name, name, sizeof o->name - 1);
        o->name[sizeof o->name - 1] = 0;
    }
    o->childCapacity = NonNegative(childCapacity);
    // A negative count would turn into a huge size_t in resize, so it becomes 0 first.
    o->vertices.resize(NonNegative(vertexCount));
    o->faces.resize(NonNegative(faceCount));
    o->texVertices.resize(NonNegative(texVertexCount));
    return o;
}

void SceneObject::AttachChild(SceneObject* child) {
    if (!child || ChildCount() >= childCapacity) return;
    // A cycle would send the recursive motion operations round forever.
    if (InSubtree(child, this)) return;
    child->hasParent = true;
    children.push_back(child);
    std::memcpy(child->parentName, name, sizeof name);
}

// Leaves the scene's depth flag alone; the loader calls this before AddObject, which then reads
// the mode.
void SceneObject::SetRender(int32_t mode, int32_t cull, int32_t level) {
    renderMode = mode;
    cullMode = cull;
    renderLevel = level;
}

void SceneObject::SetRenderMode(int32_t mode) {
    renderMode = mode;
    // An object outside a scene has no flag to raise yet; AddObject does it on joining. Nothing
    // here lowers the flag again.
    if (IsDepthBuffered(mode) && scene) scene->usesDepthBuffer = true;
}

// ---- Scene ----------------------------------------------------------------------------------

Scene::Scene(int32_t width, int32_t height) {
    const int64_t cells = int64_t(width) * int64_t(height);
    // Both sides are tested because two negative ones multiply to a positive count: -2 x -3 gives
    // 6.
    render_.depthBuffer.resize(width > 0 && height > 0 ? size_t(cells) : 0);
    render_.depthDirtyEnd = render_.depthBuffer.size();  // zero-filled, not yet far
    objects.reserve(kObjectCapacity);
}

Scene::~Scene() = default;

SceneObject* Scene::AddObject(std::unique_ptr<SceneObject> object) {
    if (!object || ObjectCount() >= kObjectCapacity) return nullptr;
    object->scene = this;
    if (IsDepthBuffered(object->renderMode)) usesDepthBuffer = true;
    objects.push_back(std::move(object));
    return objects.back().get();
}

// Loaded names carry their double quotes, so a plain Arm also matches a stored "Arm", and a parent
// name that is already quoted matches as it is. With duplicate names the first in table order
// wins.
SceneObject* Scene::FindObject(const char* name) const {
    if (!name) return nullptr;
    char quoted[sizeof SceneObject::name + 2];
    const size_t n = std::strlen(name);
    // The buffer has 514 bytes, so names up to 511 characters fit with two quotes and the NUL;
    // longer ones are compared only as given.
    const bool quotable = n + 3 <= sizeof quoted;
    if (quotable) {
        quoted[0] = '"';
        std::memcpy(quoted + 1, name, n);
        quoted[n + 1] = '"';
        quoted[n + 2] = 0;
    }
    for (const auto& o : objects) {
        if (quotable && std::strcmp(o->name, quoted) == 0) return o.get();
        if (std::strcmp(o->name, name) == 0) return o.get();
    }
    return nullptr;
}

void Scene::PrepareScene() {
    size_t vertices = 0, faces = 0, texVertices = 0;
    for (const auto& o : objects) {
        vertices += o->vertices.size();
        faces += o->faces.size();
        texVertices += o->texVertices.size();
    }
    // assign discards old contents as well as resizing. Two objects of 8 vertices and 12 faces
    // each give 16 merged vertices and 24 entries in each per-face array.
    mergedFaces.assign(faces, Face{});
    mergedVertices.assign(vertices, Vertex{});
    mergedTexVertices.assign(texVertices, TexVertex{});
    render_.depthKeys.assign(faces, DepthKey{});
    render_.drawSlots.assign(faces, 0);
}
