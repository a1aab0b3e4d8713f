// The AVX-512 form of the pixel loops (F, BW and VL): sixteen pixels per register, the ends of
// a run as masked blocks. Level scaling works on the bytes in place: each byte's product is
// formed in its own 16-bit lane by the byte-pair multiply-add, and one byte shuffle puts a
// pixel back together (ByteLevel). Sources are read in whole lines (LineSource). Where 512
// bits do not help (the fade and brighten loops are already at memory speed, and minifying
// stretches gather) the AVX2 form does the work. Only this file's functions use AVX-512, and
// only once the processor has been asked (pixels.cpp).
#include "gfx/pixel_runs.h"

#if defined(HARVELA_HAVE_AVX512)
#include <immintrin.h>

#include <tuple>
#include <type_traits>
#include <utility>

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

// The pixels of a run of n from dst up to dst's next 64-byte boundary: a first block that short
// lets every later one store whole cache lines. A 64-byte access across two lines costs about
// twice one within a line, and large pixel arrays start 16 bytes past a page boundary.
inline int64_t HeadPixels(const uint32_t* dst, int64_t n) {
    const int64_t head = static_cast<int64_t>((0 - reinterpret_cast<uintptr_t>(dst)) / 4 % 16);
    return head < n ? head : n;
}
constexpr __mmask16 kAllPixels = 0xFFFF;

// One source of a run read in the destination's whole blocks with whole-line loads. Pictures
// start 16 bytes past a line (the allocator's header), so beside a line-aligned destination
// each of their blocks would straddle two lines, and such loads cost more than the
// arithmetic. Instead every line is loaded once and each block is cut from two neighbouring
// lines by one permute. Made at the first block to read, src + i.
class LineSource {
public:
    LineSource(const uint32_t* src, int64_t i)
        : LineSource(src + i, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(src + i) / 4 % 16)) {}
    // The next block; reads the source up to 31 pixels past the block's first.
    __m512i Next() {
        line_ += 16;
        const __m512i next = _mm512_load_si512(line_);
        const __m512i block = _mm512_permutex2var_epi32(current_, cut_, next);
        current_ = next;
        return block;
    }

private:
    // skip: the pixels from the start of first's line to first.
    LineSource(const uint32_t* first, uint32_t skip)
        : line_(first - skip),
          cut_(_mm512_add_epi32(_mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                                _mm512_set1_epi32(static_cast<int>(skip)))),
          // Only the pixels from first on: those before it may lie outside the source.
          current_(_mm512_maskz_load_epi32(static_cast<__mmask16>(0xFFFF << skip), line_)) {}

    const uint32_t* line_;  // the line holding the next block's first pixel
    __m512i cut_, current_;
};

// Calls body(i, mask, block of each source at i) for blocks of up to sixteen pixels covering a
// run of n from dst, the mask giving the block's pixels: a head block (HeadPixels), whole ones,
// and the rest. Whole blocks with 32 pixels left come through LineSource; the others are loaded
// as they lie. Each source may be dst itself, or must not overlap it: a block's pixels and the
// next block's are read before the block is stored.
template <typename Body, typename... Sources>
inline void SourceBlocks16(const uint32_t* dst, int64_t n, Body body, Sources... src) {
    int64_t i = HeadPixels(dst, n);
    if (i > 0) body(0, FirstPixels(i), Load(FirstPixels(i), src)...);
    if (i + 32 <= n) {
        std::tuple lines(LineSource(src, i)...);
        for (; i + 32 <= n; i += 16) std::apply([&](auto&... line) { body(i, kAllPixels, line.Next()...); }, lines);
    }
    for (; i < n; i += 16) body(i, FirstPixels(n - i), Load(FirstPixels(n - i), src + i)...);
}

