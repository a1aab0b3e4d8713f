#include "tools/assetgen/resource_script.h"

#include <algorithm>
#include <cstdio>

bool WriteResourceScript(const std::string& path, std::vector<GeneratedResource> lines) {
    std::sort(lines.begin(), lines.end(), [](const GeneratedResource& a, const GeneratedResource& b) {
        return a.type != b.type ? a.type < b.type : a.id < b.id;
    });
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fprintf(f, "# The program's resources: TYPE ID FILE [WIDTH HEIGHT]\n");
    std::fprintf(f, "# Pictures record their size; palettes (768 bytes) and scene blobs record none.\n");
    std::fprintf(f, "# Written by tools/assetgen: regenerate, do not edit.\n");
    for (const GeneratedResource& r : lines) {
        if (r.width > 0)
            std::fprintf(f, "%s %d %s %d %d\n", r.type.c_str(), r.id, r.file.c_str(), r.width, r.height);
        else
            std::fprintf(f, "%s %d %s\n", r.type.c_str(), r.id, r.file.c_str());
    }
    return std::fclose(f) == 0;
}
