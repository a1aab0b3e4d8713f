// The music over SDL2's audio. MusicStream opens the file and decodes far ahead of playback on
// a thread of its own; the device opens once the stream has, the audio callback only takes the
// next frames from it and records what it handed over, from which the main thread works out
// what has been heard.
#include <SDL.h>

#include <dlfcn.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "platform/device_close.h"
#include "platform/music_clock.h"
#include "platform/sound.h"
#include "platform/streamed_music.h"

namespace {

constexpr int kBufferFrames = 1024;  // about 23 ms at 44100 Hz

// ALSA's library prints its own errors on stderr (nine lines when there is no sound card) before
// SDL gives up on it; the show says what matters in one line of its own. SDL loads the library
// at run time, so it is reached the same way here, with no link dependency: loaded early (SDL
// then gets the same copy) and kept loaded, its error handler set to say nothing.
void SayNothing(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&SayNothing);
}

class SdlMusic : public StreamedMusic {
public:
    explicit SdlMusic(SilentDrivers silent) : StreamedMusic(&Counter, &Frequency), silent_(silent) {}
    ~SdlMusic() override {
        Close();
        CloseLibrary();
    }
    void InitLibrary() override;
    void CloseLibrary() override;
    void Open(const char* path) override;
    int32_t Position() override;
    void Close() override;
    bool DeviceLeftOpen() const override { return deviceLeftOpen_; }

private:
    static void Callback(void* self, Uint8* stream, int len) { static_cast<SdlMusic*>(self)->Fill(stream, len); }
    void Fill(Uint8* stream, int len);
    std::string NoOutput() const override {
        return libraryUp_ ? std::string() : missing_.empty() ? std::string("no music") : missing_;
    }
    bool DeviceOpen() const override { return device_ != 0; }
    void OpenDevice() override;
    static int64_t Counter() { return static_cast<int64_t>(SDL_GetPerformanceCounter()); }
    static int64_t Frequency() { return static_cast<int64_t>(SDL_GetPerformanceFrequency()); }

    SilentDrivers silent_;
    bool libraryUp_ = false;
    std::string missing_;  // why nothing will be heard, said once when play is asked

    // Playback.
    bool deviceLeftOpen_ = false;
    SDL_AudioDeviceID device_ = 0;
    CallbackRecord record_;   // written by the callback, read under the device lock
    std::optional<HeardClock> heard_;
};

void SdlMusic::InitLibrary() {
    // The audio subsystem; when it cannot start, the library runs with no output.
    SilenceAlsa();
    libraryUp_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!libraryUp_) {
        missing_ = std::string("no audio output (") + SDL_GetError() + ")";
        return;
    }
    // SDL falls back to its dummy driver (or is told to use it, or disk) when there is no sound
    // device; nobody would hear the music, so that is no sound device too.
    const char* driver = SDL_GetCurrentAudioDriver();
    if (silent_ == SilentDrivers::NoSound && driver &&
        (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0)) {
        missing_ = std::string("no sound device (SDL's ") + driver + " audio driver)";
        CloseLibrary();
    }
}

void SdlMusic::CloseLibrary() {
    if (libraryUp_ && !deviceLeftOpen_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    libraryUp_ = false;
}

void SdlMusic::Open(const char* path) {
    Close();
    if (!libraryUp_) return;  // nothing to play it on: not worth decoding
    stream_.Start(path);
}

void SdlMusic::Fill(Uint8* stream, int len) {
    const int channels = stream_.Channels();
    const int64_t frames = len / (channels * 2);
    // Ended is asked first: if it says so, nothing was left for this call either.
    const bool ended = stream_.Ended();
    const int64_t copied = stream_.Read(reinterpret_cast<int16_t*>(stream), frames);
    std::memset(stream + copied * channels * 2, 0, static_cast<size_t>(len) - static_cast<size_t>(copied) * channels * 2);
    // Past the end of the piece the silence counts as played, so the position keeps growing;
    // silence while the decoder is still behind (only ever at the very start) does not.
    record_.framesHanded += ended ? frames : copied;
    record_.counter = Counter();
    record_.called = true;
}

void SdlMusic::OpenDevice() {
    SDL_AudioSpec want{}, have{};
    want.freq = stream_.Rate();
    want.format = AUDIO_S16LSB;
    want.channels = static_cast<Uint8>(stream_.Channels());
    want.samples = kBufferFrames;
    want.callback = &SdlMusic::Callback;
    want.userdata = this;
    // No changes allowed: SDL converts to whatever the device wants, our callback keeps this format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        StartClock(0, std::string("no audio output (") + SDL_GetError() + ")");
        return;
    }
    heard_.emplace(stream_.Rate(), have.samples, Frequency());
    SDL_PauseAudioDevice(device_, 0);
}

int32_t SdlMusic::Position() {
    TryStart();
    if (OnClock()) return ClockPosition();
    if (!device_ || !heard_) return 0;
    if (SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED) {
        // The device went away during the show: carry on from here on the clock.
        const int32_t here = heard_->Position(record_, Counter());
        StartClock(here, "the audio device was lost");
        return ClockPosition();
    }
    SDL_LockAudioDevice(device_);
    const CallbackRecord last = record_;
    SDL_UnlockAudioDevice(device_);
    return heard_->Position(last, Counter());
}

void SdlMusic::Close() {
    if (device_) {
        // SDL runs the callback under the device lock and skips it while paused: once paused,
        // the callback never touches the stream again, whatever becomes of the device.
        SDL_PauseAudioDevice(device_, 1);
        const SDL_AudioDeviceID device = device_;
        if (!FinishWithin(kDeviceCloseWaitMs, [device] { SDL_CloseAudioDevice(device); })) deviceLeftOpen_ = true;
    }
    device_ = 0;
    ForgetPlay();
    stream_.Close();
    record_ = {};
    heard_.reset();
}

}  // namespace

std::unique_ptr<MusicPlayer> CreateSdlMusic(SilentDrivers silent) { return std::make_unique<SdlMusic>(silent); }
