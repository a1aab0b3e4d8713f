#include "platform/music_stream.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <vector>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

// Follows the Ogg pages as the decoder reads them and says where the music ends: after a link
// whose every stream has ended, unless a new link starts right there, or where this many bytes
// in a row are no page. An Ogg page is at most 65307 bytes, so a gap this long is no damaged
// page but something else; the decoder is told the file ends there instead of scanning on.
class PageGate {
public:
    static constexpr int64_t kMaxGap = int64_t{1} << 20;

    PageGate() { ogg_sync_init(&sync_); }
    ~PageGate() { ogg_sync_clear(&sync_); }
    PageGate(const PageGate&) = delete;
    PageGate& operator=(const PageGate&) = delete;

    // Takes the n bytes read from offset at and returns how many of them belong to the music.
    size_t Pass(const void* bytes, size_t n, int64_t at) {
        if (end_ < 0 && n > 0) Scan(bytes, n);
        if (end_ < 0) return n;
        return static_cast<size_t>(std::clamp<int64_t>(end_ - at, 0, static_cast<int64_t>(n)));
    }
    bool Ended(int64_t at) const { return end_ >= 0 && at >= end_; }

private:
    void Scan(const void* bytes, size_t n) {
        char* buffer = ogg_sync_buffer(&sync_, static_cast<long>(n));
        if (!buffer) {  // out of memory: nothing more can be followed
            end_ = pageEnd_;
            return;
        }
        std::memcpy(buffer, bytes, n);
        ogg_sync_wrote(&sync_, static_cast<long>(n));
        ogg_page page;
        for (;;) {
            const long r = ogg_sync_pageseek(&sync_, &page);
            if (r == 0) return;  // the rest of a page is still to come
            if (r < 0) {         // bytes that are no page
                seen_ -= r;
                if (linkDone_ || seen_ - pageEnd_ > kMaxGap) {
                    end_ = pageEnd_;
                    return;
                }
                continue;
            }
            if (linkDone_ && !ogg_page_bos(&page)) {
                end_ = pageEnd_;
                return;
            }
            linkDone_ = false;
            const int serial = ogg_page_serialno(&page);
            if (ogg_page_bos(&page)) streams_.push_back(serial);
            if (ogg_page_eos(&page)) {
                streams_.erase(std::remove(streams_.begin(), streams_.end(), serial), streams_.end());
                linkDone_ = streams_.empty();
            }
            seen_ += r;
            pageEnd_ = seen_;
        }
    }

    ogg_sync_state sync_;
    int64_t seen_ = 0;      // bytes looked at
    int64_t pageEnd_ = 0;   // where the last whole page ended
    int64_t end_ = -1;      // where the music ends, once known
    bool linkDone_ = false; // every stream of the current link has ended
    std::vector<int> streams_;  // the current link's streams still going
};

}  // namespace

// What vorbisfile reads from: a file of our own (closed here, not by the library) or a copy of
// bytes in memory, in order only, through the gate.
struct MusicStream::Source {
    OggVorbis_File vf{};
    bool vfOpen = false;
    std::string path;  // empty for bytes
    FILE* file = nullptr;
    std::vector<uint8_t> bytes;
    int64_t at = 0;  // bytes handed to vorbisfile
    PageGate gate;

    ~Source() {
        if (vfOpen) ov_clear(&vf);
        if (file) std::fclose(file);
    }

    // Opens the file (if any) and the decoder on it; on failure says why.
    bool Open(const std::string& name, std::string* why) {
        if (!path.empty()) {
            struct stat st {};
            if (stat(path.c_str(), &st) != 0) {
                *why = "cannot open " + path + " (" + std::strerror(errno) + ")";
                return false;
            }
            if (!S_ISREG(st.st_mode)) {
                *why = "cannot open " + path + " (not a file)";
                return false;
            }
            file = std::fopen(path.c_str(), "rb");
            if (!file) {
                *why = "cannot open " + path + " (" + std::strerror(errno) + ")";
                return false;
            }
        }
        // No seek callback: vorbisfile then reads the stream in order and never searches the
        // file from its end for the last page (which with junk after the music takes time
        // growing with the square of the junk).
        vfOpen = ov_open_callbacks(this, &vf, nullptr, 0, {&Source::ReadIn, nullptr, nullptr, &Source::Tell}) == 0;
        if (!vfOpen) {
            // On failure vorbisfile has cleared the handle itself; clearing the zeroed handle
            // once more is harmless and frees anything a failed open may have left behind.
            ov_clear(&vf);
            *why = name + " is not an Ogg Vorbis file";
            return false;
        }
        return true;
    }

