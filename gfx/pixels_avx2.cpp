// The AVX2 form of the pixel loops: eight pixels per register, the same byte arithmetic as
// the SSE2 form (the 256-bit unpack and pack work within 128-bit halves, so they pair up as
// in SSE2), but for the dissolve, which forms its products with the byte-pair multiply-add
// (ByteLevel); the stretched reads permute one or two plain loads where the columns lie close
// together and gather elsewhere. Only this file's functions use AVX2, and only
// once the processor has been asked (pixels.cpp); the tail of a run goes through the plain form.
#include "gfx/pixel_runs.h"

#if defined(HARVELA_HAVE_AVX2)
#include <immintrin.h>

// Every function below is compiled for AVX2, and nothing else in the program is: a flag on the
// whole file would let AVX2 copies of shared inline functions win at link time.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace {
inline __m256i Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
inline void Store(uint32_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
inline __m256i Level16(uint32_t level) { return _mm256_set1_epi16(static_cast<short>(level & 0xFFFF)); }

// Calls block(i) for every whole block of eight pixels of a run of n, two blocks a turn so that
// two loads are under way at once; returns where the rest of the run (under eight) starts.
template <typename Block>
inline int64_t WholeBlocks8(int64_t n, Block block) {
    int64_t i = 0;
    for (; i + 16 <= n; i += 16) {
        block(i);
        block(i + 8);
    }
    for (; i + 8 <= n; i += 8) block(i);
    return i;
}

// Eight pixels, each byte (c * level) >> 8 of the 16-bit product.
inline __m256i Scale8(__m256i v, __m256i level) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo = _mm256_mullo_epi16(_mm256_unpacklo_epi8(v, zero), level);
    const __m256i hi = _mm256_mullo_epi16(_mm256_unpackhi_epi8(v, zero), level);
    return _mm256_packus_epi16(_mm256_srli_epi16(lo, 8), _mm256_srli_epi16(hi, 8));
}

inline __m256i Gather8(const uint32_t* src, __m256i index) {
    return _mm256_i32gather_epi32(reinterpret_cast<const int*>(src), index, 4);
}

// Eight source pixels at the given columns, the first of which is `first` and the last `final`.
// When they all lie within the sixteen pixels from `first` and those may be read (up to column
// `readable`), two loads and two permutes fetch them, much faster than a gather; the zooms and
// stretched sprites step by at most about two pixels, so nearly every block goes this way.
inline __m256i Sample8(const uint32_t* src, __m256i columns, uint32_t first, uint32_t final, uint32_t readable) {
    if (final - first < 16 && first + 15 <= readable) {
        const __m256i rel = _mm256_sub_epi32(columns, _mm256_set1_epi32(static_cast<int>(first)));
        const __m256i lo = _mm256_permutevar8x32_epi32(Load(src + first), rel);
        const __m256i hi = _mm256_permutevar8x32_epi32(Load(src + first + 8), rel);
        return _mm256_blendv_epi8(lo, hi, _mm256_cmpgt_epi32(rel, _mm256_set1_epi32(7)));
    }
    return Gather8(src, columns);
}

// The last column a run of n stretched reads from acc touches, or 0 when the positions wrap
// round (then every block gathers).
inline uint32_t LastColumn(int32_t n, uint32_t acc, uint32_t step) {
    if (n <= 0) return 0;
    const uint64_t end = acc + static_cast<uint64_t>(n - 1) * step;
    return end >> 32 ? 0 : static_cast<uint32_t>(end >> 16);
}

// Eight pixels, each byte (c * level) >> 8 for levels 0 ... 255, without unpacking: the even
// bytes moved to the top of their 16-bit lanes and the high half of the product kept, the odd
// bytes multiplied in place of the low byte and the product's top byte kept.
inline __m256i ScaleBytes8(__m256i v, __m256i level) {
    const __m256i even = _mm256_mulhi_epu16(_mm256_slli_epi16(v, 8), level);
    const __m256i odd = _mm256_mullo_epi16(_mm256_srli_epi16(v, 8), level);
    return _mm256_or_si256(even, _mm256_and_si256(odd, _mm256_set1_epi16(static_cast<short>(0xFF00))));
}

