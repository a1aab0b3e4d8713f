// The picture and palette loaders on arbitrary bytes, through a resource table as the show
// reads them: once with the size a script records, once with none, and as a palette.
#include <cstdint>
#include <cstdlib>

#include "core/resource.h"
#include "gfx/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX) return 0;
    const ResourceEntry entries[] = {
        {"PART1", 1, data, data + size, 256, 256},
        {"PART1", 2, data, data + size, 0, 0},
        {"PART1", 3, data, data + size, 0, 0},
    };
    SetResourceTable(entries, 3);
    for (int id : {1, 2}) {
        Image image;
        LoadJpegImage(&image, "PART1", id);
        // Whatever the bytes, the picture holds exactly the pixels its size says.
        if (image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) std::abort();
        if (id == 1 && (image.width != 256 || image.height != 256)) std::abort();
    }
    uint32_t ramp[kColorRampSize + 1];
    ramp[kColorRampSize] = 0xDEADBEEF;
    LoadColorRamp("PART1", 3, ramp);
    if (ramp[kColorRampSize] != 0xDEADBEEF) std::abort();  // never more than the ramp holds
    SetResourceTable(nullptr, 0);
    return 0;
}
