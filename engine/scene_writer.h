// Writes scene resources in the engine's binary format (the loader's inverse): object records
// with quoted names, every byte the format leaves unwritten filled with 0xCD.
#pragma once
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
