// Rendering the piece again gives exactly the committed file, with every sample finite.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "tools/musicgen/composition.h"
#include "tools/musicgen/encoder.h"
#include "tools/musicgen/renderer.h"

namespace {

// Reads in binary mode so the bytes arrive unaltered; a file that cannot be opened gives an empty
// vector, not an error.
std::vector<char> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Regenerate, RenderingAgainGivesTheCommittedBytes) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test runs going on at the same time from writing to each
    // other's output.
    fs::path dir = fs::temp_directory_path() / ("harvela_music_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string out = (dir / "Harvela.ogg").string();

    musicgen::Song song = musicgen::ComposeHarvela();
    musicgen::Renderer renderer(song);
    musicgen::EncodeStats stats;
    std::string error;
    ASSERT_TRUE(musicgen::EncodePiece(renderer, out, "", stats, error)) << error;
    EXPECT_TRUE(stats.finite);
    EXPECT_EQ(stats.frames, song.lengthSamples);
    EXPECT_LE(stats.peak, musicgen::kCeiling + 1e-6);

    std::vector<char> fresh = ReadAll(out);
    std::vector<char> committed = ReadAll(std::string(HARVELA_SOURCE_DIR) + "/resources/Harvela.ogg");
    // Both files are in memory by now, and removing the directory before the next assertion, which
    // leaves the test on failure, means it is cleaned up either way.
    fs::remove_all(dir);
    // Two empty vectors would compare equal, so an unreadable committed file has to stop the test
    // here.
    ASSERT_FALSE(committed.empty());
    EXPECT_EQ(fresh.size(), committed.size());
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing the contents of both vectors.
    EXPECT_TRUE(fresh == committed) << "resources/Harvela.ogg is out of date: run musicgen";
}

}  // namespace
