// The music decoded from an Ogg Vorbis file, for any audio backend. A decoder thread of its own
// opens the file and fills storage that grows block by block with what it really decodes (the
// length the file claims is never trusted); one reader (an audio callback or a wave-out refill)
// takes the next interleaved 16-bit frames without locks or allocation.
//
// Opening never waits on what surrounds the music: the file is read front to back only (the
// decoder gets no way to seek), and reading stops where the Ogg pages end, so junk after them
// costs nothing and junk before them is given up on after a few kilobytes.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

class MusicStream {
public:
    // At most this much music is held; a show of 253 s needs less, and a file that decodes to
    // more is cut here with one line on stderr.
    static constexpr int32_t kMaxSeconds = 300;
    // Whatever the rate and channels, no more than this many bytes are held.
    static constexpr int64_t kMaxBytes = int64_t{256} << 20;
    // Frames per storage block: 64 Ki frames are 1.5 s of 44.1 kHz music, 256 KiB in stereo.
    static constexpr int64_t kBlockFrames = 65536;
    // The rates and channel counts that are played: what sound devices take. A header claiming
    // 1 Hz would hold the show at music time 0, one claiming 384 kHz asks more than any device.
    static constexpr int32_t kMinRate = 8000, kMaxRate = 192000;
    static constexpr int32_t kMaxChannels = 2;
    // Close waits this long for the decoder; one stuck in a read of a stalled file system is
    // left to finish on its own.
    static constexpr int32_t kCloseWaitMs = 100;

    enum class State { Closed, Opening, Open, Refused };

    // maxSeconds below kMaxSeconds lets tests reach the cap with a short file.
    explicit MusicStream(int32_t maxSeconds = kMaxSeconds);
    ~MusicStream();
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    // Starts opening the file on the decoder thread and returns at once; GetState says how it
    // went, and once it is Open the decoder goes on to decode.
    void Start(const char* path);
    // The same, waiting for the outcome. On failure returns false with why (for one line on
    // stderr): missing, not a regular file, not Ogg Vorbis, or a format no device would take.
    bool Open(const char* path, std::string* why);
    // The same from bytes in memory (copied), named for the messages.
    bool OpenBytes(const uint8_t* data, size_t size, const char* name, std::string* why);
    // Stops the decoder and lets everything go; the stream may be opened again.
    void Close();

    State GetState() const;
    // Why the file was refused (once GetState is Refused).
    std::string Why() const;
    bool IsOpen() const { return GetState() == State::Open; }
    // The format, once open.
    int32_t Rate() const;
    int32_t Channels() const;

    // The reader's side, from one thread at a time. Copies up to frames of the next
    // interleaved frames to out and returns how many; fewer (maybe 0) when the decoder is
    // behind or the music is over.
    int64_t Read(int16_t* out, int64_t frames);
    // True once the decoder is done and the reader has had every frame it made.
    bool Ended() const;

    // Frames decoded so far, and whether decoding has finished (for tests and tools).
    int64_t Decoded() const;
    bool DecodeDone() const;
    // Frames the stream holds at most, from its rate and channels.
    int64_t CapFrames() const;
    // Frames of storage taken so far: whole blocks, as many as the decoded frames need.
    int64_t HeldFrames() const;

private:
    struct Source;
    struct Shared;
    void Launch(std::unique_ptr<Source> source, const char* name);
    bool WaitForOutcome(std::string* why);
    // The decoder thread: opens the source, checks its format, then decodes it (up to the cap).
    static void Decode(const std::shared_ptr<Shared>& shared);

    int32_t maxSeconds_;
    // Everything the decoder thread touches, owned with it: a thread left behind by Close
    // keeps its own share.
    std::shared_ptr<Shared> shared_;
    std::thread decoder_;
    int64_t read_ = 0;  // frames handed to the reader (reader only)
};
