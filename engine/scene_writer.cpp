// Scene-resource writer: the exact byte layout the loader reads, every unwritten byte 0xCD.
#include "engine/scene_writer.h"

#include <cstring>

#include "engine/scene_format.h"

namespace {

using namespace scene_format;

// Turns mesh descriptions into one contiguous byte block in two passes. The first adds up the
// exact size, and the block is allocated full of filler; the second moves a pointer through it and
// writes just the stored fields. The small Put helpers write at the address they get without
// checking bounds, so both passes must use the same record sizes and counts.
void PutInt32(unsigned char* p, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(u >> (8 * i));
}

void PutDouble(unsigned char* p, double d) {
    uint64_t u;
    // Copying the bits into an integer lets the shifts fix the byte order whatever the host's own
    // is.
    std::memcpy(&u, &d, sizeof u);
    for (int i = 0; i < 8; ++i) p[i] = static_cast<unsigned char>(u >> (8 * i));
}

// A name between double quotes, NUL-terminated; an empty name stays empty (first byte 0).
// Names too long for the field are cut so the quotes and the NUL still fit.
void PutQuotedName(unsigned char* p, const std::string& name) {
    if (name.empty()) {
        // The loader takes a first byte of 0 in the parent field as no parent; the other 511 bytes
        // stay filler.
        p[0] = 0;
        return;
    }
    // At most 509 characters: with two quotes and the NUL they fill the 512-byte field exactly.
    const size_t n = name.size() < kNameBytes - 3 ? name.size() : kNameBytes - 3;
    p[0] = '"';
    std::memcpy(p + 1, name.data(), n);
    p[1 + n] = '"';
    p[2 + n] = 0;
}

// Takes the start of a whole vertex record and writes its bytes 48 to 71. The pivot is stored as
// such a record too, so it shares this helper.
void PutBaseTriple(unsigned char* record, const Vec3& v) {
    PutDouble(record + kVertexBaseOffset, v.x);
    PutDouble(record + kVertexBaseOffset + 8, v.y);
    PutDouble(record + kVertexBaseOffset + 16, v.z);
}

}  // namespace

std::vector<unsigned char> WriteSceneResource(const std::vector<MeshObjectDesc>& objects) {
    // Starts with the 4-byte object count. One object with 3 vertices, 1 face and no texture
    // vertices takes 4 + 1172 + 408 + 208 = 1792 bytes.
    size_t total = 4;
    for (const MeshObjectDesc& o : objects)
        total += kObjectHeaderBytes + kVertexBytes * o.vertices.size() + kFaceBytes * o.faces.size() +
                 kTexVertexBytes * o.texVertices.size();

    std::vector<unsigned char> out(total, kFiller);
    unsigned char* p = out.data();
    PutInt32(p, static_cast<int32_t>(objects.size()));
    p += 4;

    for (const MeshObjectDesc& o : objects) {
        PutBaseTriple(p + kPivotOffset, o.pivot);
        PutQuotedName(p + kNameOffset, o.name);
        PutQuotedName(p + kParentNameOffset, o.parentName);
        PutInt32(p + kCountsOffset, static_cast<int32_t>(o.vertices.size()));
        PutInt32(p + kCountsOffset + 4, static_cast<int32_t>(o.faces.size()));
        PutInt32(p + kCountsOffset + 8, static_cast<int32_t>(o.texVertices.size()));
        p += kObjectHeaderBytes;

        for (const Vec3& v : o.vertices) {
            PutBaseTriple(p, v);
            p += kVertexBytes;
        }
        const bool hasTex = !o.texVertices.empty();
        for (const FaceDesc& f : o.faces) {
            // Indices go out as given; the loader drops a face whose vertex index lies outside its
            // object.
            for (int k = 0; k < 3; ++k) PutInt32(p + kFaceVertexIndexOffset + 4 * k, f.v[k]);
            // Without texture vertices these 12 bytes keep the filler, whatever f.t holds.
            if (hasTex)
                for (int k = 0; k < 3; ++k) PutInt32(p + kFaceTexIndexOffset + 4 * k, f.t[k]);
            for (int k = 0; k < 3; ++k) p[kFaceEdgesOffset + k] = f.edges[k];
            // Steps over the whole 208-byte record, though only its first 27 bytes are ever
            // written.
            p += kFaceBytes;
        }
        for (const TexVertex& t : o.texVertices) {
            PutDouble(p + kTexVertexUOffset, t.u);
            PutDouble(p + kTexVertexUOffset + 8, t.v);
            p += kTexVertexBytes;
        }
    }
    return out;
}
