// The packed-byte SSE2 form of the pixel loops: four pixels per register; saturating byte
// adds, and level scaling as 16-bit products of the unpacked bytes shifted right by 8 and
// packed back with unsigned saturation. The tail of a run goes through the plain form.
#include "core/fixed.h"
#include "gfx/pixel_runs.h"

#if defined(HARVELA_HAVE_SSE2)
#include <emmintrin.h>

namespace {
// Four pixels, each byte (c * level) >> 8; level is the 16-bit factor in every lane.
inline __m128i Scale4(__m128i v, __m128i level) {
    const __m128i zero = _mm_setzero_si128();
    __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(v, zero), level);
    __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(v, zero), level);
    return _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
}

inline __m128i Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
inline __m128i Level16(uint32_t level) { return _mm_set1_epi16(static_cast<short>(level & 0xFFFF)); }

// Calls block(i) for every whole block of four pixels of a run of n, two blocks a turn so that
// two loads are under way at once; returns where the rest of the run (under four) starts.
template <typename Block>
inline int64_t WholeBlocks4(int64_t n, Block block) {
    int64_t i = 0;
    for (; i + 8 <= n; i += 8) {
        block(i);
        block(i + 4);
    }
    for (; i + 4 <= n; i += 4) block(i);
    return i;
}

// Four source pixels at acc, acc + step, ... (16.16 column positions).
inline __m128i Gather4(const uint32_t* src, uint32_t acc, uint32_t step) {
    const uint32_t a0 = acc, a1 = a0 + step, a2 = a1 + step, a3 = a2 + step;
    return _mm_setr_epi32(static_cast<int>(src[a0 >> kFix16Shift]), static_cast<int>(src[a1 >> kFix16Shift]),
                          static_cast<int>(src[a2 >> kFix16Shift]), static_cast<int>(src[a3 >> kFix16Shift]));
}

void Scale(uint32_t* p, int64_t n, uint32_t level) {
    const __m128i l = Level16(level);
    const int64_t i = WholeBlocks4(n, [&](int64_t k) { Store(p + k, Scale4(Load(p + k), l)); });
    kPlainRuns.scale(p + i, n - i, level);
}

void AddGrey(uint32_t* p, int64_t n, uint32_t grey) {
    const __m128i g = _mm_set1_epi8(static_cast<char>(grey & 0xFF));
    const int64_t i = WholeBlocks4(n, [&](int64_t k) { Store(p + k, _mm_adds_epu8(Load(p + k), g)); });
    kPlainRuns.addGrey(p + i, n - i, grey);
}

void AddScaled(uint32_t* dst, const uint32_t* src, int64_t n, uint32_t level) {
    const __m128i l = Level16(level);
    const int64_t i =
        WholeBlocks4(n, [&](int64_t k) { Store(dst + k, _mm_adds_epu8(Load(dst + k), Scale4(Load(src + k), l))); });
    kPlainRuns.addScaled(dst + i, src + i, n - i, level);
}

// The pixels of a run of n in whole blocks of four, as a count the size of a pointer: the
// stretching loops walk a pointer to its end, since beside their positions and pointers a
// 64-bit index leaves 32-bit x86 short of registers (measured under Wine: AddStretched took
// twice the Linux build's time with one).
inline size_t WholeBlocksOf4(int64_t n) { return n > 0 ? static_cast<size_t>(n) & ~size_t{3} : 0; }

void AddStretched(uint32_t* dst, const uint32_t* src, int64_t n, uint32_t acc, uint32_t step) {
    const size_t whole = WholeBlocksOf4(n);
    for (uint32_t* const end = dst + whole; dst != end; dst += 4, acc += 4 * step)
        Store(dst, _mm_adds_epu8(Load(dst), Gather4(src, acc, step)));
    kPlainRuns.addStretched(dst, src, n - static_cast<int64_t>(whole), acc, step);
}

void AddStretchedScaled(uint32_t* dst, const uint32_t* src, int64_t n, uint32_t acc, uint32_t step,
                        uint32_t level) {
    const __m128i l = Level16(level);
    const size_t whole = WholeBlocksOf4(n);
    for (uint32_t* const end = dst + whole; dst != end; dst += 4, acc += 4 * step)
        Store(dst, _mm_adds_epu8(Load(dst), Scale4(Gather4(src, acc, step), l)));
    kPlainRuns.addStretchedScaled(dst, src, n - static_cast<int64_t>(whole), acc, step, level);
}

void CrossFade(uint32_t* dst, const uint32_t* a, const uint32_t* b, int64_t n, uint32_t levelA, uint32_t levelB) {
    const __m128i la = Level16(levelA), lb = Level16(levelB);
    int64_t i = 0;
    for (; i + 4 <= n; i += 4) Store(dst + i, _mm_adds_epu8(Scale4(Load(a + i), la), Scale4(Load(b + i), lb)));
    kPlainRuns.crossFade(dst + i, a + i, b + i, n - i, levelA, levelB);
}

// The zoom's clamped reads are a gather, which SSE2 has no instruction for: four loads and a
// packed store measured no faster than the plain loop (gfx_bench's Zoom), so the plain loop
// serves.
void CopyStretched(uint32_t* dst, const uint32_t* src, int64_t n, uint32_t acc, uint32_t step, uint32_t last) {
    kPlainRuns.copyStretched(dst, src, n, acc, step, last);
}
}  // namespace

const PixelRuns kSse2Runs = {"sse2",    Scale,    AddGrey, AddScaled, AddStretched, AddStretchedScaled,
                             CrossFade, CopyStretched};
#endif
