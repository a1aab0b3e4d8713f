// Build-time host tool: turns the 32x32 RGBA icon (R, G, B, A bytes, top row first) into a
// Windows .ico with the same picture at 8 bits (palette) and at 24 bits, each with its
// transparency mask (alpha below 128 is transparent).
// Usage: make_icon ICON.rgba OUT.ico
#include <algorithm>
#include <array>
#include <tuple>
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

namespace {

constexpr int kSize = 32;
constexpr int kMaskRowBytes = 4;  // 32 one-bit pixels, already a multiple of 4 bytes

struct Rgb {
    uint8_t r, g, b;
    bool operator<(const Rgb& o) const { return std::tie(r, g, b) < std::tie(o.r, o.g, o.b); }
};

void Put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

Rgb At(const std::vector<uint8_t>& rgba, int x, int y) {
    const uint8_t* p = &rgba[static_cast<size_t>((y * kSize + x) * 4)];
    return {p[0], p[1], p[2]};
}
bool Opaque(const std::vector<uint8_t>& rgba, int x, int y) { return rgba[static_cast<size_t>((y * kSize + x) * 4 + 3)] >= 128; }

// The icon's header for one image: the bitmap header with the height doubled (picture and mask).
void BitmapHeader(std::vector<uint8_t>& v, int bits, uint32_t colours, uint32_t imageBytes) {
    Put32(v, 40);
    Put32(v, kSize);
    Put32(v, kSize * 2);
    Put16(v, 1);
    Put16(v, static_cast<uint32_t>(bits));
    Put32(v, 0);  // uncompressed
    Put32(v, imageBytes);
    Put32(v, 0);
    Put32(v, 0);
    Put32(v, colours);
    Put32(v, 0);
}

// The AND mask, bottom row first: a set bit lets the screen show through.
void Mask(std::vector<uint8_t>& v, const std::vector<uint8_t>& rgba) {
    for (int y = kSize - 1; y >= 0; --y)
        for (int byte = 0; byte < kMaskRowBytes; ++byte) {
            uint8_t m = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (!Opaque(rgba, byte * 8 + bit, y)) m |= static_cast<uint8_t>(0x80 >> bit);
            v.push_back(m);
        }
}

// The 256 most used opaque colours (ties by value, so the output never varies); every other
// colour goes to its nearest palette entry.
std::vector<Rgb> Palette(const std::vector<uint8_t>& rgba) {
    std::map<Rgb, int> count;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (Opaque(rgba, x, y)) ++count[At(rgba, x, y)];
    std::vector<std::pair<int, Rgb>> byUse;
    for (const auto& [c, n] : count) byUse.push_back({-n, c});
    std::sort(byUse.begin(), byUse.end());
    std::vector<Rgb> pal;
    for (const auto& [n, c] : byUse) {
        if (pal.size() == 256) break;
        pal.push_back(c);
    }
    if (pal.empty()) pal.push_back({0, 0, 0});
    return pal;
}

uint8_t Nearest(const std::vector<Rgb>& pal, Rgb c) {
    int best = 0, bestD = 1 << 30;
    for (size_t i = 0; i < pal.size(); ++i) {
        const int dr = pal[i].r - c.r, dg = pal[i].g - c.g, db = pal[i].b - c.b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestD) bestD = d, best = static_cast<int>(i);
    }
    return static_cast<uint8_t>(best);
}

std::vector<uint8_t> Image8(const std::vector<uint8_t>& rgba) {
    const std::vector<Rgb> pal = Palette(rgba);
    std::vector<uint8_t> v;
    BitmapHeader(v, 8, 256, kSize * kSize + kSize * kMaskRowBytes);
    for (size_t i = 0; i < 256; ++i) {
        const Rgb c = i < pal.size() ? pal[i] : Rgb{0, 0, 0};
        v.insert(v.end(), {c.b, c.g, c.r, 0});
    }
    for (int y = kSize - 1; y >= 0; --y)
        for (int x = 0; x < kSize; ++x) v.push_back(Opaque(rgba, x, y) ? Nearest(pal, At(rgba, x, y)) : 0);
    Mask(v, rgba);
    return v;
}

std::vector<uint8_t> Image24(const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> v;
    BitmapHeader(v, 24, 0, kSize * kSize * 3 + kSize * kMaskRowBytes);
    for (int y = kSize - 1; y >= 0; --y)
        for (int x = 0; x < kSize; ++x) {
            const Rgb c = Opaque(rgba, x, y) ? At(rgba, x, y) : Rgb{0, 0, 0};
            v.insert(v.end(), {c.b, c.g, c.r});
        }
    Mask(v, rgba);
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icon ICON.rgba OUT.ico\n");
        return 2;
    }
    std::vector<uint8_t> rgba(kSize * kSize * 4);
    FILE* in = std::fopen(argv[1], "rb");
    const bool read = in && std::fread(rgba.data(), 1, rgba.size(), in) == rgba.size() && std::fgetc(in) == EOF;
    if (in) std::fclose(in);
    if (!read) {
        std::fprintf(stderr, "make_icon: %s is not a 32x32 RGBA picture\n", argv[1]);
        return 1;
    }
    const std::array<std::vector<uint8_t>, 2> images = {Image8(rgba), Image24(rgba)};
    const std::array<int, 2> bits = {8, 24};
    std::vector<uint8_t> ico;
    Put16(ico, 0);
    Put16(ico, 1);  // icon
    Put16(ico, 2);
    uint32_t offset = 6 + 16 * 2;
    for (int i = 0; i < 2; ++i) {
        ico.insert(ico.end(), {kSize, kSize, 0, 0});  // colour count 0: 256 or more
        Put16(ico, 1);
        Put16(ico, static_cast<uint32_t>(bits[i]));
        Put32(ico, static_cast<uint32_t>(images[i].size()));
        Put32(ico, offset);
        offset += static_cast<uint32_t>(images[i].size());
    }
    for (const auto& img : images) ico.insert(ico.end(), img.begin(), img.end());
    FILE* out = std::fopen(argv[2], "wb");
    const bool wrote = out && std::fwrite(ico.data(), 1, ico.size(), out) == ico.size();
    if (out && std::fclose(out) != 0) return 1;
    if (!wrote) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
