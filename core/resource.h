// Resources embedded in the program: pictures, palettes and scene blobs, found by type name and id.
#pragma once
#include <cstdint>

// One embedded resource; the bytes are read in place and never released.
struct ResourceEntry {
    const char* type;            // "PART1" ... "PART8", "ICON"
    int id;                      // numeric id within the type
    const unsigned char* begin;  // first byte
    const unsigned char* end;    // one past the last byte
    int width;                   // pictures: the size the script records (0 for other resources)
    int height;
};

// The bytes of one resource, in place.
struct ResourceData {
    const unsigned char* bytes = nullptr;  // nullptr when the resource does not exist
    uint32_t size = 0;
    int width = 0;   // recorded picture size, 0 when not a picture
    int height = 0;
    explicit operator bool() const { return bytes != nullptr; }
};

// Finds the resource of the given type name and id; an empty ResourceData when there is none.
ResourceData FindResourceData(const char* type, int id);

// The table lookups read: the program's embedded table by default. Tests install fixtures;
// passing nullptr restores the embedded table.
void SetResourceTable(const ResourceEntry* entries, int count);
const ResourceEntry* ResourceTable(int* count);
