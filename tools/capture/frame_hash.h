// The one frame hash of the project: 64-bit FNV-1a over the bytes of the pixel words, each word
// low byte first (the memory order on the show's little-endian targets), top byte included, so a
// change in any byte of any pixel changes it. The capture tool's --hashes lines and the tests'
// fingerprints both come from here. Header-only and free of the show, so that nothing gains a
// dependency by using it.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

constexpr uint64_t kFrameHashBasis = 14695981039346656037ull;
constexpr uint64_t kFrameHashPrime = 1099511628211ull;

#ifdef __SSE2__
// The same chains two to an SSE2 register, one in each 64-bit lane, for 32-bit x86, where a
// 64-bit multiply is three 32-bit ones and the chains do not fit the registers (measured under
// Wine, eight frames at a time: 1.4 ms a frame in plain code, 0.64 ms here). The prime is 2^40 + 0x1B3, so
// h * prime = lo * 0x1B3 + ((hi * 0x1B3) << 32) + (h << 40), with lo and hi h's halves:
// two 32 x 32 -> 64 multiplies, the same value modulo 2^64.
template <size_t K>
inline void HashFramesSse2(const uint32_t* const* frames, size_t count, uint64_t* hashes) {
    static_assert(K % 2 == 0 && kFrameHashPrime == (uint64_t{1} << 40) + 0x1B3u);
    const __m128i prime = _mm_set1_epi64x(0x1B3), byteMask = _mm_set1_epi64x(0xFF);
    __m128i h[K / 2];
    for (size_t k = 0; k < K / 2; ++k) h[k] = _mm_set1_epi64x(static_cast<long long>(kFrameHashBasis));
    for (size_t i = 0; i < count; ++i) {
        for (size_t k = 0; k < K / 2; ++k) {
            // The two frames' words, one per lane.
            const __m128i w = _mm_unpacklo_epi64(_mm_cvtsi32_si128(static_cast<int>(frames[2 * k][i])),
                                                 _mm_cvtsi32_si128(static_cast<int>(frames[2 * k + 1][i])));
            for (int shift = 0; shift < 32; shift += 8) {
                const __m128i x = _mm_xor_si128(h[k], _mm_and_si128(_mm_srl_epi64(w, _mm_cvtsi32_si128(shift)), byteMask));
                const __m128i high = _mm_slli_epi64(_mm_mul_epu32(_mm_srli_epi64(x, 32), prime), 32);
                h[k] = _mm_add_epi64(_mm_add_epi64(_mm_mul_epu32(x, prime), high), _mm_slli_epi64(x, 40));
            }
        }
    }
    for (size_t k = 0; k < K / 2; ++k) _mm_storeu_si128(reinterpret_cast<__m128i*>(hashes + 2 * k), h[k]);
}
#endif

// Runs the FNV-1a chains of K frames side by side. One chain is a serial run of multiplies
// whose latency, not the multiplier's throughput, sets the pace; interleaving several keeps the
// multiplier busy (measured: 1.0 ms for one 512x384 frame alone, 0.42 ms per frame four at a
// time, 0.34 ms eight at a time).
template <size_t K>
inline void HashFramesInterleaved(const uint32_t* const* frames, size_t count, uint64_t* hashes) {
#ifdef __SSE2__
    if constexpr (sizeof(void*) < 8 && K % 2 == 0) return HashFramesSse2<K>(frames, count, hashes);
#endif
    uint64_t h[K];
    for (size_t k = 0; k < K; ++k) h[k] = kFrameHashBasis;
    for (size_t i = 0; i < count; ++i) {
        for (size_t k = 0; k < K; ++k) {
            const uint32_t w = frames[k][i];
            h[k] = (h[k] ^ (w & 0xFF)) * kFrameHashPrime;
            h[k] = (h[k] ^ ((w >> 8) & 0xFF)) * kFrameHashPrime;
            h[k] = (h[k] ^ ((w >> 16) & 0xFF)) * kFrameHashPrime;
            h[k] = (h[k] ^ (w >> 24)) * kFrameHashPrime;
        }
    }
    std::copy(h, h + K, hashes);
}

// The hash of one frame of count pixels.
inline uint64_t HashFrame(const uint32_t* pixels, size_t count) {
    uint64_t h;
    HashFramesInterleaved<1>(&pixels, count, &h);
    return h;
}

// Frames collected a few at a time (copied, since the show redraws its target in place) and
// hashed together, for runs over many frames.
class FrameHashBatch {
public:
    static constexpr size_t kFrames = 8;
    explicit FrameHashBatch(size_t pixelsPerFrame)
        : pixels_(pixelsPerFrame), store_(kFrames * pixelsPerFrame) {}

    // Copies a frame in; true when the batch is full and wants hashing.
    bool Add(const uint32_t* frame) {
        std::copy(frame, frame + pixels_, store_.begin() + size_ * pixels_);
        return ++size_ == kFrames;
    }
    size_t Size() const { return size_; }
    // The i-th frame added since the last Hash.
    const uint32_t* Frame(size_t i) const { return store_.data() + i * pixels_; }
    // The hashes of the frames held, in the order added, into hashes[0 ... Size()). The batch
    // keeps its frames until the next Add after this.
    void Hash(uint64_t* hashes) {
        const uint32_t* frames[kFrames];
        uint64_t all[kFrames];
        // A part-filled batch repeats its first frame in the empty places, hashed and dropped.
        for (size_t k = 0; k < kFrames; ++k) frames[k] = Frame(k < size_ ? k : 0);
        HashFramesInterleaved<kFrames>(frames, pixels_, all);
        std::copy(all, all + size_, hashes);
        size_ = 0;
    }

private:
    size_t pixels_;
    size_t size_ = 0;
    std::vector<uint32_t> store_;
};
