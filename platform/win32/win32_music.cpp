// The music over waveOut. MusicStream opens the file and decodes on a thread of its own, so
// the show's first frames never wait on the file system; the device opens once the stream
// has, and a refill thread keeps its buffers queued.
#include "platform/win32/win32_music.h"

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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

class WaveOutMusic : public StreamedMusic {
public:
    WaveOutMusic() : StreamedMusic(&Counter, &Frequency) {}
    ~WaveOutMusic() override { Close(); }
    void InitLibrary() override;
    void CloseLibrary() override {}
    void Open(const char* path) override;
    int32_t Position() override;
    void Close() override;

private:
    std::string NoOutput() const override { return missing_; }
    bool DeviceOpen() const override { return device_ != nullptr; }
    void OpenDevice() override;
    void Refill();
    // Takes the next frames into a free buffer and queues it; false when it had none to give.
    bool Queue(WAVEHDR* header, std::vector<int16_t>* data);

    std::string missing_;  // why nothing will be heard, said once when play is asked

    HWAVEOUT device_ = nullptr;
    HANDLE wake_ = nullptr;  // signalled by waveOut whenever a buffer is done
    WAVEHDR headers_[kBuffers] = {};
    std::vector<int16_t> data_[kBuffers];
    std::thread refill_;
    std::atomic<bool> stop_{false};

    std::optional<HeardClock> heard_;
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
    wake_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    const MMRESULT rc = waveOutOpen(&device_, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(wake_), 0,
                                    CALLBACK_EVENT);
    if (rc != MMSYSERR_NOERROR) {
        device_ = nullptr;
        StartClock(0, "no audio output (waveOutOpen error " + std::to_string(rc) + ")");
        return;
    }
    for (int i = 0; i < kBuffers; ++i) {
        data_[i].assign(static_cast<size_t>(kBufferFrames * stream_.Channels()), 0);
        headers_[i] = {};
        headers_[i].lpData = reinterpret_cast<LPSTR>(data_[i].data());
        headers_[i].dwBufferLength = static_cast<DWORD>(data_[i].size() * 2);
        waveOutPrepareHeader(device_, &headers_[i], sizeof(WAVEHDR));
        headers_[i].dwFlags |= WHDR_DONE;  // free to fill
    }
    heard_.emplace(stream_.Rate(), 0, Frequency());
    stop_ = false;
    refill_ = std::thread(&WaveOutMusic::Refill, this);
}

bool WaveOutMusic::Queue(WAVEHDR* header, std::vector<int16_t>* data) {
    const int channels = stream_.Channels();
    int64_t frames = stream_.Read(data->data(), kBufferFrames);
    if (frames == 0) {
        // The decoder is behind (only ever at the very start): wait for it rather than play
        // silence the position would count as music. Past the end, silence keeps the
        // position growing.
        if (!stream_.Ended()) return false;
        std::fill(data->begin(), data->end(), int16_t{0});
        frames = kBufferFrames;
    }
    header->dwBufferLength = static_cast<DWORD>(frames * channels * 2);
    header->dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
    waveOutWrite(device_, header, sizeof(WAVEHDR));
    return true;
}

void WaveOutMusic::Refill() {
    while (!stop_.load(std::memory_order_relaxed)) {
        for (int i = 0; i < kBuffers && !stop_.load(std::memory_order_relaxed); ++i)
            if ((headers_[i].dwFlags & WHDR_DONE) && !Queue(&headers_[i], &data_[i])) break;
        WaitForSingleObject(wake_, kRefillWaitMs);
    }
}

int32_t WaveOutMusic::Position() {
    TryStart();
    if (OnClock()) return ClockPosition();
    if (!device_ || !heard_) return 0;
    MMTIME t{};
    t.wType = TIME_SAMPLES;
    CallbackRecord played;
    played.called = true;
    played.counter = Counter();
    if (waveOutGetPosition(device_, &t, sizeof t) != MMSYSERR_NOERROR) {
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
    stop_ = true;
    if (refill_.joinable()) refill_.join();
    if (device_) {
        waveOutReset(device_);  // every queued buffer comes back done
        for (WAVEHDR& h : headers_) waveOutUnprepareHeader(device_, &h, sizeof(WAVEHDR));
        waveOutClose(device_);
    }
    device_ = nullptr;
    ForgetPlay();
    if (wake_) CloseHandle(wake_);
    wake_ = nullptr;
    for (auto& d : data_) {
        d.clear();
        d.shrink_to_fit();
    }
    heard_.reset();
    stream_.Close();
}

}  // namespace

std::unique_ptr<MusicPlayer> CreateWaveOutMusic() { return std::make_unique<WaveOutMusic>(); }