// As ScaleBytes8, the bytes moved into place by byte shuffles instead of shifts: the same
// result, with two of the six steps on the shuffle port rather than the multiply ports, which
// the cross-fade, with two sources to scale, keeps busier than the other loops.
inline __m256i ScaleBytesShuffled8(__m256i v, __m256i level) {
    const __m256i evenUp = _mm256_setr_epi8(-1, 0, -1, 2, -1, 4, -1, 6, -1, 8, -1, 10, -1, 12, -1, 14, -1, 0, -1, 2,
                                            -1, 4, -1, 6, -1, 8, -1, 10, -1, 12, -1, 14);
    const __m256i oddDown = _mm256_setr_epi8(1, -1, 3, -1, 5, -1, 7, -1, 9, -1, 11, -1, 13, -1, 15, -1, 1, -1, 3, -1,
                                             5, -1, 7, -1, 9, -1, 11, -1, 13, -1, 15, -1);
    const __m256i even = _mm256_mulhi_epu16(_mm256_shuffle_epi8(v, evenUp), level);
    const __m256i odd = _mm256_mullo_epi16(_mm256_shuffle_epi8(v, oddDown), level);
    return _mm256_or_si256(even, _mm256_and_si256(odd, _mm256_set1_epi16(static_cast<short>(0xFF00))));
}

// A level 0 ... 255 for the byte-pair multiply-add, as in the AVX-512 form's ByteLevel: pairs
// (c, 0) and (0, c), c the level as a signed byte, give each even and odd byte's top byte
// (x * c) >> 8 mod 256, and from 128 up adding x back mends it. No shifts or masks prepare the
// bytes, but without AVX-512's masked shuffle and add the join and the add-back take three
// steps more: for one source that comes to ScaleBytes8's six and measured no faster, so only
// the dissolve, which joins and adds back once for two sources, uses it.
struct ByteLevel {
    __m256i even, odd;  // (c, 0) and (0, c) in every 16-bit lane
};
inline ByteLevel MakeByteLevel(uint32_t level) {
    const uint32_t c = level & 0xFF;
    return {_mm256_set1_epi16(static_cast<short>(c)), _mm256_set1_epi16(static_cast<short>(c << 8))};
}
// (x * level) >> 8 mod 256 of every byte, less x from 128 up: the even bytes' results moved
// down from the top of their lanes by a byte shuffle (on the port the multiplies leave free;
// a blend in place of the mask and OR measured slower), the odd bytes' already in place.
inline __m256i JoinTops(__m256i even, __m256i odd) {
    const __m256i topToBottom = _mm256_setr_epi8(1, -1, 3, -1, 5, -1, 7, -1, 9, -1, 11, -1, 13, -1, 15, -1, 1, -1, 3,
                                                 -1, 5, -1, 7, -1, 9, -1, 11, -1, 13, -1, 15, -1);
    return _mm256_or_si256(_mm256_shuffle_epi8(even, topToBottom),
                           _mm256_and_si256(odd, _mm256_set1_epi16(static_cast<short>(0xFF00))));
}

void Scale(uint32_t* p, int64_t n, uint32_t level) {
    const __m256i l = Level16(level);
    const int64_t i = WholeBlocks8(n, [&](int64_t k) { Store(p + k, Scale8(Load(p + k), l)); });
    kPlainRuns.scale(p + i, n - i, level);
}

void AddGrey(uint32_t* p, int64_t n, uint32_t grey) {
    const __m256i g = _mm256_set1_epi8(static_cast<char>(grey & 0xFF));
    const int64_t i = WholeBlocks8(n, [&](int64_t k) { Store(p + k, _mm256_adds_epu8(Load(p + k), g)); });
    kPlainRuns.addGrey(p + i, n - i, grey);
}

