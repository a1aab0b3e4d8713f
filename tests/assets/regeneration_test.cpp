// The committed resources are what the asset generator writes, but for the pictures its ray
// marcher lights: those take 15 to 40 s each on one core, nearly all of its time, and the whole
// regeneration, them included, is regeneration_whole_test.cpp (scripts/tests.d/15-regeneration.sh).
// Here the generator leaves out every picture whose painter asks for a ray and says which, so a
// new one needs no list kept here; every other picture, the palettes, the meshes and the icons
// are made again into a fresh folder and must match their committed copies byte for byte, and
// the resource script lists them as the committed one does.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/assets/regeneration.h"

namespace {

TEST(AssetRegeneration, EveryFileButTheRayMarchedPicturesIsTheCommittedOne) {
    const assettest::Generated run("--without-ray-marched");
    ASSERT_TRUE(run.Ok()) << run.Command();
    std::set<int> rayMarched;
    for (const std::string& line : assettest::Lines(run.Folder() / "ray-marched.txt")) rayMarched.insert(std::stoi(line));

    // The committed script without the pictures left out, each of which it names.
    std::vector<std::string> script;
    std::set<int> named;
    for (const std::string& line : assettest::Lines(std::string(HARVELA_RESOURCES_DIR) + "/harvela.rc")) {
        std::istringstream fields(line);
        std::string type, file;
        int id = 0;
        const bool picture = (fields >> type >> id >> file) && file.size() > 4 && file.substr(file.size() - 4) == ".jpg";
        if (picture && rayMarched.count(id)) {
            named.insert(id);
            continue;
        }
        script.push_back(line);
    }
    EXPECT_EQ(named, rayMarched) << "the generator left out pictures the committed script does not have";
    EXPECT_GT(run.ExpectCommitted({"harvela.rc", "ray-marched.txt"}), 50);
    EXPECT_EQ(assettest::Lines(run.Folder() / "harvela.rc"), script);
}

}  // namespace
