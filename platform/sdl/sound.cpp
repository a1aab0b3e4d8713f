// The music over SDL2's audio and libvorbisfile. A decoder thread fills one buffer holding the
// whole piece, far ahead of playback; the audio callback only copies from it and records what
// it handed over, from which the main thread works out what has been heard.
#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "platform/music_clock.h"
#include "platform/sound.h"

namespace {

constexpr int kBufferFrames = 1024;  // about 23 ms at 44100 Hz

class SdlMusic : public MusicPlayer {
public:
    ~SdlMusic() override {
        Close();
        CloseLibrary();
    }
    void InitLibrary() override;
    void CloseLibrary() override;
    void Open(const char* path) override;
    void Play() override;
    int32_t Position() override;
    void Close() override;

private:
    static void Callback(void* self, Uint8* stream, int len) { static_cast<SdlMusic*>(self)->Fill(stream, len); }
    void Fill(Uint8* stream, int len);
    void Decode();
    void StartClock(int32_t fromMs, const std::string& why);
    static int64_t Counter() { return static_cast<int64_t>(SDL_GetPerformanceCounter()); }
    static int64_t Frequency() { return static_cast<int64_t>(SDL_GetPerformanceFrequency()); }

    bool libraryUp_ = false;
    std::string missing_;  // why nothing will be heard, said once when play is asked

    // The stream.
    OggVorbis_File vf_{};
    bool open_ = false;
    int32_t channels_ = 0, rate_ = 0;
    std::vector<int16_t> pcm_;                 // the whole piece, interleaved
    std::atomic<int64_t> decoded_{0};          // frames of pcm_ ready to play
    std::atomic<bool> decodeDone_{false};      // decoded_ will not grow any more
    std::atomic<bool> stopDecoding_{false};
    std::thread decoder_;

    // Playback.
    SDL_AudioDeviceID device_ = 0;
    int64_t played_ = 0;      // frames of pcm_ handed to the device (callback only)
    CallbackRecord record_;   // written by the callback, read under the device lock
    std::optional<HeardClock> heard_;
    FallbackClock fallback_;
    bool onClock_ = false;
};

void SdlMusic::InitLibrary() {
    // The audio subsystem; when it cannot start, the library runs with no output.
    libraryUp_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!libraryUp_) missing_ = std::string("no audio output (") + SDL_GetError() + ")";
}