    // vorbisfile asks for bytes with size 1.
    static size_t ReadIn(void* ptr, size_t size, size_t n, void* self) {
        Source& s = *static_cast<Source*>(self);
        const size_t want = size * n;
        if (want == 0 || s.gate.Ended(s.at)) return 0;
        size_t got;
        if (s.file) {
            got = std::fread(ptr, 1, want, s.file);
        } else {
            got = std::min(want, s.bytes.size() - static_cast<size_t>(s.at));
            if (got) std::memcpy(ptr, s.bytes.data() + s.at, got);  // no bytes at all: data() may be null
        }
        got = s.gate.Pass(ptr, got, s.at);
        s.at += static_cast<int64_t>(got);
        return got / size;
    }
    static long Tell(void* self) { return static_cast<long>(static_cast<Source*>(self)->at); }
};

// The stream's state shared by its owner and the decoder thread.
struct MusicStream::Shared {
    std::unique_ptr<Source> source;
    std::string name;
    int32_t maxSeconds = 0;

    // Written by the decoder before state says Open (or, for why, Refused).
    int32_t rate = 0, channels = 0;
    int64_t capFrames = 0;
    std::string why;
    // Blocks of kBlockFrames frames each; the table is sized for the cap before state says
    // Open and never moves, and a block is filled before decoded tells the reader of it.
    std::vector<std::unique_ptr<int16_t[]>> blocks;

    std::atomic<State> state{State::Opening};
    std::atomic<int64_t> decoded{0};
    std::atomic<int64_t> blocksHeld{0};
    std::atomic<bool> decodeDone{false};
    std::atomic<bool> stop{false};

    std::mutex mutex;
    std::condition_variable changed;
    bool finished = false;  // under mutex: the decoder thread has let go

    void Settle(State s) {
        std::lock_guard<std::mutex> lock(mutex);
        state.store(s, std::memory_order_release);
        changed.notify_all();
    }
    // Refused: nothing to decode, said before the state tells of it.
    void Refuse() {
        source.reset();
        decodeDone.store(true, std::memory_order_release);
        Settle(State::Refused);
        Finish();
    }
    void Finish() {
        decodeDone.store(true, std::memory_order_release);
        std::lock_guard<std::mutex> lock(mutex);
        finished = true;
        changed.notify_all();
    }
};

MusicStream::MusicStream(int32_t maxSeconds) : maxSeconds_(maxSeconds) {}
MusicStream::~MusicStream() { Close(); }

void MusicStream::Start(const char* path) {
    Close();
    auto source = std::make_unique<Source>();
    source->path = path;
    Launch(std::move(source), path);
}

bool MusicStream::Open(const char* path, std::string* why) {
    Start(path);
    return WaitForOutcome(why);
}

bool MusicStream::OpenBytes(const uint8_t* data, size_t size, const char* name, std::string* why) {
    Close();
    auto source = std::make_unique<Source>();
    source->bytes.assign(data, data + size);
    Launch(std::move(source), name);
    return WaitForOutcome(why);
}

void MusicStream::Launch(std::unique_ptr<Source> source, const char* name) {
    shared_ = std::make_shared<Shared>();
    shared_->source = std::move(source);
    shared_->name = name;
    shared_->maxSeconds = maxSeconds_;
    read_ = 0;
    decoder_ = std::thread(&MusicStream::Decode, shared_);
}

bool MusicStream::WaitForOutcome(std::string* why) {
    std::unique_lock<std::mutex> lock(shared_->mutex);
    shared_->changed.wait(lock, [&] { return shared_->state.load() != State::Opening; });
    if (shared_->state.load() == State::Open) return true;
    *why = shared_->why;
    return false;
}

MusicStream::State MusicStream::GetState() const {
    return shared_ ? shared_->state.load(std::memory_order_acquire) : State::Closed;
}
std::string MusicStream::Why() const { return GetState() == State::Refused ? shared_->why : std::string(); }
int32_t MusicStream::Rate() const { return IsOpen() ? shared_->rate : 0; }
int32_t MusicStream::Channels() const { return IsOpen() ? shared_->channels : 0; }
int64_t MusicStream::CapFrames() const { return IsOpen() ? shared_->capFrames : 0; }
int64_t MusicStream::Decoded() const { return shared_ ? shared_->decoded.load(std::memory_order_acquire) : 0; }
bool MusicStream::DecodeDone() const { return !shared_ || shared_->decodeDone.load(std::memory_order_acquire); }
int64_t MusicStream::HeldFrames() const {
    return shared_ ? shared_->blocksHeld.load(std::memory_order_acquire) * kBlockFrames : 0;
}

