// The whole show at 60 frames per second as the web build computes it, one "N MS HASH" line per
// frame into the file named on the command line: the lines harvela-capture --hashes writes.
#include <cstdio>

#include "core/clock.h"
#include "core/random.h"
#include "core/show_loop.h"
#include "gfx/framebuffer.h"
#include "parts/parts.h"
#include "tools/capture/frame_hash.h"

namespace {
class HashingDriver : public HeadlessDriver {
public:
    HashingDriver(std::FILE* out, const uint32_t* frame) : HeadlessDriver(60), out_(out), frame_(frame) {}
    ~HashingDriver() override { Flush(); }
    void Present() override {
        times_[batch_.Size()] = MusicPosition();
        frames_[batch_.Size()] = Frame();
        if (batch_.Add(frame_)) Flush();
        HeadlessDriver::Present();
    }
    void Flush() {
        uint64_t h[FrameHashBatch::kFrames];
        const size_t n = batch_.Size();
        batch_.Hash(h);
        for (size_t i = 0; i < n; ++i)
            std::fprintf(out_, "%lld %d %016llx\n", static_cast<long long>(frames_[i]), times_[i],
                         static_cast<unsigned long long>(h[i]));
    }

private:
    std::FILE* out_;
    const uint32_t* frame_;
    FrameHashBatch batch_{kScreenPixels};
    int32_t times_[FrameHashBatch::kFrames] = {};
    int64_t frames_[FrameHashBatch::kFrames] = {};
};
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: web_show_hashes FILE\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    PixelBlock block;
    MusicTime = 0;
    FrameSeconds = 0.0;
    SeedRandom(0);
    {
        HashingDriver driver(out, block.Frame());
        ShowLoop(driver, ShowParts()).Run();
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
