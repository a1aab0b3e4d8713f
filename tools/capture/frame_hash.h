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
#if defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
#include <immintrin.h>
#define HARVELA_FRAME_HASH_AVX2 1
#endif

constexpr uint64_t kFrameHashBasis = 14695981039346656037ull;
constexpr uint64_t kFrameHashPrime = 1099511628211ull;

#ifdef __SSE2__
// The same chains two to an SSE2 register, for 32-bit x86, where a 64-bit multiply is three
// 32-bit ones and eight chains do not fit the registers. The prime is 2^40 + 0x1B3, so with
// x = h ^ byte split into halves xl and xh, h * prime mod 2^64 has the low half
// low32(xl * 0x1B3) and the high half high32(xl * 0x1B3) + xh * 0x1B3 + (xl << 8) mod 2^32:
// the low halves run a chain of their own, which the high halves follow. Each half sits in the
// low 32 bits of a 64-bit lane, where one 32 x 32 -> 64 multiply (pmuludq) takes it; the low
// half's product keeps its high 32 bits beside it for the high half's step. Measured under Wine,
// eight 512x384 frames at a time, per frame: 1.4 ms in plain code, 0.43 ms with the high half
// kept in the top of one 64-bit lane (two more shifts a step), 0.27 ms in halves.
template <size_t K>
inline void HashFramesSse2(const uint32_t* const* frames, size_t count, uint64_t* hashes) {
    static_assert(K % 2 == 0 && kFrameHashPrime == (uint64_t{1} << 40) + 0x1B3u);
    const __m128i prime = _mm_set1_epi64x(0x1B3), byteMask = _mm_set1_epi64x(0xFF);
    __m128i lo[K / 2], hi[K / 2];
    for (size_t k = 0; k < K / 2; ++k) {
        lo[k] = _mm_set1_epi64x(static_cast<long long>(kFrameHashBasis & 0xFFFFFFFFu));
        hi[k] = _mm_set1_epi64x(static_cast<long long>(kFrameHashBasis >> 32));
    }
    for (size_t i = 0; i < count; ++i) {
        for (size_t k = 0; k < K / 2; ++k) {
            // The two frames' words, one to a 64-bit lane.
            const __m128i w = _mm_unpacklo_epi64(_mm_cvtsi32_si128(static_cast<int>(frames[2 * k][i])),
                                                 _mm_cvtsi32_si128(static_cast<int>(frames[2 * k + 1][i])));
            __m128i l = lo[k], h = hi[k];
            const auto step = [&](__m128i byte) {
                const __m128i x = _mm_xor_si128(l, byte);
                l = _mm_mul_epu32(x, prime);
                h = _mm_add_epi32(_mm_mul_epu32(h, prime), _mm_add_epi32(_mm_srli_epi64(l, 32), _mm_slli_epi32(x, 8)));
            };
            step(_mm_and_si128(w, byteMask));
            step(_mm_and_si128(_mm_srli_epi64(w, 8), byteMask));
            step(_mm_and_si128(_mm_srli_epi64(w, 16), byteMask));
            step(_mm_srli_epi64(w, 24));
            lo[k] = l;
            hi[k] = h;
        }
    }
    // Each lane's two halves back together: the high half's low 32 bits over the low half's.
    for (size_t k = 0; k < K / 2; ++k) {
        const __m128i whole = _mm_or_si128(_mm_slli_epi64(hi[k], 32), _mm_and_si128(lo[k], _mm_set1_epi64x(0xFFFFFFFFu)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(hashes + 2 * k), whole);
    }
}
#endif

#ifdef HARVELA_FRAME_HASH_AVX2
// The split halves of HashFramesSse2, four chains to a 256-bit register, for the 32-bit build
// on processors that have AVX2 (chosen at run time, so the program still runs on SSE2 alone).
// Measured under Wine, eight 512x384 frames at a time: 0.34 ms a frame with SSE2, whose eight
// registers cannot hold the chains, 0.24 ms here (the 64-bit build's plain form: 0.20 ms).
template <size_t K>
__attribute__((target("avx2"))) inline void HashFramesAvx2(const uint32_t* const* frames, size_t count,
                                                           uint64_t* hashes) {
    static_assert(K % 4 == 0 && kFrameHashPrime == (uint64_t{1} << 40) + 0x1B3u);
    const __m256i prime = _mm256_set1_epi64x(0x1B3), byteMask = _mm256_set1_epi64x(0xFF);
    __m256i lo[K / 4], hi[K / 4];
    for (size_t k = 0; k < K / 4; ++k) {
        lo[k] = _mm256_set1_epi64x(static_cast<long long>(kFrameHashBasis & 0xFFFFFFFFu));
        hi[k] = _mm256_set1_epi64x(static_cast<long long>(kFrameHashBasis >> 32));
    }
    for (size_t i = 0; i < count; ++i) {
#pragma GCC unroll 4
        for (size_t k = 0; k < K / 4; ++k) {
            // The four frames' words, one to a 64-bit lane.
            const uint32_t* const* f = frames + 4 * k;
            const __m256i w = _mm256_cvtepu32_epi64(_mm_setr_epi32(static_cast<int>(f[0][i]), static_cast<int>(f[1][i]),
                                                                   static_cast<int>(f[2][i]), static_cast<int>(f[3][i])));
            __m256i l = lo[k], h = hi[k];
            const auto step = [&](__m256i byte) __attribute__((target("avx2"))) {
                const __m256i x = _mm256_xor_si256(l, byte);
                l = _mm256_mul_epu32(x, prime);
                h = _mm256_add_epi32(_mm256_mul_epu32(h, prime),
                                     _mm256_add_epi32(_mm256_srli_epi64(l, 32), _mm256_slli_epi32(x, 8)));
            };
            step(_mm256_and_si256(w, byteMask));
            step(_mm256_and_si256(_mm256_srli_epi64(w, 8), byteMask));
            step(_mm256_and_si256(_mm256_srli_epi64(w, 16), byteMask));
            step(_mm256_srli_epi64(w, 24));
            lo[k] = l;
            hi[k] = h;
        }
    }
    for (size_t k = 0; k < K / 4; ++k) {
        const __m256i whole =
            _mm256_or_si256(_mm256_slli_epi64(hi[k], 32), _mm256_and_si256(lo[k], _mm256_set1_epi64x(0xFFFFFFFFu)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(hashes + 4 * k), whole);
    }
}

// Whether this processor (and its system, which must save the wide registers) runs AVX2.
inline bool FrameHashHasAvx2() {
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
    return has;
}
#endif

// Runs the FNV-1a chains of K frames side by side. One chain is a serial run of multiplies
// whose latency, not the multiplier's throughput, sets the pace; interleaving several keeps the
// multiplier busy (measured: 1.0 ms for one 512x384 frame alone, 0.42 ms per frame four at a
// time, 0.34 ms eight at a time). Unrolled, the chains stay in registers: GCC otherwise stores
// each back to memory every step (0.29 ms a frame eight at a time, 0.20 ms unrolled, which is
// one multiply a cycle; clang unrolls it by itself).
template <size_t K>
inline void HashFramesInterleaved(const uint32_t* const* frames, size_t count, uint64_t* hashes) {
#ifdef __SSE2__
    if constexpr (sizeof(void*) < 8 && K % 2 == 0) {
#ifdef HARVELA_FRAME_HASH_AVX2
        if constexpr (K % 4 == 0)
            if (FrameHashHasAvx2()) return HashFramesAvx2<K>(frames, count, hashes);
#endif
        return HashFramesSse2<K>(frames, count, hashes);
    }
#endif
    uint64_t h[K];
    for (size_t k = 0; k < K; ++k) h[k] = kFrameHashBasis;
    for (size_t i = 0; i < count; ++i) {
#pragma GCC unroll 8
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
