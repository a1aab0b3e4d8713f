// The music over waveOut. MusicStream opens the file and decodes on a thread of its own, so
// the show's first frames never wait on the file system; the device opens once the stream
// has, and a refill thread keeps its buffers queued.
#include "platform/win32/win32_music.h"

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/device_close.h"
#include "platform/music_clock.h"
#include "platform/music_stream.h"

namespace {

// Eight buffers of 2048 frames: about 370 ms queued at 44.1 kHz, far more than a busy machine
// ever leaves the refill thread waiting, and the position does not depend on the queue length.
constexpr int kBuffers = 8;
constexpr int kBufferFrames = 2048;
constexpr DWORD kRefillWaitMs = 20;

int64_t Counter() {
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return c.QuadPart;
}

int64_t Frequency() {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f.QuadPart;
}

// The device and everything it and the refill thread use while the music plays. Shared with
// the thread that closes it: a close left to finish on its own keeps it, so a device that
// hands a buffer back late never writes into freed memory.
struct Playback {
    MusicStream stream;
    HWAVEOUT device = nullptr;
    HANDLE wake = nullptr;  // signalled by waveOut whenever a buffer is done
    WAVEHDR headers[kBuffers] = {};
    std::vector<int16_t> data[kBuffers];
    std::thread refill;
    std::atomic<bool> stop{false};

    // Stops the refill thread and gives the device and the stream back (may block on a stuck
    // device: run it through FinishWithin).
    void Finish();
};

class WaveOutMusic : public MusicPlayer {
public:
    ~WaveOutMusic() override { Close(); }
    void InitLibrary() override;
    void CloseLibrary() override {}
    void Open(const char* path) override;
    void Play() override;
    int32_t Position() override;
    bool Settled() override;
    void Close() override;
    bool DeviceLeftOpen() const override { return deviceLeftOpen_; }

private:
    // Once play is asked: the device as soon as the stream is open, the clock if it is refused.
    void TryStart();
    void OpenDevice();
    void StartClock(int32_t fromMs, const std::string& why);

    std::string missing_;  // why nothing will be heard, said once when play is asked
    std::shared_ptr<Playback> p_ = std::make_shared<Playback>();

