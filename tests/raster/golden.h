// Pictures pinned by hash, one per render mode: the table of the ten modes and the check that
// a drawn canvas is the approved picture. Set HARVELA_RASTER_PICTURES to a folder to write
// every picture checked as a PPM file, for looking at it.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/raster/render_modes.h"
#include "tests/raster/canvas.h"

struct Golden {
    int32_t mode;
    const char* name;
    uint64_t hash;
};

// Every render mode, in the order the tests' hash lists follow, with its approved hash.
inline std::vector<Golden> EveryMode(const std::array<uint64_t, 10>& hashes) {
    const Golden modes[10] = {{Wireframe, "Wireframe", 0},
                              {Flat, "Flat", 0},
                              {Gouraud, "Gouraud", 0},
                              {Textured, "Textured", 0},
                              {PerspectiveTextured, "PerspectiveTextured", 0},
                              {EnvMapped, "EnvMapped", 0},
                              {LitTextured, "LitTextured", 0},
                              {LitEnvMapped, "LitEnvMapped", 0},
                              {DepthEnvMapped, "DepthEnvMapped", 0},
                              {DepthTextured, "DepthTextured", 0}};
    std::vector<Golden> out;
    for (size_t i = 0; i < hashes.size(); ++i) out.push_back({modes[i].mode, modes[i].name, hashes[i]});
    return out;
}

inline std::string GoldenName(const testing::TestParamInfo<Golden>& info) { return info.param.name; }

// The canvas is the approved picture, and nothing was drawn outside it.
inline void ExpectApprovedPicture(const Canvas& canvas, const std::string& file, uint64_t hash) {
    if (const char* dir = std::getenv("HARVELA_RASTER_PICTURES")) canvas.WritePpm(std::string(dir) + "/" + file);
    EXPECT_TRUE(canvas.GuardsIntact());
    EXPECT_EQ(canvas.Hash(), hash) << std::hex << "0x" << canvas.Hash();
}
