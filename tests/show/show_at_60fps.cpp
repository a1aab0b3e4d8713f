/*
 * Plays the show through the capture command with each scene wrapped, so that every draw leaves a
 * record beside the hashes and messages. The wrappers are built by plain functions and so reach
 * the current run through file-level pointers, which must be set before the command starts. Runs
 * therefore cannot overlap.
 */
#include "tests/show/show_at_60fps.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <utility>

#include "core/clock.h"
#include "gfx/framebuffer.h"
#include "parts/parts.h"
#include "tools/capture/capture.h"

namespace {

ShowRun* recording = nullptr;
uint32_t* showsFrame = nullptr;  // the target when the first scene is set up: the middle of a PixelBlock

// Whether n words from p are all zero: the first is, and every word equals the next.
bool AllZero(const uint32_t* p, size_t n) { return p[0] == 0 && std::memcmp(p, p + 1, (n - 1) * 4) == 0; }

// A scene of the show, each of its draws noted in the run.
class WatchedPart : public DemoPart {
public:
    WatchedPart(int scene, std::unique_ptr<DemoPart> part) : scene_(scene), part_(std::move(part)) {}
    void Setup() override {
        if (!showsFrame) showsFrame = Framebuffer;
        part_->Setup();
    }
    void Draw(int32_t t) override {
        const int32_t musicTime = MusicTime;
        const double frameSeconds = FrameSeconds;
        part_->Draw(t);
        // A stray non-zero word that stays there turns every later draw false as well, so the
        // first false one lies nearest the write.
        const bool spareFramesZero = AllZero(showsFrame - kScreenPixels, kScreenPixels) &&
                                     AllZero(showsFrame + kScreenPixels, kScreenPixels);
        recording->draws.push_back({scene_, musicTime, frameSeconds, Framebuffer == showsFrame, spareFramesZero});
    }

private:
    int scene_;
    std::unique_ptr<DemoPart> part_;
};

// A factory takes no arguments, so the scene number is a template argument: Watched<3> builds
// entry 3 and its draws are noted as scene 3.
template <size_t scene>
std::unique_ptr<DemoPart> Watched() {
    std::unique_ptr<DemoPart> part = ShowParts()[scene]();
    if (!part) return part;
    return std::make_unique<WatchedPart>(scene, std::move(part));
}

template <size_t... scene>
PartFactories WatchedParts(std::index_sequence<scene...>) {
    const PartFactories shown = ShowParts();
    return {(shown[scene] ? &Watched<scene> : nullptr)...};
}

ShowRun Run() {
    ShowRun run;
    recording = &run;
    showsFrame = nullptr;
    run.hashesFile = std::string(HARVELA_TEST_OUTPUT) + "/show_fingerprint.hashes";
    char* text = nullptr;
    size_t size = 0;
    std::FILE* err = open_memstream(&text, &size);
    {
#ifdef HARVELA_TRIG_IN_THE_SHOW
        const TrigRecording trig;
#endif
        run.code = RunCaptureCommand({"--hashes", run.hashesFile, "--fps", "60"},
                                     WatchedParts(std::make_index_sequence<kPartCount>()), err, "");
#ifdef HARVELA_TRIG_IN_THE_SHOW
        run.trig = trig.Arguments();
#endif
    }
    // Closing comes first: open_memstream settles text and size only on a flush or close, and the
    // buffer is then the caller's to free.
    std::fclose(err);
    run.messages.assign(text, size);
    std::free(text);
    std::ifstream f(run.hashesFile);
    for (std::string line; std::getline(f, line);) run.hashes.push_back(line);
    recording = nullptr;
    return run;
}

}  // namespace

const ShowRun& ShowAt60Fps() {
    // A failed run is kept too and never retried, so callers check its code.
    static const ShowRun run = Run();
    return run;
}

FrameLine FrameLineOf(const std::string& line) {
    long long frame = -1;
    int ms = -1;
    // The hash is not looked at: "15180 253000 ..." gives {15180, 253000}, while an empty line
    // converts nothing and gives {-1, -1}.
    if (std::sscanf(line.c_str(), "%lld %d", &frame, &ms) != 2) return {};
    return {frame, ms};
}
