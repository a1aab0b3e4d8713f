// Writes every scene resource of the show and lists it for the resource script.
#include "tools/assetgen/meshes/meshes.h"

#include <cstdio>
#include <filesystem>

#include "tools/assetgen/meshes/mesh_scenes.h"

// Holds the table of scene resources and turns each entry into a file: its build function makes
// the objects, WriteSceneResource turns them into bytes, and those go below the output folder.
// Table order sets both the writing order and the order of the script lines.
const std::vector<MeshResource>& MeshResources() {
    // Built on the first call and kept, so the returned reference stays valid between calls.
    static const std::vector<MeshResource> kResources = {
        {"PART1", 201, "part1/201.scene", BuildFairy},
        {"PART2", 209, "part2/209.scene", BuildPaddle},
        {"PART4", 219, "part4/219.scene", BuildSkylineWalker},
        {"PART5", 228, "part5/228.scene", BuildSwimmer},
        {"PART6", 232, "part6/232.scene", BuildStar},
        {"PART7", 238, "part7/238.scene", BuildSphere},
        {"PART7", 239, "part7/239.scene", BuildArm},
        {"PART8", 246, "part8/246.scene", BuildHopper},
    };
    return kResources;
}

void WriteMeshes(const std::string& outDir, std::vector<GeneratedResource>* script) {
    namespace fs = std::filesystem;
    for (const MeshResource& r : MeshResources()) {
        const std::vector<unsigned char> bytes = WriteSceneResource(r.build());
        const fs::path path = fs::path(outDir) / r.file;
        // fopen does not create folders, so part1 must exist before part1/201.scene is opened.
        fs::create_directories(path.parent_path());
        if (FILE* f = std::fopen(path.string().c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        } else {
            std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
        }
        // A null script skips the listing. The path stays relative to outDir, and both sizes are 0
        // because only pictures use them.
        if (script) script->push_back(GeneratedResource{r.type, r.id, r.file, 0, 0});
    }
}
