// The inner loops of the 2D operations, each in two forms that give the same bytes: a plain
// per-byte form and a packed-byte SSE2 form (four pixels per 128-bit register). The
// operations in pixels.cpp pick the faster form the build has; tests run both side by side.
#pragma once
#include <cstdint>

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
};

extern const PixelRuns kPlainRuns;
#if defined(__SSE2__)
#define HARVELA_HAVE_SSE2 1
extern const PixelRuns kSse2Runs;
#endif

// The form the operations use.
const PixelRuns& ActivePixelRuns();
