// The AVX-512 form of the pixel loops (F, BW and VL): sixteen pixels per register, the ends of
// a run as masked blocks. Level scaling works on the bytes in place: each byte's product is
// formed in its own 16-bit lane, the even bytes' in the low half and the odd bytes' in the high
// half, so one byte blend puts a pixel back together with no shifts or packs. Where 512 bits do
// not help (the fade and brighten loops are already at memory speed, and minifying stretches
// gather) the AVX2 form does the work. Only this file's functions use AVX-512, and only once the
// processor has been asked (pixels.cpp).
#include "gfx/pixel_runs.h"

#if defined(HARVELA_HAVE_AVX512)
#include <immintrin.h>

// Every function below is compiled for AVX-512, and nothing else in the program is: a flag on the
// whole file would let AVX-512 copies of shared inline functions win at link time.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,avx512f,avx512bw,avx512vl"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,avx512f,avx512bw,avx512vl")
// gcc 12's AVX-512 intrinsics start many results from a deliberately undefined register, which
// its own flow analysis then reports as maybe uninitialised.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace {
// The first n of sixteen pixels (all of them for n of 16 or more).
inline __mmask16 FirstPixels(int64_t n) {
    return n >= 16 ? static_cast<__mmask16>(0xFFFF) : static_cast<__mmask16>((1u << n) - 1);
}
inline __m512i Load(__mmask16 m, const uint32_t* p) { return _mm512_maskz_loadu_epi32(m, p); }
inline void Store(uint32_t* p, __mmask16 m, __m512i v) { _mm512_mask_storeu_epi32(p, m, v); }
inline __m512i Level16(uint32_t level) { return _mm512_set1_epi16(static_cast<short>(level & 0xFFFF)); }

// The pixels of a run of n from dst up to dst's next 64-byte boundary: a first block that short
// lets every later one store whole cache lines. A 64-byte access across two lines costs about
// twice one within a line, and large pixel arrays start 16 bytes past a page boundary.
inline int64_t HeadPixels(const uint32_t* dst, int64_t n) {
    const int64_t head = static_cast<int64_t>((0 - reinterpret_cast<uintptr_t>(dst)) / 4 % 16);
    return head < n ? head : n;
}
constexpr __mmask16 kAllPixels = 0xFFFF;

// Calls block(i, mask) for blocks of up to sixteen pixels covering a run of n from dst, the
// mask giving the block's pixels: a head block (HeadPixels), whole ones, and the rest.
template <typename Block>
inline void Blocks16(const uint32_t* dst, int64_t n, Block block) {
    int64_t i = HeadPixels(dst, n);
    if (i > 0) block(0, FirstPixels(i));
    for (; i + 16 <= n; i += 16) block(i, kAllPixels);
    if (i < n) block(i, FirstPixels(n - i));
}

// Each 16-bit lane's even (low) byte moved to the top of the lane, and its odd byte to the bottom.
inline __m512i EvenUp(__m512i v) {
    return _mm512_shuffle_epi8(v, _mm512_broadcast_i32x4(_mm_setr_epi8(-1, 0, -1, 2, -1, 4, -1, 6, -1, 8, -1, 10,
                                                                         -1, 12, -1, 14)));
}
inline __m512i OddDown(__m512i v) {
    return _mm512_shuffle_epi8(v, _mm512_broadcast_i32x4(_mm_setr_epi8(1, -1, 3, -1, 5, -1, 7, -1, 9, -1, 11, -1,
                                                                         13, -1, 15, -1)));
}

// (c * level) >> 8 of every byte for levels 0 ... 255, in two halves: the even bytes' results
// in the low byte of each 16-bit lane (the high half of (c << 8) * level), the odd bytes' in the
// high byte (the top byte of c * level; the low byte is left over and Join drops it).
// Byte-saturating sums of halves add each byte on its own, so two sources' halves may be added
// before the halves are joined.
struct ScaledHalves {
    __m512i even, odd;
};
inline ScaledHalves ScaleHalves(__m512i v, __m512i level) {
    return {_mm512_mulhi_epu16(EvenUp(v), level), _mm512_mullo_epi16(OddDown(v), level)};
}
inline __m512i Join(__m512i even, __m512i odd) {
    return _mm512_mask_blend_epi8(static_cast<__mmask64>(0xAAAAAAAAAAAAAAAAull), even, odd);
}
inline __m512i ScaleBytes16(__m512i v, __m512i level) {
    const ScaledHalves s = ScaleHalves(v, level);
    return Join(s.even, s.odd);
}

void Scale(uint32_t* p, int64_t n, uint32_t level) { kAvx2Runs.scale(p, n, level); }
void AddGrey(uint32_t* p, int64_t n, uint32_t grey) { kAvx2Runs.addGrey(p, n, grey); }

void AddScaled(uint32_t* dst, const uint32_t* src, int32_t n, uint32_t level) {
    const __m512i l = Level16(level);
    Blocks16(dst, n, [&](int64_t i, __mmask16 m) {
        Store(dst + i, m, _mm512_adds_epu8(Load(m, dst + i), ScaleBytes16(Load(m, src + i), l)));
    });
}

