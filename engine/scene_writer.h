// Writes scene resources in the engine's binary format (the loader's inverse): object records
// with quoted names, every byte the format leaves unwritten filled with 0xCD.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene.h"

struct FaceDesc {
    int32_t v[3];                 // vertex indices into the object's vertices
    int32_t t[3] = {0, 0, 0};     // texture-vertex indices (written only when the object has any)
    uint8_t edges[3] = {0, 0, 0}; // wireframe edge flags
};

struct MeshObjectDesc {
    std::string name;        // stored between double quotes
    std::string parentName;  // stored between double quotes; empty for a root
    Vec3 pivot{0, 0, 0};     // rest pivot
    std::vector<Vec3> vertices;
    std::vector<FaceDesc> faces;
    std::vector<TexVertex> texVertices;
};

// The bytes of one scene resource holding the objects in order.
std::vector<unsigned char> WriteSceneResource(const std::vector<MeshObjectDesc>& objects);

// Byte layout of a scene resource, shared with the loader. All integers and doubles are
// little-endian; the exporter left every byte it did not write as 0xCD.
namespace scene_format {

constexpr unsigned char kFiller = 0xCD;

// Object record: pivot Vertex, quoted name, quoted parent name, three counts, then the arrays.
constexpr size_t kPivotOffset = 0;
constexpr size_t kNameOffset = 136;
constexpr size_t kParentNameOffset = 648;
constexpr size_t kNameBytes = 512;
constexpr size_t kCountsOffset = 1160;  // vertex, face, texture-vertex count
constexpr size_t kObjectHeaderBytes = 1172;

// Vertex record: 17 doubles; only the base triple (doubles 6 to 8) is stored.
constexpr size_t kVertexBytes = 136;
constexpr size_t kVertexBaseOffset = 48;

// Face record: only the indices and edge flags are stored; the rest is scratch.
constexpr size_t kFaceBytes = 208;
constexpr size_t kFaceVertexIndexOffset = 0;
constexpr size_t kFaceTexIndexOffset = 12;
constexpr size_t kFaceEdgesOffset = 24;

// TexVertex record: 8 reserved bytes, then u and v.
constexpr size_t kTexVertexBytes = 24;
constexpr size_t kTexVertexUOffset = 8;

}  // namespace scene_format
