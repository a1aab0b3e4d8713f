// The music decoded from an Ogg Vorbis file, for any audio backend. A decoder thread of its own
// fills storage that grows block by block with what it really decodes (the length the file
// claims is never trusted); one reader (an audio callback or a wave-out refill) takes the next
// interleaved 16-bit frames without locks or allocation.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class MusicStream {
public:
    // At most this much music is held; a show of 253 s needs less, and a file that decodes to
    // more is cut here with one line on stderr.
    static constexpr int32_t kMaxSeconds = 300;
    // Whatever the rate and channels, no more than this many bytes are held.
    static constexpr int64_t kMaxBytes = int64_t{256} << 20;
    // Frames per storage block: 64 Ki frames are 1.5 s of 44.1 kHz music, 256 KiB in stereo.
    static constexpr int64_t kBlockFrames = 65536;

    // maxSeconds below kMaxSeconds lets tests reach the cap with a short file.
    explicit MusicStream(int32_t maxSeconds = kMaxSeconds);
    ~MusicStream();
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    // Opens the file and starts decoding. On failure returns false with why (for one line on
    // stderr): missing, not a regular file, not Ogg Vorbis, or a format no device would take.
    bool Open(const char* path, std::string* why);
    // The same from bytes in memory (copied), named for the messages.
    bool OpenBytes(const uint8_t* data, size_t size, const char* name, std::string* why);
    // Stops the decoder and lets everything go; the stream may be opened again.
    void Close();

    bool IsOpen() const { return open_; }
    int32_t Rate() const { return rate_; }
    int32_t Channels() const { return channels_; }

    // The reader's side, from one thread at a time. Copies up to frames of the next
    // interleaved frames to out and returns how many; fewer (maybe 0) when the decoder is
    // behind or the music is over.
    int64_t Read(int16_t* out, int64_t frames);
    // True once the decoder is done and the reader has had every frame it made.
    bool Ended() const;

    // Frames decoded so far, and whether decoding has finished (for tests and tools).
    int64_t Decoded() const { return decoded_.load(std::memory_order_acquire); }
    bool DecodeDone() const { return decodeDone_.load(std::memory_order_acquire); }
    // Frames the stream holds at most, from its rate and channels.
    int64_t CapFrames() const { return capFrames_; }
    // Frames of storage taken so far: whole blocks, as many as the decoded frames need.
    int64_t HeldFrames() const { return blocksHeld_.load(std::memory_order_acquire) * kBlockFrames; }

private:
    struct Source;
    bool Start(std::unique_ptr<Source> source, const char* name, std::string* why);
    void Decode();

    std::unique_ptr<Source> source_;  // the open vorbisfile handle and what it reads from
    std::string name_;
    int32_t maxSeconds_;
    bool open_ = false;
    int32_t rate_ = 0, channels_ = 0;
    int64_t capFrames_ = 0;

    // Blocks of kBlockFrames frames each; the table is sized for the cap before the decoder
    // starts and never moves, and a block is filled before decoded_ tells the reader of it.
    std::vector<std::unique_ptr<int16_t[]>> blocks_;
    std::atomic<int64_t> decoded_{0};
    std::atomic<bool> decodeDone_{true};  // a closed stream has nothing more to give
    std::atomic<bool> stop_{false};
    std::atomic<int64_t> blocksHeld_{0};
    std::thread decoder_;
    int64_t read_ = 0;  // frames handed to the reader (reader only)
};