void MusicStream::Decode(const std::shared_ptr<Shared>& shared) {
    Shared& s = *shared;
    // Decoding runs about a hundred times faster than playback, so the reader finds the frames
    // it needs from its first call on. The thread yields to the audio thread and the show while
    // it works through the rest: on a two-core machine the three would compete.
#ifdef __linux__
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
    if (!s.source->Open(s.name, &s.why)) return s.Refuse();
    OggVorbis_File* vf = &s.source->vf;
    const vorbis_info* info = ov_info(vf, -1);
    if (!info || info->rate < MusicStream::kMinRate || info->rate > MusicStream::kMaxRate) {
        s.why = s.name + " has a sample rate of " + std::to_string(info ? info->rate : 0) + " Hz; only " +
                std::to_string(MusicStream::kMinRate) + " to " + std::to_string(MusicStream::kMaxRate) +
                " Hz are played";
    } else if (info->channels < 1 || info->channels > MusicStream::kMaxChannels) {
        s.why = s.name + " has " + std::to_string(info->channels) + " channels; only mono and stereo are played";
    }
    if (!s.why.empty()) return s.Refuse();
    s.rate = static_cast<int32_t>(info->rate);
    s.channels = info->channels;
    s.capFrames = std::min<int64_t>(int64_t{s.maxSeconds} * s.rate, MusicStream::kMaxBytes / (int64_t{2} * s.channels));
    s.blocks.resize(static_cast<size_t>((s.capFrames + MusicStream::kBlockFrames - 1) / MusicStream::kBlockFrames));
    s.Settle(State::Open);

    const int64_t frameBytes = int64_t{2} * s.channels;
    int64_t done = 0;
    int section = 0;
    while (!s.stop.load(std::memory_order_relaxed)) {
        if (done >= s.capFrames) {
            // Anything more is past what the show could ever play.
            char probe[4096];
            long more;
            do more = ov_read(vf, probe, sizeof probe, 0, 2, 1, &section);
            while (more == OV_HOLE);
            if (more > 0)
                std::fprintf(stderr, "harvela: %s holds more than %d s of music; the rest is left out\n",
                             s.name.c_str(), s.maxSeconds);
            break;
        }
        const size_t block = static_cast<size_t>(done / MusicStream::kBlockFrames);
        const int64_t offset = done % MusicStream::kBlockFrames;
        if (!s.blocks[block]) {
            s.blocks[block].reset(new int16_t[static_cast<size_t>(MusicStream::kBlockFrames * s.channels)]);
            s.blocksHeld.fetch_add(1, std::memory_order_release);
        }
        const int64_t room = std::min(MusicStream::kBlockFrames - offset, s.capFrames - done) * frameBytes;
        const int want = static_cast<int>(std::min<int64_t>(room, 65536));
        char* dst = reinterpret_cast<char*>(s.blocks[block].get() + offset * s.channels);
        const long got = ov_read(vf, dst, want, 0 /* little-endian */, 2, 1 /* signed */, &section);
        if (got == OV_HOLE) continue;  // a gap in the data: go on with what follows
        if (got <= 0) break;           // the end, or data that cannot be decoded
        // A chained file may change its format in the middle; we play only the first one's.
        const vorbis_info* now = ov_info(vf, -1);
        if (!now || now->channels != s.channels || now->rate != s.rate) break;
        done += got / frameBytes;
        s.decoded.store(done, std::memory_order_release);
    }
    s.source.reset();  // the file is closed as soon as it is no longer read
    s.Finish();
}

int64_t MusicStream::Read(int16_t* out, int64_t frames) {
    if (!IsOpen()) return 0;
    Shared& s = *shared_;
    const int64_t ready = s.decoded.load(std::memory_order_acquire);
    const int64_t n = std::min(frames, ready - read_);
    if (n <= 0) return 0;
    for (int64_t left = n; left > 0;) {
        const size_t block = static_cast<size_t>(read_ / kBlockFrames);
        const int64_t offset = read_ % kBlockFrames;
        const int64_t take = std::min(left, kBlockFrames - offset);
        std::memcpy(out, s.blocks[block].get() + offset * s.channels, static_cast<size_t>(take * s.channels) * 2);
        out += take * s.channels;
        read_ += take;
        left -= take;
    }
    return n;
}

bool MusicStream::Ended() const { return DecodeDone() && read_ >= Decoded(); }

void MusicStream::Close() {
    if (shared_) {
        shared_->stop = true;
        std::unique_lock<std::mutex> lock(shared_->mutex);
        const bool finished = shared_->changed.wait_for(lock, std::chrono::milliseconds(kCloseWaitMs),
                                                        [&] { return shared_->finished; });
        lock.unlock();
        // A decoder still inside a read is left to finish by itself with its own share.
        if (finished) decoder_.join();
        else decoder_.detach();
    }
    shared_.reset();
    read_ = 0;
}

