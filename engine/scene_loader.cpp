// Scene-resource reader. Records are decoded field by field (the in-memory face holds pointers,
// so it cannot be copied whole). A blob is trusted for nothing: loading stops at the first
// object record that does not fit in the bytes, and faces whose corners point outside their
// object's vertices are dropped, so nothing later indexes outside an array.
#include <cstring>
#include <memory>

#include "core/resource.h"
#include "engine/scene.h"
#include "engine/scene_format.h"

namespace {

using namespace scene_format;

int32_t Int32At(const unsigned char* p) {
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                                uint32_t(p[3]) << 24);
}

double DoubleAt(const unsigned char* p) {
    uint64_t u = 0;
    for (int i = 7; i >= 0; --i) u = u << 8 | p[i];
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

Vec3 BaseTripleAt(const unsigned char* record) {
    const unsigned char* b = record + kVertexBaseOffset;
    return {DoubleAt(b), DoubleAt(b + 8), DoubleAt(b + 16)};
}

// A 512-byte name field; a field without a NUL is cut at its last byte.
void ReadName(char* dst, const unsigned char* field) {
    std::memcpy(dst, field, kNameBytes);
    dst[kNameBytes - 1] = 0;
}

// Decodes one object record at p (within `remaining` bytes). Returns nullptr when the record
// is malformed or does not fit; otherwise the object and, in *used, its length in bytes.
std::unique_ptr<SceneObject> ReadObject(const unsigned char* p, uint64_t remaining, uint64_t* used) {
    if (remaining < kObjectHeaderBytes) return nullptr;
    const int32_t v = Int32At(p + kCountsOffset);
    const int32_t f = Int32At(p + kCountsOffset + 4);
    const int32_t t = Int32At(p + kCountsOffset + 8);
    if (v < 0 || f < 0 || t < 0) return nullptr;
    const uint64_t length = kObjectHeaderBytes + uint64_t(v) * kVertexBytes + uint64_t(f) * kFaceBytes +
                            uint64_t(t) * kTexVertexBytes;
    if (length > remaining) return nullptr;

    auto o = std::make_unique<SceneObject>();
    o->childCapacity = 100000;
    o->pivot.base = BaseTripleAt(p + kPivotOffset);
    ReadName(o->name, p + kNameOffset);
    ReadName(o->parentName, p + kParentNameOffset);

    const unsigned char* r = p + kObjectHeaderBytes;
    o->vertices.resize(v);
    for (int32_t k = 0; k < v; ++k, r += kVertexBytes) o->vertices[k].base = BaseTripleAt(r);

    o->faces.reserve(f);
    for (int32_t k = 0; k < f; ++k, r += kFaceBytes) {
        Face face{};
        bool inside = true;
        for (int c = 0; c < 3; ++c) {
            face.vertexIndex[c] = Int32At(r + kFaceVertexIndexOffset + 4 * c);
            face.texIndex[c] = Int32At(r + kFaceTexIndexOffset + 4 * c);  // filler without tex vertices
            face.edges[c] = r[kFaceEdgesOffset + c];
            inside = inside && face.vertexIndex[c] >= 0 && face.vertexIndex[c] < v;
        }
        if (inside) o->faces.push_back(face);
    }

    o->texVertices.resize(t);
    for (int32_t k = 0; k < t; ++k, r += kTexVertexBytes) {
        o->texVertices[k].u = DoubleAt(r + kTexVertexUOffset);
        o->texVertices[k].v = DoubleAt(r + kTexVertexUOffset + 8);
    }
    *used = length;
    return o;
}

}  // namespace

void Scene::LoadSceneBytes(const unsigned char* data, uint32_t size, int32_t renderMode, int32_t cullMode,
                           int32_t renderLevel) {
    if (!data || size < 4) return;
    const int32_t count = Int32At(data);
    const size_t firstNew = objects.size();

    uint64_t at = 4;
    for (int32_t i = 0; i < count; ++i) {
        uint64_t used = 0;
        std::unique_ptr<SceneObject> o = ReadObject(data + at, size - at, &used);
        if (!o) break;
        at += used;
        o->SetRender(renderMode, cullMode, renderLevel);
        AddObject(std::move(o));  // freed when the scene is full
    }

    // Parents may follow their children in the blob, so links are made once all are in.
    for (size_t i = firstNew; i < objects.size(); ++i) {
        SceneObject* o = objects[i].get();
        if (o->parentName[0] == 0) continue;
        SceneObject* parent = FindObject(o->parentName);
        if (parent) parent->AttachChild(o);
    }
}

void Scene::LoadSceneResource(const char* typeName, int id, int32_t renderMode, int32_t cullMode,
                              int32_t renderLevel) {
    const ResourceData r = FindResourceData(typeName, id);
    if (r) LoadSceneBytes(r.bytes, r.size, renderMode, cullMode, renderLevel);
}