    bool playAsked_ = false;
    std::optional<HeardClock> heard_;
    FallbackClock fallback_;
    bool onClock_ = false;
    bool deviceLeftOpen_ = false;
};

void WaveOutMusic::InitLibrary() {
    if (waveOutGetNumDevs() == 0) missing_ = "no audio output device";
}

void WaveOutMusic::Open(const char* path) {
    Close();
    if (!missing_.empty()) return;  // nothing to play it on: not worth decoding
    p_->stream.Start(path);
}

void WaveOutMusic::StartClock(int32_t fromMs, const std::string& why) {
    std::fprintf(stderr, "harvela: %s; the show runs on the clock\n", why.c_str());
    fallback_.Start(Counter(), Frequency(), fromMs);
    onClock_ = true;
}

void WaveOutMusic::Play() {
    playAsked_ = true;
    TryStart();
}

void WaveOutMusic::TryStart() {
    if (!playAsked_ || p_->device || onClock_) return;
    if (!missing_.empty()) {
        StartClock(0, missing_);
        return;
    }
    std::string why;
    switch (NextMusicStart(p_->stream, &why)) {
        case MusicStart::Wait: return;
        case MusicStart::OpenDevice: OpenDevice(); return;
        case MusicStart::Clock: StartClock(0, why); return;
    }
}

bool WaveOutMusic::Settled() {
    TryStart();
    return p_->device || onClock_;
}

// Takes the next frames into a free buffer and queues it; false when it had none to give.
bool Queue(Playback& p, WAVEHDR* header, std::vector<int16_t>* data) {
    const int channels = p.stream.Channels();
    int64_t frames = p.stream.Read(data->data(), kBufferFrames);
    if (frames == 0) {
        // The decoder is behind (only ever at the very start): wait for it rather than play
        // silence the position would count as music. Past the end, silence keeps the
        // position growing.
        if (!p.stream.Ended()) return false;
        std::fill(data->begin(), data->end(), int16_t{0});
        frames = kBufferFrames;
    }
    header->dwBufferLength = static_cast<DWORD>(frames * channels * 2);
    header->dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
    waveOutWrite(p.device, header, sizeof(WAVEHDR));
    return true;
}

void Refill(Playback* p) {
    while (!p->stop) {
        for (int i = 0; i < kBuffers && !p->stop; ++i)
            if ((p->headers[i].dwFlags & WHDR_DONE) && !Queue(*p, &p->headers[i], &p->data[i])) break;
        WaitForSingleObject(p->wake, kRefillWaitMs);
    }
}

void Playback::Finish() {
    stop = true;
    if (refill.joinable()) refill.join();
    if (device) {
        waveOutReset(device);  // every queued buffer comes back done
        for (WAVEHDR& h : headers) waveOutUnprepareHeader(device, &h, sizeof(WAVEHDR));
        waveOutClose(device);
    }
    device = nullptr;
    if (wake) CloseHandle(wake);
    wake = nullptr;
    stream.Close();
}

void WaveOutMusic::OpenDevice() {
    Playback& p = *p_;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(p.stream.Channels());
    format.nSamplesPerSec = static_cast<DWORD>(p.stream.Rate());
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<WORD>(format.nChannels * 2);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    p.wake = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    const MMRESULT rc = waveOutOpen(&p.device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(p.wake), 0,
                                    CALLBACK_EVENT);
    if (rc != MMSYSERR_NOERROR) {
        p.device = nullptr;
        StartClock(0, "no audio output (waveOutOpen error " + std::to_string(rc) + ")");
        return;
    }
    for (int i = 0; i < kBuffers; ++i) {
        p.data[i].assign(static_cast<size_t>(kBufferFrames * p.stream.Channels()), 0);
        p.headers[i] = {};
        p.headers[i].lpData = reinterpret_cast<LPSTR>(p.data[i].data());
        p.headers[i].dwBufferLength = static_cast<DWORD>(p.data[i].size() * 2);
        waveOutPrepareHeader(p.device, &p.headers[i], sizeof(WAVEHDR));
        p.headers[i].dwFlags |= WHDR_DONE;  // free to fill
    }
    heard_.emplace(p.stream.Rate(), 0, Frequency());
    p.refill = std::thread(Refill, &p);
}

int32_t WaveOutMusic::Position() {
    TryStart();
    if (onClock_) return fallback_.Position(Counter());
    if (!p_->device || !heard_) return 0;
    MMTIME t{};
    t.wType = TIME_SAMPLES;
    CallbackRecord played;
    played.called = true;
    played.counter = Counter();
    if (waveOutGetPosition(p_->device, &t, sizeof t) != MMSYSERR_NOERROR) {
        // The device went away during the show: carry on from here on the clock.
        StartClock(heard_->Position(played, Counter()), "the audio device was lost");
        return fallback_.Position(Counter());
    }
    // A driver may answer in another unit than the one asked for.
    switch (t.wType) {
        case TIME_SAMPLES: played.framesHanded = t.u.sample; break;
        case TIME_BYTES: played.framesHanded = t.u.cb / (2 * p_->stream.Channels()); break;
        case TIME_MS: played.framesHanded = int64_t{t.u.ms} * p_->stream.Rate() / 1000; break;
        default: played.framesHanded = 0; break;  // no unit we know: the clock holds its last reading
    }
    return heard_->Position(played, played.counter);
}

void WaveOutMusic::Close() {
    // A device that does not close in time keeps its playback state to itself, and the player
    // starts afresh.
    std::shared_ptr<Playback> p = std::move(p_);
    p_ = std::make_shared<Playback>();
    if (!p->device)
        p->Finish();
    else if (!FinishWithin(kDeviceCloseWaitMs, [p] { p->Finish(); }))
        deviceLeftOpen_ = true;
    playAsked_ = false;
    heard_.reset();
}

}  // namespace

std::unique_ptr<MusicPlayer> CreateWaveOutMusic() { return std::make_unique<WaveOutMusic>(); }
