// Where the music is found: the current folder, then the program's folder, then share/harvela
// under the program's prefix; only regular files count.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/data_file.h"

namespace {
namespace fs = std::filesystem;

class DataFile : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/harvela-data-file-XXXXXX";
        root_ = mkdtemp(tmpl);
        fs::create_directories(root_ / "prefix/bin");
        fs::create_directories(root_ / "prefix/share/harvela");
        fs::create_directories(root_ / "elsewhere");
        old_ = fs::current_path();
        fs::current_path(root_ / "elsewhere");
    }
    void TearDown() override {
        fs::current_path(old_);
        fs::remove_all(root_);
    }
    static void Touch(const fs::path& p) { std::ofstream(p) << "music"; }
    std::string Bin() const { return (root_ / "prefix/bin").string(); }
    fs::path root_, old_;
};

TEST_F(DataFile, LooksHereThenBesideTheProgramThenInItsDataFolder) {
    const std::string share = (root_ / "prefix/share/harvela/Harvela.ogg").string();
    const std::string beside = Bin() + "/Harvela.ogg";
    EXPECT_EQ(FindDataFile("Harvela.ogg", Bin()), "");
    Touch(share);
    EXPECT_EQ(FindDataFile("Harvela.ogg", Bin()), share);
    Touch(beside);
    EXPECT_EQ(FindDataFile("Harvela.ogg", Bin()), beside);
    Touch("Harvela.ogg");
    EXPECT_EQ(FindDataFile("Harvela.ogg", Bin()), "Harvela.ogg");
    // Without a program folder only the current folder counts.
    fs::remove("Harvela.ogg");
    EXPECT_EQ(FindDataFile("Harvela.ogg", ""), "");
}

TEST_F(DataFile, AFolderOfThatNameIsPassedOver) {
    fs::create_directory("Harvela.ogg");
    fs::create_directory(Bin() + "/Harvela.ogg");
    const std::string share = (root_ / "prefix/share/harvela/Harvela.ogg").string();
    Touch(share);
    EXPECT_EQ(FindDataFile("Harvela.ogg", Bin()), share);
}

TEST_F(DataFile, CandidatesAndTheirDescriptionInOrder) {
    const auto c = DataFileCandidates("Harvela.ogg", "/opt/h/bin");
    ASSERT_GE(c.size(), 3u);
    EXPECT_EQ(c[0], "Harvela.ogg");
    EXPECT_EQ(c[1], "/opt/h/bin/Harvela.ogg");
    EXPECT_EQ(c[2], "/opt/h/share/harvela/Harvela.ogg");
    EXPECT_EQ(DataFileCandidates("Harvela.ogg", "/bin")[2], "/share/harvela/Harvela.ogg");
    EXPECT_EQ(DataFileCandidates("Harvela.ogg", "").size(), 1u);
    EXPECT_EQ(DataFilePlaces("").rfind("the current folder", 0), 0u);
    EXPECT_NE(DataFilePlaces("/opt/h/bin").find("/opt/h/bin, /opt/h/share/harvela"), std::string::npos);
}

// Linux asks the kernel for the program's own file; the web build runs inside node or a page
// and has no such file (its music comes from the page), so there only argv[0] counts.
#ifdef __linux__
TEST(ProgramFolder, IsTheRunningProgramsOwnWhateverArgv0Says) {
    const fs::path self = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(ProgramFolder("some-name"), self.parent_path().string());
    EXPECT_EQ(ProgramFolder(nullptr), self.parent_path().string());
}
#elif defined(__EMSCRIPTEN__)
TEST(ProgramFolder, IsTheFolderArgv0Names) {
    EXPECT_EQ(ProgramFolder("/opt/harvela/bin/harvela"), "/opt/harvela/bin");
    EXPECT_EQ(ProgramFolder("some-name"), "");
    EXPECT_EQ(ProgramFolder(nullptr), "");
}
#endif
}  // namespace
