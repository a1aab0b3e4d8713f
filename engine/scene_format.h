// The byte layout of a scene resource, which the loader reads and the writer writes. All
// integers and doubles are little-endian; the exporter left every byte it did not write as 0xCD.
#pragma once
#include <cstddef>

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
