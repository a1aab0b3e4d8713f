// A drawing target with guard bands for the raster tests: any write that misses the target
// by less than a guard band shows up as a changed sentinel.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/raster/render_modes.h"
#include "gfx/framebuffer.h"
#include "tools/capture/frame_hash.h"

class Canvas {
public:
    static constexpr uint32_t kSentinel = 0xA5A5A5A5u;

    Canvas(int32_t width, int32_t height, uint32_t fill = 0)
        : width_(width), height_(height), guard_(2 * (width + 1) * 2),
          pixels_(size_t(width) * height + 2 * size_t(guard_), kSentinel) {
        std::fill(Target(), Target() + size_t(width) * height, fill);
        SetDrawingTarget(Target(), width, height);
    }
    ~Canvas() { SetDrawingTarget(nullptr, 0, 0); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    uint32_t* Target() { return pixels_.data() + guard_; }
    const uint32_t* Target() const { return pixels_.data() + guard_; }
    uint32_t At(int32_t x, int32_t y) const { return Target()[size_t(y) * width_ + x]; }
    uint32_t& At(int32_t x, int32_t y) { return Target()[size_t(y) * width_ + x]; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    // Makes this canvas the drawing target again (after another canvas took it).
    void Use() { SetDrawingTarget(Target(), width_, height_); }

    bool GuardsIntact() const {
        for (int32_t i = 0; i < guard_; ++i)
            if (pixels_[size_t(i)] != kSentinel || pixels_[pixels_.size() - 1 - size_t(i)] != kSentinel) return false;
        return true;
    }
    int32_t CountDifferent(uint32_t value) const {
        int32_t n = 0;
        for (int32_t i = 0; i < width_ * height_; ++i) n += Target()[i] != value;
        return n;
    }
    // The target's pixels hashed as pinned frames are.
    uint64_t Hash() const { return HashFrame(Target(), size_t(width_) * size_t(height_)); }
    // Binary PPM of the target (red, green, blue), for looking at a picture.
    void WritePpm(const std::string& path) const {
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) return;
        std::fprintf(f, "P6\n%d %d\n255\n", width_, height_);
        for (int32_t i = 0; i < width_ * height_; ++i) {
            const uint32_t p = Target()[i];
            const unsigned char rgb[3] = {(unsigned char)(p >> 16), (unsigned char)(p >> 8), (unsigned char)p};
            std::fwrite(rgb, 1, 3, f);
        }
        std::fclose(f);
    }

private:
    int32_t width_, height_, guard_;
    std::vector<uint32_t> pixels_;
};

inline ScreenVertex Corner(double x, double y) { return ScreenVertex{x, y, 0, 0, 0, 0, 0, 0}; }

inline uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return (r << 16) | (g << 8) | b; }

// A texture whose texel k holds k, so a pixel names the index it was read from.
inline std::vector<uint32_t> IndexTexture(size_t texels) {
    std::vector<uint32_t> t(texels);
    for (size_t i = 0; i < texels; ++i) t[i] = uint32_t(i);
    return t;
}
