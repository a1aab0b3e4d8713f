/*
 * Runs CheckWindowsName over a table of paths and checks both its verdict and the sentence it
 * leaves in the error string. An accepted path needs only the verdict; a refused one must also
 * name its reason and quote the path. The paths are plain strings, so the rules can be tested on
 * any system.
 */
#include <gtest/gtest.h>

#include "tools/capture/windows_names.h"

namespace {

TEST(WindowsNames, DevicesAndRefusedCharactersAreRefusedWithASentence) {
    // Folders are held to the same rules as the last name, as the prn and "dir " rows show. A
    // colon passes after a drive letter but not in C:\a:b.png.
    struct Case {
        const char* path;
        const char* says;  // a piece of the sentence; nullptr: the name is accepted
    } cases[] = {
        {"still.png", nullptr},
        {"C:\\shots\\frame.png", nullptr},
        {"C:/shots/frame.png", nullptr},
        {"..\\up\\.\\x.png", nullptr},
        {"\\\\?\\C:\\long\\x.png", nullptr},
        {"console.png", nullptr},   // a device name only when it is the whole name before the dot
        {"com10.png", nullptr},
        {"LPT0", nullptr},
        {"NUL", "NUL is a device on Windows"},
        {"con", "con is a device on Windows"},
        {"dir/Aux.png", "Aux is a device"},
        {"COM1", "COM1 is a device"},
        {"lpt9.txt", "lpt9 is a device"},
        {"nul .png", "nul is a device"},
        {"CONOUT$", "CONOUT$ is a device"},
        {"shots\\prn\\x.png", "prn is a device"},
        {"\\\\.\\COM1", "names a device"},
        {"out<3>.png", "'<' cannot be part of a file name on Windows"},
        {"a|b.png", "'|'"},
        {"what?.png", "'?'"},
        {"star*.png", "'*'"},
        {"say\"hi\".png", "'\"'"},
        {"C:\\a:b.png", "':'"},
        {"tab\there.png", "a control character"},
        {"ends.", "ending in a dot or a space"},
        {"dir /x.png", "ending in a dot or a space"},
    };
    for (const Case& c : cases) {
        std::string error;
        const bool ok = CheckWindowsName(c.path, &error);
        if (!c.says) {
            EXPECT_TRUE(ok) << c.path << ": " << error;
            continue;
        }
        EXPECT_FALSE(ok) << c.path;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.path << ": " << error;
        // rfind from position 0 can match only at the start, so the sentence must open with the
        // path exactly as it was given.
        EXPECT_EQ(error.rfind(std::string("cannot write '") + c.path + "'", 0), 0u) << error;
    }
}

}  // namespace