void AddScaled(uint32_t* dst, const uint32_t* src, int32_t n, uint32_t level) {
    const __m256i l = Level16(level);
    const auto i = static_cast<int32_t>(
        WholeBlocks8(n, [&](int64_t k) { Store(dst + k, _mm256_adds_epu8(Load(dst + k), ScaleBytes8(Load(src + k), l))); }));
    kPlainRuns.addScaled(dst + i, src + i, n - i, level);
}

// The number of leading whole blocks of eight stretched reads of a run that lie within the
// eight columns from the block's first and read no column past `readable`: every block of a
// magnifying run (step at most one pixel) up to the end of the readable columns. Block k
// starts at column (acc + 8 k step) >> 16, which must not pass readable - 7; readable is 0 for
// a run that wraps round, so the positions counted here never wrap.
inline int32_t NearBlocks(int32_t n, uint32_t acc, uint32_t step, uint32_t readable) {
    if (step > 65536 || readable < 7 || n < 8) return 0;
    const uint64_t limit = static_cast<uint64_t>(readable - 6) << 16, stride = 8 * static_cast<uint64_t>(step);
    // A run with step 0 reads only its first column, readable at most, so it stops here too.
    if (acc >= limit) return 0;
    const uint64_t blocks = (limit - acc + stride - 1) / stride;
    return static_cast<int32_t>(blocks < static_cast<uint64_t>(n / 8) ? blocks : n / 8);
}

// Calls block(i, pixels) for each whole block of eight stretched reads of a run, reading no
// column past `readable` (at most the run's last one); returns the number of pixels done and
// moves acc past them. clamp(columns) limits the columns of the blocks that reach past
// `readable`, which are the only ones where a limit can matter.
template <typename Clamp, typename Block>
int32_t StretchedBlocks(const uint32_t* src, int32_t n, uint32_t& acc, uint32_t step, uint32_t readable,
                        Clamp clamp, Block block) {
    const __m256i steps = _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7),
                                             _mm256_set1_epi32(static_cast<int>(step)));
    const int32_t near = NearBlocks(n, acc, step, readable);
    // A near block's columns all lie within the eight from its first: one load from the first,
    // taken from the scalar position's whole part, and one permute by the offsets, taken from
    // its fraction. The fraction sits in the low half of every 32-bit lane, where a 16-bit add
    // carries it on from block to block, dropping the whole pixels and leaving the top half 0:
    // one step a block, where broadcasting the scalar fraction would take two on the port the
    // permute uses (AVX2 has no broadcast from a general register).
    __m256i fraction = _mm256_set1_epi32(static_cast<int>(acc & 0xFFFF));
    const __m256i advance = _mm256_set1_epi32(static_cast<int>(8 * step & 0xFFFF));
    auto nearBlock = [&](int32_t i) {
        const __m256i offsets = _mm256_srli_epi32(_mm256_add_epi32(fraction, steps), 16);
        block(i, _mm256_permutevar8x32_epi32(Load(src + (acc >> 16)), offsets));
        fraction = _mm256_add_epi16(fraction, advance);
        acc += 8 * step;
    };
    int32_t i = 0;
    // Two blocks a turn: the loop's own count and jump are a good part of a block's work.
    for (; i + 16 <= 8 * near; i += 16) {
        nearBlock(i);
        nearBlock(i + 8);
    }
    if (i < 8 * near) {
        nearBlock(i);
        i += 8;
    }
    __m256i pos = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(acc)), steps);
    const __m256i stride = _mm256_set1_epi32(static_cast<int>(8 * step));
    for (; i + 8 <= n; i += 8, acc += 8 * step, pos = _mm256_add_epi32(pos, stride))
        block(i, Sample8(src, clamp(_mm256_srli_epi32(pos, 16)), acc >> 16, (acc + 7 * step) >> 16, readable));
    return i;
}
inline __m256i Unclamped(__m256i columns) { return columns; }

