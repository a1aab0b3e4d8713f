// The music over waveOut. MusicStream opens the file and decodes on a thread of its own, so
// the show's first frames never wait on the file system; the device opens once the stream
// has, and a refill thread keeps its buffers queued.
#include "platform/win32/win32_music.h"

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/device_close.h"
#include "platform/music_clock.h"
#include "platform/streamed_music.h"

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

// The device and what it and the refill thread use while the music plays, shared with the
// thread that closes it: a close left to finish on its own keeps it, so a device that hands a
// buffer back late never writes into freed memory.
struct Playback {
    HWAVEOUT device = nullptr;
    HANDLE wake = nullptr;  // signalled by waveOut whenever a buffer is done
    WAVEHDR headers[kBuffers] = {};
    std::vector<int16_t> data[kBuffers];
    std::thread refill;
    // Held while the refill thread reads the stream: once stop is set under it, the thread
    // never reads the stream again, so the player may close it whatever the device does.
    std::mutex reading;
    bool stop = false;

    // Stops the refill thread and gives the device back; blocks as long as a stuck device does.
    void Finish();
};

// Takes the next frames of the stream into a free buffer and queues it; false when it had none
// to give or the music is closing.
bool Queue(Playback* p, MusicStream* stream, WAVEHDR* header, std::vector<int16_t>* data) {
    {
        const std::lock_guard<std::mutex> lock(p->reading);
        if (p->stop) return false;
        int64_t frames = stream->Read(data->data(), kBufferFrames);
        if (frames == 0) {
            // The decoder is behind (only ever at the very start): wait for it rather than play
            // silence the position would count as music. Past the end, silence keeps the
            // position growing.
            if (!stream->Ended()) return false;
            std::fill(data->begin(), data->end(), int16_t{0});
            frames = kBufferFrames;
        }
        header->dwBufferLength = static_cast<DWORD>(frames * stream->Channels() * 2);
    }
    // Outside the lock: a stuck device may hold this call, never the player's close.
    header->dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
    waveOutWrite(p->device, header, sizeof(WAVEHDR));
    return true;
}

// Keeps the device's buffers queued until the music closes. The stream, which the player owns,
// is read only under the lock and never once stop is set; everything else it uses is p's.
void Refill(Playback* p, MusicStream* stream) {
    for (;;) {
        for (int i = 0; i < kBuffers; ++i)
            if ((p->headers[i].dwFlags & WHDR_DONE) && !Queue(p, stream, &p->headers[i], &p->data[i])) break;
        {
            const std::lock_guard<std::mutex> lock(p->reading);
            if (p->stop) return;
        }
        WaitForSingleObject(p->wake, kRefillWaitMs);
    }
}

class WaveOutMusic : public StreamedMusic {
public:
    WaveOutMusic() : StreamedMusic(&Counter, &Frequency) {}
    ~WaveOutMusic() override { Close(); }
    void InitLibrary() override;
    void CloseLibrary() override {}
    void Open(const char* path) override;
    int32_t Position() override;
    void Close() override;
    bool DeviceLeftOpen() const override { return deviceLeftOpen_; }

private:
    std::string NoOutput() const override { return missing_; }
    bool DeviceOpen() const override { return p_ && p_->device; }
    void OpenDevice() override;

    std::string missing_;  // why nothing will be heard, said once when play is asked
    std::shared_ptr<Playback> p_;  // from the device's opening to its close
    std::optional<HeardClock> heard_;
    bool deviceLeftOpen_ = false;
};

void WaveOutMusic::InitLibrary() {
    if (waveOutGetNumDevs() == 0) missing_ = "no audio output device";
}

void WaveOutMusic::Open(const char* path) {
    Close();
    if (!missing_.empty()) return;  // nothing to play it on: not worth decoding
    stream_.Start(path);
}

void WaveOutMusic::OpenDevice() {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(stream_.Channels());
    format.nSamplesPerSec = static_cast<DWORD>(stream_.Rate());
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<WORD>(format.nChannels * 2);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    auto p = std::make_shared<Playback>();
    p->wake = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    const MMRESULT rc = waveOutOpen(&p->device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(p->wake), 0,
                                    CALLBACK_EVENT);
    if (rc != MMSYSERR_NOERROR) {
        p->device = nullptr;
        p->Finish();
        StartClock(0, "no audio output (waveOutOpen error " + std::to_string(rc) + ")");
        return;
    }
    for (int i = 0; i < kBuffers; ++i) {
        p->data[i].assign(static_cast<size_t>(kBufferFrames * stream_.Channels()), 0);
        p->headers[i] = {};
        p->headers[i].lpData = reinterpret_cast<LPSTR>(p->data[i].data());
        p->headers[i].dwBufferLength = static_cast<DWORD>(p->data[i].size() * 2);
        waveOutPrepareHeader(p->device, &p->headers[i], sizeof(WAVEHDR));
        p->headers[i].dwFlags |= WHDR_DONE;  // free to fill
    }
    heard_.emplace(stream_.Rate(), 0, Frequency());
    p->refill = std::thread(Refill, p.get(), &stream_);
    p_ = std::move(p);
}

void Playback::Finish() {
    if (refill.joinable()) refill.join();
    if (device) {
        waveOutReset(device);  // every queued buffer comes back done
        for (WAVEHDR& h : headers) waveOutUnprepareHeader(device, &h, sizeof(WAVEHDR));
        waveOutClose(device);
    }
    device = nullptr;
    if (wake) CloseHandle(wake);
    wake = nullptr;
}

int32_t WaveOutMusic::Position() {
    TryStart();
    if (OnClock()) return ClockPosition();
    if (!p_ || !heard_) return 0;
    MMTIME t{};
    t.wType = TIME_SAMPLES;
    CallbackRecord played;
    played.called = true;
    played.counter = Counter();
    if (waveOutGetPosition(p_->device, &t, sizeof t) != MMSYSERR_NOERROR) {
        // The device went away during the show: carry on from here on the clock.
        StartClock(heard_->Position(played, Counter()), "the audio device was lost");
        return ClockPosition();
    }
    // A driver may answer in another unit than the one asked for.
    switch (t.wType) {
        case TIME_SAMPLES: played.framesHanded = t.u.sample; break;
        case TIME_BYTES: played.framesHanded = t.u.cb / (2 * stream_.Channels()); break;
        case TIME_MS: played.framesHanded = int64_t{t.u.ms} * stream_.Rate() / 1000; break;
        default: played.framesHanded = 0; break;  // no unit we know: the clock holds its last reading
    }
    return heard_->Position(played, played.counter);
}

void WaveOutMusic::Close() {
    if (p_) {
        {
            // From here on the refill thread never reads the stream.
            const std::lock_guard<std::mutex> lock(p_->reading);
            p_->stop = true;
        }
        // A stuck device keeps its playback state to itself, and the player goes on.
        std::shared_ptr<Playback> p = std::move(p_);
        if (!FinishWithin(kDeviceCloseWaitMs, [p] { p->Finish(); })) deviceLeftOpen_ = true;
    }
    ForgetPlay();
    heard_.reset();
    stream_.Close();
}

}  // namespace

std::unique_ptr<MusicPlayer> CreateWaveOutMusic() { return std::make_unique<WaveOutMusic>(); }
