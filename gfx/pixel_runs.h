// The inner loops of the 2D operations, each in up to four forms that give the same bytes: a
// plain per-byte form, a packed-byte SSE2 form (four pixels per register), an AVX2 form
// (eight) and an AVX-512 form (sixteen). The operations in pixels.cpp use the widest form the
// processor runs, chosen once at run time; tests and benchmarks run every available form side
// by side.
#pragma once
#include <cstdint>
#include <span>

// One form of the loops. Every loop works on a run of n consecutive destination pixels.
struct PixelRuns {
    const char* name;
    // Each byte becomes (c * level) >> 8, level 0 ... 65535 (only bits 8 ... 15 of the
    // 16-bit product are kept, as in a 16-bit multiply followed by a shift).
    void (*scale)(uint32_t* p, int64_t n, uint32_t level);
    // Each byte gets grey (0 ... 255) added with saturation.
    void (*addGrey)(uint32_t* p, int64_t n, uint32_t grey);
    // dst[i] += src[i] scaled by level (0 ... 255), each byte saturating.
    void (*addScaled)(uint32_t* dst, const uint32_t* src, int32_t n, uint32_t level);
    // dst[i] += src[accX >> 16], accX starting at acc and growing by step per pixel (16.16).
    void (*addStretched)(uint32_t* dst, const uint32_t* src, int32_t n, uint32_t acc, uint32_t step);
    // As addStretched with every sampled pixel scaled by level (0 ... 255) first.
    void (*addStretchedScaled)(uint32_t* dst, const uint32_t* src, int32_t n, uint32_t acc,
                               uint32_t step, uint32_t level);
    // dst[i] = a[i] scaled by levelA plus b[i] scaled by levelB (0 ... 255 each), each byte
    // saturating. dst may be a or b itself (every pixel is read before it is written), but
    // must not overlap them otherwise.
    void (*crossFade)(uint32_t* dst, const uint32_t* a, const uint32_t* b, int64_t n, uint32_t levelA,
                      uint32_t levelB);
    // dst[i] = src[min(accX >> 16, last)], accX as in addStretched: one row of a zoom.
    void (*copyStretched)(uint32_t* dst, const uint32_t* src, int32_t n, uint32_t acc, uint32_t step,
                          uint32_t last);
};

extern const PixelRuns kPlainRuns;
#if defined(__SSE2__)
#define HARVELA_HAVE_SSE2 1
extern const PixelRuns kSse2Runs;
#endif
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define HARVELA_HAVE_AVX2 1
// Only to be called where the processor has AVX2 (see AvailablePixelRuns).
extern const PixelRuns kAvx2Runs;
#define HARVELA_HAVE_AVX512 1
// Only to be called where the processor has AVX-512 F, BW and VL (see AvailablePixelRuns).
extern const PixelRuns kAvx512Runs;
#endif

// The forms this processor runs, plainest first.
std::span<const PixelRuns* const> AvailablePixelRuns();
// The form the operations use: the last of the available ones.
const PixelRuns& ActivePixelRuns();
