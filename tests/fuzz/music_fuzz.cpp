// The music opener and its decoder on arbitrary bytes: open, read to the end as an audio
// callback would, close. A refusal must come with a reason.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/music_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MusicStream stream;
    std::string why;
    if (!stream.OpenBytes(data, size, "Harvela.ogg", &why)) {
        if (why.empty()) std::abort();
        return 0;
    }
    int16_t buffer[1024 * 8];
    const int64_t frames = static_cast<int64_t>(sizeof buffer / sizeof buffer[0]) / stream.Channels();
    int64_t total = 0;
    while (!stream.Ended()) {
        const int64_t n = stream.Read(buffer, frames);
        if (n < 0 || n > frames) std::abort();
        total += n;
        if (n == 0) std::this_thread::yield();
    }
    if (total != stream.Decoded() || total > stream.CapFrames()) std::abort();
    return 0;
}
