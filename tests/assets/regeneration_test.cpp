// The committed resources are exactly what the asset generator writes: it runs into a fresh
// folder and every file it writes must match its committed copy byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<char> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AssetRegeneration, GeneratorWritesTheCommittedFiles) {
    const fs::path out = fs::temp_directory_path() / ("harvela-assets-" + std::to_string(::getpid()));
    fs::remove_all(out);
    const std::string command = std::string("\"") + HARVELA_ASSETGEN + "\" \"" + out.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const fs::path committed = HARVELA_RESOURCES_DIR;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) continue;
        const fs::path rel = fs::relative(entry.path(), out);
        ++files;
        ASSERT_TRUE(fs::exists(committed / rel)) << rel << " is generated but not committed";
        EXPECT_TRUE(ReadAll(entry.path()) == ReadAll(committed / rel)) << rel << " differs from the committed file: regenerate";
    }
    // The script names the pictures, palettes and icon at least.
    EXPECT_GT(files, 50);
    fs::remove_all(out);
}

}  // namespace
