// The whole show's fingerprint: every frame at 60 frames per second, from music time 0 to the
// frame that ends the show, hashed by the capture tool's --hashes (the run the other whole-show
// checks share, show_at_60fps.h) and compared line by line with the pinned list in
// show_fingerprint.gz. A change not meant to alter the picture leaves
// every line as it was; after a deliberate change, scripts/pin-fingerprint.sh pins it again.
//
// On a difference it reports how many frames changed and where, and writes the first and the
// most changed frame as PNGs into the build folder, as they are now and as pinned, with the
// number of pixels that changed and by how much. The pinned pictures come from the capture
// tool of the last passing run, which this test keeps in the build folder for that purpose.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "parts/parts.h"
#include "tests/common/split.h"
#include "tests/show/fingerprint_report.h"
#include "tests/show/show_at_60fps.h"
#include "tools/capture/capture.h"
#include "tools/capture/png_file.h"

namespace {
namespace fs = std::filesystem;

// How many of the changed frames are drawn again and compared pixel by pixel.
constexpr size_t kFramesCompared = 240;

std::string Bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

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

    const ShowRun& run = ShowAt60Fps();
    ASSERT_EQ(run.code, 0) << run.messages;
    const std::string& out = run.hashesFile;
    const std::vector<std::string>& now = run.hashes;
    std::string messages;

    // The capture tool that draws the pinned frames: this build's, kept while it matches them.
    const fs::path reference = fs::path(HARVELA_TEST_OUTPUT) / "fingerprint-reference";
    const bool referenceMatches = fs::exists(reference / "harvela-capture") &&
                                  Bytes((reference / "pinned.gz").string()) == Bytes(HARVELA_FINGERPRINT);

    std::vector<int64_t> changed;
    const size_t common = std::min(now.size(), pinned.size());
    for (size_t i = 0; i < common; ++i)
        if (now[i] != pinned[i]) changed.push_back(static_cast<int64_t>(i));
    if (changed.empty() && now.size() == pinned.size()) {
        fs::create_directories(reference);
        fs::copy_file(HARVELA_CAPTURE_PROGRAM, reference / "harvela-capture", fs::copy_options::overwrite_existing);
        fs::copy_file(HARVELA_FINGERPRINT, reference / "pinned.gz", fs::copy_options::overwrite_existing);
    }
    if (!changed.empty()) {
        auto msOf = [&](int64_t frame) {
            const std::string& line = now[static_cast<size_t>(frame)];
            return line.substr(line.find(' ') + 1, line.rfind(' ') - line.find(' ') - 1);
        };
        const fs::path dir = fs::path(HARVELA_TEST_OUTPUT) / "fingerprint-changes";
        fs::remove_all(dir);
        fs::create_directories(dir);
        auto png = [&](const char* which, int64_t frame) {
            return (dir / (std::string(which) + "-frame-" + std::to_string(frame) + ".png")).string();
        };
        // The first changed frame and a spread of the others, drawn now and, when the tool of
        // the pinned frames is at hand, as pinned.
        const std::vector<int64_t> compared = SpreadOf(changed, kFramesCompared);
        std::vector<std::string> nowArgs = {"--fps", "60"};
        std::string pinnedCommand = "\"" + (reference / "harvela-capture").string() + "\" --fps 60";
        for (int64_t f : compared) {
            nowArgs.insert(nowArgs.end(), {"--at", msOf(f), "--out", png("now", f)});
            pinnedCommand += " --at " + msOf(f) + " --out \"" + png("pinned", f) + "\"";
        }
        std::string report = std::to_string(changed.size()) + " of " + std::to_string(common) +
                             " frames differ, in " + std::to_string(CountRanges(changed)) +
                             " range(s): " + FrameRanges(changed) + ".\n";
        const bool drawn = Capture(nowArgs, &messages) == 0;
        const bool pinnedDrawn = referenceMatches && std::system((pinnedCommand + " 2>/dev/null").c_str()) == 0;
        auto describe = [&](const char* what, int64_t frame) {
            std::string line = std::string(what) + FrameOf(now[static_cast<size_t>(frame)]);
            int32_t w = 0, h = 0;
            std::vector<uint32_t> a, b;
            if (pinnedDrawn && ReadPng(png("now", frame), &w, &h, &a) && ReadPng(png("pinned", frame), &w, &h, &b)) {
                const PixelChange c = ComparePictures(a, b);
                line += ": " + std::to_string(c.pixels) + " pixels changed, by at most " + std::to_string(c.largest) +
                        " levels; pinned " + png("pinned", frame) + ",";
            }
            return line + " now " + png("now", frame) + "\n";
        };
        int64_t most = changed.front();
        if (pinnedDrawn) {
            PixelChange best;
            for (int64_t f : compared) {
                int32_t w = 0, h = 0;
                std::vector<uint32_t> a, b;
                if (!ReadPng(png("now", f), &w, &h, &a) || !ReadPng(png("pinned", f), &w, &h, &b)) continue;
                const PixelChange c = ComparePictures(a, b);
                if (c.pixels > best.pixels || (c.pixels == best.pixels && c.largest > best.largest)) {
                    best = c;
                    most = f;
                }
            }
        }
        // Only the pictures the report names stay.
        for (int64_t f : compared)
            if (f != changed.front() && f != most) {
                fs::remove(png("now", f));
                fs::remove(png("pinned", f));
            }
        if (!drawn) report += "The changed frames could not be drawn: " + messages;
        report += describe("The first is ", changed.front());
        if (pinnedDrawn)
            report += describe(("The most changed (of " + std::to_string(compared.size()) + " compared) is ").c_str(),
                               most);
        else
            report += "The pinned pictures are not at hand: a passing run of this test keeps the capture tool "
                      "that draws them in " + reference.string() + ".\n";
        ADD_FAILURE() << report << "All hashes of this run: " << out
                      << "\nIf the change is meant, pin again: bash scripts/pin-fingerprint.sh";
    }
    EXPECT_EQ(now.size(), pinned.size())
        << "the show ends at another frame: "
        << (now.size() < pinned.size() ? "pinned still has " + FrameOf(pinned[now.size()])
                                       : "this run goes on to " + FrameOf(now.back()));
}

}  // namespace
