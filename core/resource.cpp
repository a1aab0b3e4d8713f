/*
 * Looks up resources by a linear scan of the current table, which is the embedded one unless
 * another has been installed. Results point into the table's bytes, so nothing is copied or freed.
 */
#include "core/resource.h"

#include <cstring>

extern const ResourceEntry kEmbeddedResources[];
extern const int kEmbeddedResourceCount;

namespace {
const ResourceEntry* gTable = nullptr;
int gCount = 0;
}  // namespace

void SetResourceTable(const ResourceEntry* entries, int count) {
    gTable = entries;
    gCount = entries ? count : 0;
}

const ResourceEntry* ResourceTable(int* count) {
    if (!gTable) {
        *count = kEmbeddedResourceCount;
        return kEmbeddedResources;
    }
    *count = gCount;
    return gTable;
}

ResourceData FindResourceData(const char* type, int id) {
    int count = 0;
    const ResourceEntry* table = ResourceTable(&count);
    for (int i = 0; i < count; ++i) {
        const ResourceEntry& e = table[i];
        // Entries with a null type are skipped before strcmp could read them. With duplicates the
        // first match wins.
        if (e.type && e.id == id && std::strcmp(e.type, type) == 0) {
            ResourceData d;
            d.bytes = e.begin;
            d.size = static_cast<uint32_t>(e.end - e.begin);
            d.width = e.width;
            d.height = e.height;
            return d;
        }
    }
    return {};
}