// A level 0 ... 255 for the byte-pair multiply-add (vpmaddubsw: unsigned bytes times signed
// bytes, each pair's two products summed into a 16-bit lane). The level goes in as the signed
// byte c = level, or level - 256 from 128 up, beside a 0 that leaves the pair's other byte out:
// pairs (c, 0) give each even byte's product x * c, pairs (0, c) each odd byte's, exact in the
// lane, whose top byte is then (x * c) >> 8 mod 256. From 128 up that is (x * level) >> 8 - x
// mod 256, and adding x back mends it. One multiply a byte, as a 16-bit product would need,
// but no unpacking, shifting or masking of the bytes first, which leaves the shuffle port
// nearly free.
struct ByteLevel {
    __m512i even, odd;   // (c, 0) and (0, c) in every 16-bit lane
    __mmask64 addBack;   // every byte when level >= 128, none otherwise
};
inline ByteLevel MakeByteLevel(uint32_t level) {
    const uint32_t c = level & 0xFF;
    return {_mm512_set1_epi16(static_cast<short>(c)), _mm512_set1_epi16(static_cast<short>(c << 8)),
            c >= 128 ? ~static_cast<__mmask64>(0) : 0};
}
// (x * level) >> 8 of every byte: the even bytes' results moved down from the top of their
// lanes within each 16-byte lane, the odd bytes' already in place.
inline __m512i JoinTops(__m512i even, __m512i odd) {
    const __m512i topToBottom = _mm512_broadcast_i32x4(_mm_setr_epi8(1, -1, 3, -1, 5, -1, 7, -1, 9, -1, 11, -1, 13,
                                                                      -1, 15, -1));
    return _mm512_mask_shuffle_epi8(odd, static_cast<__mmask64>(0x5555555555555555ull), even, topToBottom);
}
inline __m512i ScaleBytes16(__m512i v, const ByteLevel& level) {
    const __m512i joined = JoinTops(_mm512_maddubs_epi16(v, level.even), _mm512_maddubs_epi16(v, level.odd));
    return _mm512_mask_add_epi8(joined, level.addBack, joined, v);
}

void Scale(uint32_t* p, int64_t n, uint32_t level) { kAvx2Runs.scale(p, n, level); }
void AddGrey(uint32_t* p, int64_t n, uint32_t grey) { kAvx2Runs.addGrey(p, n, grey); }

void AddScaled(uint32_t* dst, const uint32_t* src, int32_t n, uint32_t level) {
    const ByteLevel l = MakeByteLevel(level);
    SourceBlocks16(
        dst, n,
        [&](int64_t i, __mmask16 m, __m512i d, __m512i v) {
            Store(dst + i, m, _mm512_adds_epu8(d, ScaleBytes16(v, l)));
        },
        static_cast<const uint32_t*>(dst), src);
}

