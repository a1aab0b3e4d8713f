#include "platform/music_stream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

// Rates beyond any sound device's; a header claiming more is not music we can play.
constexpr long kMaxRate = 384000;
constexpr int kMaxChannels = 8;

}  // namespace

// What vorbisfile reads from: a file of our own (closed here, not by the library) or a copy of
// bytes in memory.
struct MusicStream::Source {
    OggVorbis_File vf{};
    bool vfOpen = false;
    FILE* file = nullptr;
    std::vector<uint8_t> bytes;
    size_t at = 0;

    void Open(const ov_callbacks& callbacks) {
        vfOpen = ov_open_callbacks(this, &vf, nullptr, 0, callbacks) == 0;
        // On failure vorbisfile has cleared the handle itself; clearing the zeroed handle once
        // more is harmless and frees anything a failed open may have left behind.
        if (!vfOpen) ov_clear(&vf);
    }

    ~Source() {
        if (vfOpen) ov_clear(&vf);
        if (file) std::fclose(file);
    }

    static size_t ReadFile(void* ptr, size_t size, size_t n, void* self) {
        return std::fread(ptr, size, n, static_cast<Source*>(self)->file);
    }
    static int SeekFile(void* self, ogg_int64_t offset, int whence) {
        // A music file is megabytes long; an offset beyond long is not in it.
        if (offset < LONG_MIN || offset > LONG_MAX) return -1;
        return std::fseek(static_cast<Source*>(self)->file, static_cast<long>(offset), whence);
    }
    static long TellFile(void* self) { return std::ftell(static_cast<Source*>(self)->file); }

    static size_t ReadBytes(void* ptr, size_t size, size_t n, void* self) {
        Source& s = *static_cast<Source*>(self);
        if (size == 0) return 0;
        const size_t items = std::min(n, (s.bytes.size() - s.at) / size);
        if (items) std::memcpy(ptr, s.bytes.data() + s.at, items * size);
        s.at += items * size;
        return items;
    }
    static int SeekBytes(void* self, ogg_int64_t offset, int whence) {
        Source& s = *static_cast<Source*>(self);
        const ogg_int64_t size = static_cast<ogg_int64_t>(s.bytes.size());
        const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s.at) : size;
        if (offset < -base || offset > size - base) return -1;
        s.at = static_cast<size_t>(base + offset);
        return 0;
    }
    static long TellBytes(void* self) { return static_cast<long>(static_cast<Source*>(self)->at); }
};

MusicStream::MusicStream(int32_t maxSeconds) : maxSeconds_(maxSeconds) {}
MusicStream::~MusicStream() { Close(); }

bool MusicStream::Open(const char* path, std::string* why) {
    Close();
    struct stat st {};
    if (stat(path, &st) != 0) {
        *why = std::string("cannot open ") + path + " (" + std::strerror(errno) + ")";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        *why = std::string("cannot open ") + path + " (not a file)";
        return false;
    }
    auto source = std::make_unique<Source>();
    source->file = std::fopen(path, "rb");
    if (!source->file) {
        *why = std::string("cannot open ") + path + " (" + std::strerror(errno) + ")";
        return false;
    }
    source->Open({&Source::ReadFile, &Source::SeekFile, nullptr, &Source::TellFile});
    return Start(std::move(source), path, why);
}

bool MusicStream::OpenBytes(const uint8_t* data, size_t size, const char* name, std::string* why) {
    Close();
    auto source = std::make_unique<Source>();
    source->bytes.assign(data, data + size);
    source->Open({&Source::ReadBytes, &Source::SeekBytes, nullptr, &Source::TellBytes});
    return Start(std::move(source), name, why);
}