void AddStretched(uint32_t* dst, const uint32_t* src, int32_t n, uint32_t acc, uint32_t step) {
    const int32_t i = StretchedBlocks(src, n, acc, step, LastColumn(n, acc, step), Unclamped, [&](int32_t k, __m256i pixels) {
        Store(dst + k, _mm256_adds_epu8(Load(dst + k), pixels));
    });
    kPlainRuns.addStretched(dst + i, src, n - i, acc, step);
}

void AddStretchedScaled(uint32_t* dst, const uint32_t* src, int32_t n, uint32_t acc, uint32_t step,
                        uint32_t level) {
    const __m256i l = Level16(level);
    const int32_t i = StretchedBlocks(src, n, acc, step, LastColumn(n, acc, step), Unclamped, [&](int32_t k, __m256i pixels) {
        Store(dst + k, _mm256_adds_epu8(Load(dst + k), ScaleBytes8(pixels, l)));
    });
    kPlainRuns.addStretchedScaled(dst + i, src, n - i, acc, step, level);
}

// A level of 0 leaves its source out (it adds nothing), which saves reading it: most frames of
// a dissolve sit at one end.
void CrossFade(uint32_t* dst, const uint32_t* a, const uint32_t* b, int64_t n, uint32_t levelA, uint32_t levelB) {
    const __m256i la = Level16(levelA), lb = Level16(levelB);
    int64_t i = 0;
    if (levelB == 0 || levelA == 0) {
        const uint32_t* src = levelB == 0 ? a : b;
        const __m256i l = levelB == 0 ? la : lb;
        i = WholeBlocks8(n, [&](int64_t k) { Store(dst + k, ScaleBytes8(Load(src + k), l)); });
    } else if (levelA + levelB == 255) {
        // Levels summing to 255 (every dissolve) never saturate, and exactly one of them is 128
        // or more: the two sources' top bytes may then be summed before the join, and only that
        // source added back.
        const bool aHigh = levelA >= 128;
        const uint32_t* high = aHigh ? a : b;
        const uint32_t* low = aHigh ? b : a;
        const ByteLevel lh = MakeByteLevel(aHigh ? levelA : levelB), ll = MakeByteLevel(aHigh ? levelB : levelA);
        i = WholeBlocks8(n, [&](int64_t k) {
            const __m256i vh = Load(high + k), vl = Load(low + k);
            const __m256i even =
                _mm256_add_epi8(_mm256_maddubs_epi16(vh, lh.even), _mm256_maddubs_epi16(vl, ll.even));
            const __m256i odd = _mm256_add_epi8(_mm256_maddubs_epi16(vh, lh.odd), _mm256_maddubs_epi16(vl, ll.odd));
            Store(dst + k, _mm256_add_epi8(JoinTops(even, odd), vh));
        });
    } else {
        for (; i + 8 <= n; i += 8)
            Store(dst + i, _mm256_adds_epu8(ScaleBytesShuffled8(Load(a + i), la), ScaleBytesShuffled8(Load(b + i), lb)));
    }
    kPlainRuns.crossFade(dst + i, a + i, b + i, n - i, levelA, levelB);
}

void CopyStretched(uint32_t* dst, const uint32_t* src, int32_t n, uint32_t acc, uint32_t step, uint32_t last) {
    // Only columns up to `last` are read: whole windows only where the run stays short of it.
    const uint32_t runLast = LastColumn(n, acc, step);
    const __m256i lastColumn = _mm256_set1_epi32(static_cast<int>(last));
    const int32_t i = StretchedBlocks(
        src, n, acc, step, runLast < last ? runLast : last,
        [&](__m256i columns) { return _mm256_min_epu32(columns, lastColumn); },
        [&](int32_t k, __m256i pixels) { Store(dst + k, pixels); });
    kPlainRuns.copyStretched(dst + i, src, n - i, acc, step, last);
}
}  // namespace

const PixelRuns kAvx2Runs = {"avx2",           Scale,     AddGrey,      AddScaled, AddStretched, AddStretchedScaled,
                             CrossFade, CopyStretched};

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif
