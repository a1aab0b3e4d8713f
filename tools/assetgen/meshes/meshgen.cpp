// meshgen OUTDIR: writes the show's scene resources below OUTDIR and prints their script lines.
#include <cstdio>
#include <vector>

#include "tools/assetgen/meshes/meshes.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: meshgen OUTDIR\n");
        return 2;
    }
    std::vector<GeneratedResource> script;
    WriteMeshes(argv[1], &script);
    for (const GeneratedResource& r : script) std::printf("%s %d %s\n", r.type.c_str(), r.id, r.file.c_str());
    return 0;
}
