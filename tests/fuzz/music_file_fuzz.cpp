// The music as the program opens it: the input written to a file, opened by name on the
// decoder's thread, and its first seconds read as an audio callback would, then closed while
// the decoder may still be at work. A refusal must come with a reason; reads stay in bounds.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/music_stream.h"

namespace {
constexpr int64_t kSeconds = 5;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/harvela-fuzz-music-" + std::to_string(getpid()) + ".ogg";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);

    MusicStream stream;
    std::string why;
    const bool open = stream.Open(path.c_str(), &why);
    // Once opened the decoder holds the file itself: the name goes at once, so none is left.
    std::remove(path.c_str());
    if (!open) {
        if (why.empty() || stream.GetState() != MusicStream::State::Refused) std::abort();
        return 0;
    }
    if (stream.Rate() < MusicStream::kMinRate || stream.Rate() > MusicStream::kMaxRate || stream.Channels() < 1 ||
        stream.Channels() > MusicStream::kMaxChannels)
        std::abort();
    int16_t buffer[1024 * 2];
    const int64_t frames = 1024;
    const int64_t want = kSeconds * stream.Rate();
    int64_t total = 0;
    while (total < want && !stream.Ended()) {
        const int64_t n = stream.Read(buffer, frames);
        if (n < 0 || n > frames) std::abort();
        total += n;
        if (n == 0) std::this_thread::yield();
    }
    if (total > stream.Decoded() || total > stream.CapFrames()) std::abort();
    stream.Close();
    return 0;
}
