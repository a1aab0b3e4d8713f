// The show's meshes: every scene resource, built in code and written in the engine's format.
#pragma once
#include <string>
#include <vector>

// One line of the resource script: TYPE ID FILE [WIDTH HEIGHT].
struct GeneratedResource {
    std::string type;  // "PART1" ... "PART8", "ICON"
    int id = 0;
    std::string file;  // relative to the resources folder, e.g. "part2/209.scene"
    int width = 0;     // pictures only
    int height = 0;
};

// Writes every scene resource below outDir (creating sub-folders) and appends their script lines.
void WriteMeshes(const std::string& outDir, std::vector<GeneratedResource>* script);
