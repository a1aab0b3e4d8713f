// The records of a mesh, shared by the scene model, the scene-resource format and the
// rasteriser: corners, triangles and texture vertices.
#pragma once
#include <cstdint>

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
