// The objects of every scene resource of the show, in record order, before writing.
#pragma once
#include <vector>

#include "engine/scene_writer.h"

// Texture coordinates: u runs 0 ... 256 left to right, v runs -256 (top row) ... 0 (bottom),
// the convention of every textured mesh of the show.
constexpr double kTexTop = -256.0;
constexpr double kTexBottom = 0.0;

std::vector<MeshObjectDesc> BuildFairy();        // "PART1" 201
std::vector<MeshObjectDesc> BuildPaddle();       // "PART2" 209
std::vector<MeshObjectDesc> BuildSkylineWalker();// "PART4" 219
std::vector<MeshObjectDesc> BuildSwimmer();      // "PART5" 228
std::vector<MeshObjectDesc> BuildStar();         // "PART6" 232
std::vector<MeshObjectDesc> BuildSphere();       // "PART7" 238
std::vector<MeshObjectDesc> BuildArm();          // "PART7" 239
std::vector<MeshObjectDesc> BuildHopper();       // "PART8" 246

// One scene resource: its type, id, file below the resources folder and objects.
struct MeshResource {
    const char* type;
    int id;
    const char* file;
    std::vector<MeshObjectDesc> (*build)();
};
// All of them, in the order they are written and listed.
const std::vector<MeshResource>& MeshResources();
