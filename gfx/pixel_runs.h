// The inner loops of the 2D operations, each in two forms that give the same bytes: a plain
// per-byte form, and a packed-byte SSE2 form (four pixels per register) wherever the compiler
// targets SSE2 (every x86 build, and the browser build through emscripten's SSE2 headers). The
// operations in pixels.cpp use the SSE2 form where it is built; tests and benchmarks run both
// side by side.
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
    void (*addScaled)(uint32_t* dst, const uint32_t* src, int64_t n, uint32_t level);
    // dst[i] += src[accX >> 16], accX starting at acc and growing by step per pixel (16.16).
    void (*addStretched)(uint32_t* dst, const uint32_t* src, int64_t n, uint32_t acc, uint32_t step);
    // As addStretched with every sampled pixel scaled by level (0 ... 255) first.
    void (*addStretchedScaled)(uint32_t* dst, const uint32_t* src, int64_t n, uint32_t acc,
                               uint32_t step, uint32_t level);
    // dst[i] = a[i] scaled by levelA plus b[i] scaled by levelB (0 ... 255 each), each byte
    // saturating. dst may be a or b itself (every pixel is read before it is written), but
    // must not overlap them otherwise.
    void (*crossFade)(uint32_t* dst, const uint32_t* a, const uint32_t* b, int64_t n, uint32_t levelA,
                      uint32_t levelB);
    // dst[i] = src[min(accX >> 16, last)], accX as in addStretched: one row of a zoom.
    void (*copyStretched)(uint32_t* dst, const uint32_t* src, int64_t n, uint32_t acc, uint32_t step,
                          uint32_t last);
};

extern const PixelRuns kPlainRuns;
#if defined(__SSE2__)
#define HARVELA_HAVE_SSE2 1
extern const PixelRuns kSse2Runs;
#endif

// The forms built, plainest first.
std::span<const PixelRuns* const> AvailablePixelRuns();
// The form the operations use: the last of the built ones.
const PixelRuns& ActivePixelRuns();
