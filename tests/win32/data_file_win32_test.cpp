// Where the Windows programs find the music: beside the program when the current folder has
// none, the program's folder being the module's own whatever the command line says.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>

#include "core/data_file.h"

namespace {
bool IsFile(const std::string& path) {
    const DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(DataFileOnWindows, TheProgramFolderIsTheModulesOwn) {
    const std::string folder = ProgramFolder(nullptr);
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(IsFile(folder + "\\win32_platform_tests.exe")) << folder;
    EXPECT_EQ(ProgramFolder("some-name"), folder);
}

TEST(DataFileOnWindows, FindsAFileBesideTheProgramFromAnotherFolder) {
    const std::string folder = ProgramFolder(nullptr);
    ASSERT_FALSE(folder.empty());
    const std::string name = "harvela-data-file-test.ogg";
    const std::string beside = folder + "\\" + name;
    std::FILE* f = std::fopen(beside.c_str(), "wb");
    ASSERT_NE(f, nullptr) << beside;
    std::fputs("music", f);
    std::fclose(f);
    char old[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryA(MAX_PATH, old), 0u);
    char temp[MAX_PATH];
    ASSERT_GT(GetTempPathA(MAX_PATH, temp), 0u);
    ASSERT_TRUE(SetCurrentDirectoryA(temp));
    const std::string found = FindDataFile(name, folder);
    SetCurrentDirectoryA(old);
    DeleteFileA(beside.c_str());
    EXPECT_EQ(found, folder + "/" + name);
}
}  // namespace