bool MusicStream::Start(std::unique_ptr<Source> source, const char* name, std::string* why) {
    if (!source->vfOpen) {
        *why = std::string(name) + " is not an Ogg Vorbis file";
        return false;
    }
    const vorbis_info* info = ov_info(&source->vf, -1);
    if (!info || info->channels < 1 || info->channels > kMaxChannels || info->rate < 1 || info->rate > kMaxRate) {
        *why = std::string(name) + " cannot be read as music";
        return false;
    }
    source_ = std::move(source);
    name_ = name;
    rate_ = static_cast<int32_t>(info->rate);
    channels_ = info->channels;
    capFrames_ = std::min<int64_t>(int64_t{maxSeconds_} * rate_, kMaxBytes / (int64_t{2} * channels_));
    blocks_.resize(static_cast<size_t>((capFrames_ + kBlockFrames - 1) / kBlockFrames));
    decoded_ = 0;
    read_ = 0;
    decodeDone_ = false;
    stop_ = false;
    open_ = true;
    decoder_ = std::thread(&MusicStream::Decode, this);
    return true;
}

void MusicStream::Decode() {
    // Decoding runs about a hundred times faster than playback, so the reader finds the frames
    // it needs from its first call on. The thread yields to the audio thread and the show while
    // it works through the rest: on a two-core machine the three would compete.
#ifdef __linux__
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
    OggVorbis_File* vf = &source_->vf;
    const int64_t frameBytes = int64_t{2} * channels_;
    int64_t done = 0;
    int section = 0;
    while (!stop_.load(std::memory_order_relaxed)) {
        if (done >= capFrames_) {
            // Anything more is past what the show could ever play.
            char probe[4096];
            long more;
            do more = ov_read(vf, probe, sizeof probe, 0, 2, 1, &section);
            while (more == OV_HOLE);
            if (more > 0)
                std::fprintf(stderr, "harvela: %s holds more than %d s of music; the rest is left out\n",
                             name_.c_str(), maxSeconds_);
            break;
        }
        const size_t block = static_cast<size_t>(done / kBlockFrames);
        const int64_t offset = done % kBlockFrames;
        if (!blocks_[block]) {
            blocks_[block].reset(new int16_t[static_cast<size_t>(kBlockFrames * channels_)]);
            blocksHeld_.fetch_add(1, std::memory_order_release);
        }
        const int64_t room = std::min(kBlockFrames - offset, capFrames_ - done) * frameBytes;
        const int want = static_cast<int>(std::min<int64_t>(room, 65536));
        char* dst = reinterpret_cast<char*>(blocks_[block].get() + offset * channels_);
        const long got = ov_read(vf, dst, want, 0 /* little-endian */, 2, 1 /* signed */, &section);
        if (got == OV_HOLE) continue;  // a gap in the data: go on with what follows
        if (got <= 0) break;           // the end, or data that cannot be decoded
        // A chained file may change its format in the middle; we play only the first one's.
        const vorbis_info* now = ov_info(vf, -1);
        if (!now || now->channels != channels_ || now->rate != rate_) break;
        done += got / frameBytes;
        decoded_.store(done, std::memory_order_release);
    }
    decodeDone_.store(true, std::memory_order_release);
}

int64_t MusicStream::Read(int16_t* out, int64_t frames) {
    const int64_t ready = decoded_.load(std::memory_order_acquire);
    const int64_t n = std::min(frames, ready - read_);
    if (n <= 0) return 0;
    for (int64_t left = n; left > 0;) {
        const size_t block = static_cast<size_t>(read_ / kBlockFrames);
        const int64_t offset = read_ % kBlockFrames;
        const int64_t take = std::min(left, kBlockFrames - offset);
        std::memcpy(out, blocks_[block].get() + offset * channels_, static_cast<size_t>(take * channels_) * 2);
        out += take * channels_;
        read_ += take;
        left -= take;
    }
    return n;
}

bool MusicStream::Ended() const {
    const bool done = decodeDone_.load(std::memory_order_acquire);
    return done && read_ >= decoded_.load(std::memory_order_acquire);
}

void MusicStream::Close() {
    stop_ = true;
    if (decoder_.joinable()) decoder_.join();
    source_.reset();
    open_ = false;
    blocks_.clear();
    blocks_.shrink_to_fit();
    decoded_ = 0;
    blocksHeld_ = 0;
    decodeDone_ = true;
    read_ = 0;
    rate_ = channels_ = 0;
    capFrames_ = 0;
}