// Calls block(i, mask, pixels) for blocks (as in Blocks16) of the stretched reads of a run that
// magnifies (step at most one pixel) and whose positions do not wrap round, the pixels read at
// columns min(accX >> 16, last). The sixteen columns of a block then lie within the sixteen
// from its first, so one load from there and one permute by the offsets fetch them. Returns
// false, doing nothing, for any other run (the AVX2 form gathers those).
template <typename Block>
bool MagnifiedRun(const uint32_t* dst, const uint32_t* src, int32_t n, uint32_t acc, uint32_t step, uint32_t last,
                  Block block) {
    if (n <= 0) return true;
    const uint64_t end = acc + static_cast<uint64_t>(n - 1) * step;
    if (step > 65536 || end >> 32) return false;
    const uint32_t runLast = static_cast<uint32_t>(end >> 16), readable = runLast < last ? runLast : last;
    const __m512i limit = _mm512_set1_epi32(static_cast<int>(readable));
    const __m512i steps = _mm512_mullo_epi32(_mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                                             _mm512_set1_epi32(static_cast<int>(step)));
    // Any block: the columns clamped and only the readable ones loaded.
    auto anyBlock = [&](int64_t i, __mmask16 m) {
        const uint32_t from = acc + static_cast<uint32_t>(i) * step;
        const uint32_t column = from >> 16, first = column < readable ? column : readable;
        const __m512i columns = _mm512_min_epu32(
            _mm512_srli_epi32(_mm512_add_epi32(_mm512_set1_epi32(static_cast<int>(from)), steps), 16), limit);
        const __m512i window = Load(FirstPixels(readable - first + 1), src + first);
        block(i, m, _mm512_permutexvar_epi32(_mm512_sub_epi32(columns, _mm512_set1_epi32(static_cast<int>(first))),
                                             window));
    };
    int64_t i = HeadPixels(dst, n);
    if (i > 0) anyBlock(0, FirstPixels(i));
    // Then whole blocks while all sixteen columns from the first are readable, which is all but
    // the last few: the positions carried from block to block and the first column taken from
    // them, no clamp and a plain load.
    const __m512i advance = _mm512_set1_epi32(static_cast<int>(16 * step));
    __m512i pos = _mm512_add_epi32(_mm512_set1_epi32(static_cast<int>(acc + static_cast<uint32_t>(i) * step)), steps);
    for (; i + 16 <= n; i += 16, pos = _mm512_add_epi32(pos, advance)) {
        const __m512i columns = _mm512_srli_epi32(pos, 16);
        const __m128i firstColumn = _mm512_castsi512_si128(columns);
        const uint32_t first = static_cast<uint32_t>(_mm_cvtsi128_si32(firstColumn));
        if (first + 15 > readable) break;
        const __m512i rel = _mm512_sub_epi32(columns, _mm512_broadcastd_epi32(firstColumn));
        block(i, kAllPixels, _mm512_permutexvar_epi32(rel, _mm512_loadu_si512(src + first)));
    }
    for (; i < n; i += 16) anyBlock(i, FirstPixels(n - i));
    return true;
}
constexpr uint32_t kNoLimit = 0xFFFFFFFFu;

void AddStretched(uint32_t* dst, const uint32_t* src, int32_t n, uint32_t acc, uint32_t step) {
    if (!MagnifiedRun(dst, src, n, acc, step, kNoLimit, [&](int64_t i, __mmask16 m, __m512i pixels) {
            Store(dst + i, m, _mm512_adds_epu8(Load(m, dst + i), pixels));
        }))
        kAvx2Runs.addStretched(dst, src, n, acc, step);
}

void AddStretchedScaled(uint32_t* dst, const uint32_t* src, int32_t n, uint32_t acc, uint32_t step,
                        uint32_t level) {
    const __m512i l = Level16(level);
    if (!MagnifiedRun(dst, src, n, acc, step, kNoLimit, [&](int64_t i, __mmask16 m, __m512i pixels) {
            Store(dst + i, m, _mm512_adds_epu8(Load(m, dst + i), ScaleBytes16(pixels, l)));
        }))
        kAvx2Runs.addStretchedScaled(dst, src, n, acc, step, level);
}

// A level of 0 leaves its source out (it adds nothing), which saves reading it: most frames of
// a dissolve sit at one end, and the level stretch scales its rows this way.
void CrossFade(uint32_t* dst, const uint32_t* a, const uint32_t* b, int64_t n, uint32_t levelA, uint32_t levelB) {
    if (levelB == 0 || levelA == 0) {
        const uint32_t* src = levelB == 0 ? a : b;
        const __m512i l = Level16(levelB == 0 ? levelA : levelB);
        Blocks16(dst, n, [&](int64_t i, __mmask16 m) { Store(dst + i, m, ScaleBytes16(Load(m, src + i), l)); });
        return;
    }
    const __m512i la = Level16(levelA), lb = Level16(levelB);
    Blocks16(dst, n, [&](int64_t i, __mmask16 m) {
        const ScaledHalves sa = ScaleHalves(Load(m, a + i), la), sb = ScaleHalves(Load(m, b + i), lb);
        Store(dst + i, m, Join(_mm512_adds_epu8(sa.even, sb.even), _mm512_adds_epu8(sa.odd, sb.odd)));
    });
}

void CopyStretched(uint32_t* dst, const uint32_t* src, int32_t n, uint32_t acc, uint32_t step, uint32_t last) {
    if (!MagnifiedRun(dst, src, n, acc, step, last,
                      [&](int64_t i, __mmask16 m, __m512i pixels) { Store(dst + i, m, pixels); }))
        kAvx2Runs.copyStretched(dst, src, n, acc, step, last);
}
}  // namespace
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

const PixelRuns kAvx512Runs = {"avx512",  Scale,    AddGrey, AddScaled, AddStretched, AddStretchedScaled,
                               CrossFade, CopyStretched};
#endif