void SdlMusic::CloseLibrary() {
    if (libraryUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    libraryUp_ = false;
}

void SdlMusic::Open(const char* path) {
    Close();
    FILE* f = std::fopen(path, "rb");
    if (!f) {
        missing_ = std::string("cannot open ") + path + " (" + std::strerror(errno) + ")";
        return;
    }
    if (ov_open_callbacks(f, &vf_, nullptr, 0, OV_CALLBACKS_DEFAULT) != 0) {
        std::fclose(f);
        missing_ = std::string(path) + " is not an Ogg Vorbis file";
        return;
    }
    const vorbis_info* info = ov_info(&vf_, -1);
    const ogg_int64_t frames = ov_pcm_total(&vf_, -1);
    if (!info || info->channels < 1 || info->channels > 8 || info->rate < 1 || frames <= 0) {
        ov_clear(&vf_);
        missing_ = std::string(path) + " cannot be read as music";
        return;
    }
    open_ = true;
    channels_ = info->channels;
    rate_ = static_cast<int32_t>(info->rate);
    pcm_.resize(static_cast<size_t>(frames) * static_cast<size_t>(channels_));
    decoded_ = 0;
    decodeDone_ = false;
    stopDecoding_ = false;
    decoder_ = std::thread(&SdlMusic::Decode, this);
}

void SdlMusic::Decode() {
    // Decoding runs about a hundred times faster than playback, so the callback finds the
    // frames it needs decoded from its first call on. It yields to the audio thread (and the
    // show) while it works through the rest: on a two-core machine the three would compete.
#ifdef __linux__
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
    const size_t frameBytes = static_cast<size_t>(channels_) * 2;
    const int64_t total = static_cast<int64_t>(pcm_.size()) / channels_;
    int64_t done = 0;
    int section = 0;
    while (done < total && !stopDecoding_.load(std::memory_order_relaxed)) {
        const size_t room = static_cast<size_t>(total - done) * frameBytes;
        const int want = static_cast<int>(room < 65536 ? room : 65536);
        char* dst = reinterpret_cast<char*>(pcm_.data() + done * channels_);
        const long got = ov_read(&vf_, dst, want, 0 /* little-endian */, 2, 1 /* signed */, &section);
        if (got == OV_HOLE) continue;  // a gap in the data: go on with what follows
        if (got <= 0) break;           // the end, or data that cannot be decoded
        done += static_cast<int64_t>(got) / static_cast<int64_t>(frameBytes);
        decoded_.store(done, std::memory_order_release);
    }
    decodeDone_.store(true, std::memory_order_release);
}

void SdlMusic::Fill(Uint8* stream, int len) {
    const int frames = len / (channels_ * 2);
    const bool done = decodeDone_.load(std::memory_order_acquire);
    const int64_t ready = decoded_.load(std::memory_order_acquire);
    const int64_t n = std::min<int64_t>(frames, ready - played_);
    if (n > 0) {
        std::memcpy(stream, pcm_.data() + played_ * channels_, static_cast<size_t>(n) * channels_ * 2);
        played_ += n;
    }
    const int64_t copied = n > 0 ? n : 0;
    std::memset(stream + copied * channels_ * 2, 0, static_cast<size_t>(len) - static_cast<size_t>(copied) * channels_ * 2);
    // Past the end of the piece the silence counts as played, so the position keeps growing;
    // silence while the decoder is still behind (only ever at the very start) does not.
    const bool ended = done && played_ >= ready;
    record_.framesHanded += ended ? frames : copied;
    record_.counter = Counter();
    record_.called = true;
}

void SdlMusic::StartClock(int32_t fromMs, const std::string& why) {
    std::fprintf(stderr, "harvela: %s; the show runs on the clock\n", why.c_str());
    fallback_.Start(Counter(), Frequency(), fromMs);
    onClock_ = true;
}

void SdlMusic::Play() {
    if (device_ || onClock_) return;
    if (!libraryUp_ || !open_) {
        StartClock(0, missing_.empty() ? std::string("no music") : missing_);
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = rate_;
    want.format = AUDIO_S16LSB;
    want.channels = static_cast<Uint8>(channels_);
    want.samples = kBufferFrames;
    want.callback = &SdlMusic::Callback;
    want.userdata = this;
    // No changes allowed: SDL converts to whatever the device wants, our callback keeps this format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        StartClock(0, std::string("no audio output (") + SDL_GetError() + ")");
        return;
    }
    heard_.emplace(rate_, have.samples, Frequency());
    SDL_PauseAudioDevice(device_, 0);
}

int32_t SdlMusic::Position() {
    if (onClock_) return fallback_.Position(Counter());
    if (!device_ || !heard_) return 0;
    if (SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED) {
        // The device went away during the show: carry on from here on the clock.
        const int32_t here = heard_->Position(record_, Counter());
        StartClock(here, "the audio device was lost");
        return fallback_.Position(Counter());
    }
    SDL_LockAudioDevice(device_);
    const CallbackRecord last = record_;
    SDL_UnlockAudioDevice(device_);
    return heard_->Position(last, Counter());
}

void SdlMusic::Close() {
    if (device_) SDL_CloseAudioDevice(device_);  // no callback runs after this returns
    device_ = 0;
    stopDecoding_ = true;
    if (decoder_.joinable()) decoder_.join();
    if (open_) ov_clear(&vf_);
    open_ = false;
    pcm_.clear();
    pcm_.shrink_to_fit();
    played_ = 0;
    record_ = {};
    heard_.reset();
}

}  // namespace

std::unique_ptr<MusicPlayer> CreateSdlMusic() { return std::make_unique<SdlMusic>(); }
