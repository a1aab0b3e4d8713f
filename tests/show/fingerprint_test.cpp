// The whole show's fingerprint: every frame at 60 frames per second, from music time 0 to the
// frame that ends the show, hashed by the capture tool's --hashes and compared line by line
// with the pinned list in show_fingerprint.gz. A change not meant to alter the picture leaves
// every line as it was; after a deliberate change, scripts/pin-fingerprint.sh pins it again.
//
// On a difference the first differing frame is written as a PNG into the build folder.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "parts/parts.h"
#include "tests/common/split.h"
#include "tools/capture/capture.h"

namespace {

std::vector<std::string> GzipLines(const std::string& path) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) return {};
    std::string text;
    char buf[1 << 16];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    gzclose(f);
    return SplitAt(text, '\n');
}

std::vector<std::string> FileLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream f(path);
    for (std::string line; std::getline(f, line);) lines.push_back(line);
    return lines;
}

// The capture command in this process with the show's scenes; its messages in *messages.
int Capture(const std::vector<std::string>& args, std::string* messages) {
    char* text = nullptr;
    size_t size = 0;
    std::FILE* err = open_memstream(&text, &size);
    const int code = RunCaptureCommand(args, ShowParts(), err, "");
    std::fclose(err);
    messages->assign(text, size);
    std::free(text);
    return code;
}

// "N MS HASH": the frame number and music time of a line.
std::string FrameOf(const std::string& line) {
    const size_t space = line.find(' ');
    const size_t second = line.find(' ', space + 1);
    if (space == std::string::npos || second == std::string::npos) return "'" + line + "'";
    return "frame " + line.substr(0, space) + " (music time " + line.substr(space + 1, second - space - 1) + " ms)";
}

TEST(ShowFingerprint, EveryFrameAt60FpsIsThePinnedOne) {
    const std::vector<std::string> pinned = GzipLines(HARVELA_FINGERPRINT);
    ASSERT_FALSE(pinned.empty()) << "cannot read " << HARVELA_FINGERPRINT;

    const std::string out = std::string(HARVELA_TEST_OUTPUT) + "/show_fingerprint.hashes";
    std::string messages;
    ASSERT_EQ(Capture({"--hashes", out, "--fps", "60"}, &messages), 0) << messages;
    const std::vector<std::string> now = FileLines(out);

    size_t first = 0, differing = 0;
    const size_t common = std::min(now.size(), pinned.size());
    for (size_t i = common; i-- > 0;)
        if (now[i] != pinned[i]) {
            first = i;
            ++differing;
        }
    if (differing > 0) {
        const std::string& line = now[first];
        const std::string ms = line.substr(line.find(' ') + 1, line.rfind(' ') - line.find(' ') - 1);
        const std::string png = std::string(HARVELA_TEST_OUTPUT) + "/fingerprint_frame_" + ms + ".png";
        const bool written = Capture({"--fps", "60", "--at", ms, "--out", png}, &messages) == 0;
        ADD_FAILURE() << differing << " of " << common << " frames differ; the first is " << FrameOf(line)
                      << ": pinned '" << pinned[first] << "', now '" << line << "'. "
                      << (written ? "Its picture: " + png : "Its picture could not be written: " + messages)
                      << "\nAll hashes of this run: " << out
                      << "\nIf the change is meant, pin again: bash scripts/pin-fingerprint.sh";
    }
    EXPECT_EQ(now.size(), pinned.size())
        << "the show ends at another frame: "
        << (now.size() < pinned.size() ? "pinned still has " + FrameOf(pinned[now.size()])
                                       : "this run goes on to " + FrameOf(now.back()));
}

}  // namespace
