// Scene and object construction: the object table, children, lookups, render settings and the
// merged work arrays.
#include "engine/scene.h"

#include <cstring>

#include "gfx/framebuffer.h"

namespace {

bool IsDepthBuffered(int32_t mode) { return mode == DepthEnvMapped || mode == DepthTextured; }

int32_t NonNegative(int32_t n) { return n < 0 ? 0 : n; }

// True when `node` is `root` or lies in root's subtree.
bool InSubtree(const SceneObject* root, const SceneObject* node) {
    if (root == node) return true;
    for (const SceneObject* c : root->children)
        if (InSubtree(c, node)) return true;
    return false;
}

}  // namespace

// ---- SceneObject ----------------------------------------------------------------------------

SceneObject* SceneObject::SceneObjectFromCode(const char* name, int32_t vertexCount, int32_t faceCount,
                                              int32_t texVertexCount, int32_t childCapacity) {
    SceneObject* o = new SceneObject();
    if (name) {
        std::strncpy(o->name, name, sizeof o->name - 1);
        o->name[sizeof o->name - 1] = 0;
    }
    o->vertexCount = NonNegative(vertexCount);
    o->faceCount = NonNegative(faceCount);
    o->texVertexCount = NonNegative(texVertexCount);
    o->childCapacity = NonNegative(childCapacity);
    o->vertices.resize(o->vertexCount);
    o->faces.resize(o->faceCount);
    o->texVertices.resize(o->texVertexCount);
    return o;
}

SceneObject::~SceneObject() = default;

void SceneObject::AttachChild(SceneObject* child) {
    if (!child || childCount >= childCapacity) return;
    // A cycle would send the recursive motion operations round forever.
    if (InSubtree(child, this)) return;
    child->hasParent = true;
    children.push_back(child);
    ++childCount;
    std::memcpy(child->parentName, name, sizeof name);
}

void SceneObject::SetRender(int32_t mode, int32_t cull, int32_t level) {
    renderMode = mode;
    cullMode = cull;
    renderLevel = level;
}

void SceneObject::SetRenderMode(int32_t mode) {
    renderMode = mode;
    if (IsDepthBuffered(mode) && scene) scene->usesDepthBuffer = true;
}

// ---- Scene ----------------------------------------------------------------------------------

Scene::Scene() {
    const int64_t cells = int64_t(FramebufferWidth) * int64_t(FramebufferHeight);
    depthBuffer.resize(cells > 0 ? size_t(cells) : 0);
    objects.reserve(kObjectCapacity);
}

Scene::~Scene() {
    for (SceneObject* o : objects) delete o;
}

void Scene::AddObject(SceneObject* object) {
    if (!object) return;
    if (objectCount >= objectCapacity) {
        delete object;
        return;
    }
    objects.push_back(object);
    ++objectCount;
    object->scene = this;
    if (IsDepthBuffered(object->renderMode)) usesDepthBuffer = true;
}

SceneObject* Scene::FindObject(const char* name) const {
    if (!name) return nullptr;
    char quoted[sizeof SceneObject::name + 2];
    const size_t n = std::strlen(name);
    const bool quotable = n + 3 <= sizeof quoted;
    if (quotable) {
        quoted[0] = '"';
        std::memcpy(quoted + 1, name, n);
        quoted[n + 1] = '"';
        quoted[n + 2] = 0;
    }
    for (SceneObject* o : objects) {
        if (quotable && std::strcmp(o->name, quoted) == 0) return o;
        if (std::strcmp(o->name, name) == 0) return o;
    }
    return nullptr;
}

void Scene::PrepareScene() {
    totalVertices = 0;
    totalFaces = 0;
    totalTexVertices = 0;
    for (const SceneObject* o : objects) {
        totalVertices += o->vertexCount;
        totalFaces += o->faceCount;
        totalTexVertices += o->texVertexCount;
    }
    mergedFaces.assign(totalFaces, Face{});
    mergedVertices.assign(totalVertices, Vertex{});
    mergedTexVertices.assign(totalTexVertices, TexVertex{});
}
