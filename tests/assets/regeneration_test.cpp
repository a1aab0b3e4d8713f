// The committed resources are what the asset generator writes, but for the pictures its ray
// marcher lights: those take 15 to 40 s each on one core, nearly all of its time, and the whole
// regeneration, them included, is regeneration_whole_test.cpp (scripts/tests.d/15-regeneration.sh).
// Here every other picture, the palettes, the meshes and the icons are made again into a fresh
// folder and must match their committed copies byte for byte, and the resource script lists
// them as the committed one does.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/assets/regeneration.h"

namespace {

// The pictures painted over the ray marcher's terrain (tools/assetgen/terrain.h), each of them
// seconds where the others take a fraction of one. A new one belongs here too.
const std::set<int> kRayMarched = {202, 215, 221, 233, 235, 236, 240};

TEST(AssetRegeneration, EveryFileButTheRayMarchedPicturesIsTheCommittedOne) {
    // The committed script without the ray-marched pictures, and the other pictures' ids.
    std::vector<std::string> script;
    std::string only;
    for (const std::string& line : assettest::Lines(std::string(HARVELA_RESOURCES_DIR) + "/harvela.rc")) {
        std::istringstream fields(line);
        std::string type, file;
        int id = 0;
        const bool picture = (fields >> type >> id >> file) && file.size() > 4 && file.substr(file.size() - 4) == ".jpg";
        if (picture && kRayMarched.count(id)) continue;
        script.push_back(line);
        if (picture) only += (only.empty() ? "" : ",") + std::to_string(id);
    }
    ASSERT_FALSE(only.empty());

    const assettest::Generated run("--only " + only);
    ASSERT_TRUE(run.Ok()) << run.Command();
    EXPECT_GT(run.ExpectCommitted({"harvela.rc"}), 50);
    EXPECT_EQ(assettest::Lines(run.Folder() / "harvela.rc"), script);
}

}  // namespace