// Calls block(i, mask, pixels) for blocks (as in SourceBlocks16) of the stretched reads of a run that
// magnifies (step at most one pixel) and whose positions do not wrap round, the pixels read at
// columns min(accX >> 16, last) and passed through prepare. The sixteen columns of a block then
// lie within the sixteen from its first, so one load from there and one permute by the offsets
// fetch them. Returns false, doing nothing, for any other run (the AVX2 form gathers those).
struct Unprepared {
    __m512i operator()(__m512i v) const { return v; }
};
template <typename Block, typename Prepare = Unprepared>
bool MagnifiedRun(const uint32_t* dst, const uint32_t* src, int32_t n, uint32_t acc, uint32_t step, uint32_t last,
                  Block block, Prepare prepare = {}) {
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
        const __m512i window = prepare(Load(FirstPixels(readable - first + 1), src + first));
        block(i, m, _mm512_permutexvar_epi32(_mm512_sub_epi32(columns, _mm512_set1_epi32(static_cast<int>(first))),
                                             window));
    };
    int64_t i = HeadPixels(dst, n);
    if (i > 0) anyBlock(0, FirstPixels(i));
    // Then whole blocks while all sixteen columns from the first are readable, which is all but
    // the last few: the first column from the position's whole part, the offsets from the rest,
    // no clamp and a plain load. The scalar side runs on ports the vector work leaves idle. A
    // prepared window (a scaled one) is kept while the blocks read within it: magnifying twice
    // or more, each serves two blocks or more, and preparing it is most of a block's work.
    constexpr bool kKeepWindows = !std::is_same_v<Prepare, Unprepared>;
    __m512i window = _mm512_setzero_si512();
    int64_t windowFirst = -16;  // no window yet: every block reads past its last column
    for (uint32_t from = acc + static_cast<uint32_t>(i) * step; i + 16 <= n; i += 16, from += 16 * step) {
        const uint32_t first = from >> 16;
        if (first + 15 > readable) break;
        if (!kKeepWindows || (from + 15 * step) >> 16 > windowFirst + 15) {
            window = prepare(_mm512_loadu_si512(src + first));
            windowFirst = first;
        }
        // Under 16 pixels, fraction included.
        const uint32_t fromWindow = from - (static_cast<uint32_t>(windowFirst) << 16);
        const __m512i offsets =
            _mm512_srli_epi32(_mm512_add_epi32(_mm512_set1_epi32(static_cast<int>(fromWindow)), steps), 16);
        block(i, kAllPixels, _mm512_permutexvar_epi32(offsets, window));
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
    const ByteLevel l = MakeByteLevel(level);
    if (!MagnifiedRun(
            dst, src, n, acc, step, kNoLimit,
            [&](int64_t i, __mmask16 m, __m512i pixels) {
                Store(dst + i, m, _mm512_adds_epu8(Load(m, dst + i), pixels));
            },
            [&](__m512i window) { return ScaleBytes16(window, l); }))
        kAvx2Runs.addStretchedScaled(dst, src, n, acc, step, level);
}

// A level of 0 leaves its source out (it adds nothing), which saves reading it: most frames of
// a dissolve sit at one end, and the level stretch scales its rows this way.
void CrossFade(uint32_t* dst, const uint32_t* a, const uint32_t* b, int64_t n, uint32_t levelA, uint32_t levelB) {
    if (levelB == 0 || levelA == 0) {
        const ByteLevel l = MakeByteLevel(levelB == 0 ? levelA : levelB);
        SourceBlocks16(
            dst, n, [&](int64_t i, __mmask16 m, __m512i v) { Store(dst + i, m, ScaleBytes16(v, l)); },
            levelB == 0 ? a : b);
        return;
    }
    // Levels summing to 255 (every dissolve) never saturate, and exactly one of them is 128 or
    // more: the two sources' top bytes may then be summed before the join, and only that source
    // added back.
    if (levelA + levelB == 255) {
        if (levelB >= 128) {
            std::swap(a, b);
            std::swap(levelA, levelB);
        }
        const ByteLevel la = MakeByteLevel(levelA), lb = MakeByteLevel(levelB);
        SourceBlocks16(
            dst, n,
            [&](int64_t i, __mmask16 m, __m512i va, __m512i vb) {
                const __m512i even =
                    _mm512_add_epi8(_mm512_maddubs_epi16(va, la.even), _mm512_maddubs_epi16(vb, lb.even));
                const __m512i odd = _mm512_add_epi8(_mm512_maddubs_epi16(va, la.odd), _mm512_maddubs_epi16(vb, lb.odd));
                Store(dst + i, m, _mm512_add_epi8(JoinTops(even, odd), va));
            },
            a, b);
        return;
    }
    const ByteLevel la = MakeByteLevel(levelA), lb = MakeByteLevel(levelB);
    SourceBlocks16(
        dst, n,
        [&](int64_t i, __mmask16 m, __m512i va, __m512i vb) {
            Store(dst + i, m, _mm512_adds_epu8(ScaleBytes16(va, la), ScaleBytes16(vb, lb)));
        },
        a, b);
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
