#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <atomic>
#include <iterator>
#include <new>
#include <tuple>
#include <vector>

#include <jpeglib.h>

#include "core/resource.h"
#include "gfx/image.h"

// The largest single allocation since the last reset: shows whether a loader made room for
// what a picture's header declares before refusing it.
static std::atomic<size_t> gLargestAllocation{0};

void* operator new(std::size_t n) {
    size_t seen = gLargestAllocation.load(std::memory_order_relaxed);
    while (n > seen && !gLargestAllocation.compare_exchange_weak(seen, n, std::memory_order_relaxed)) {
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
// Every operator delete frees what the operator new above took from malloc, which GCC cannot
// see when it inlines one into a caller.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

// Encodes a w x h picture (0x00RRGGBB, or grey from the blue byte) as a baseline JPEG with
// full-resolution colour, so flat areas come back within a step or two.
std::vector<unsigned char> EncodeJpeg(const std::vector<uint32_t>& pixels, int w, int h, bool grey) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = grey ? 1 : 3;
    c.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    for (int i = 0; i < c.num_components; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
    while (c.next_scanline < c.image_height) {
        const uint32_t* src = pixels.data() + static_cast<size_t>(c.next_scanline) * w;
        for (int x = 0; x < w; ++x) {
            if (grey) {
                row[x] = static_cast<unsigned char>(src[x]);
            } else {
                row[3 * x] = static_cast<unsigned char>(src[x] >> 16);
                row[3 * x + 1] = static_cast<unsigned char>(src[x] >> 8);
                row[3 * x + 2] = static_cast<unsigned char>(src[x]);
            }
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::vector<unsigned char> bytes(out, out + size);
    std::free(out);
    return bytes;
}

// Top half one colour, bottom half another: shows which row comes first.
std::vector<uint32_t> TwoBands(int w, int h, uint32_t top, uint32_t bottom) {
    std::vector<uint32_t> p(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p[static_cast<size_t>(y) * w + x] = y < h / 2 ? top : bottom;
    return p;
}

void ExpectNear(uint32_t got, uint32_t want, int tolerance) {
    for (int shift : {0, 8, 16}) {
        const int g = (got >> shift) & 0xFF, w = (want >> shift) & 0xFF;
        EXPECT_NEAR(g, w, tolerance) << std::hex << "got " << got << " want " << want;
    }
}

TEST(DecodeJpeg, ColourTitleSizedPicture) {
    const auto jpeg = EncodeJpeg(TwoBands(438, 74, 0xC8280A, 0x1040E0), 438, 74, false);
    int32_t w = 0, h = 0, channels = 0;
    const std::vector<uint32_t> px = DecodeJpeg(&w, &h, &channels, jpeg.data(), static_cast<uint32_t>(jpeg.size()));
    EXPECT_EQ(w, 438);
    EXPECT_EQ(h, 74);
    EXPECT_EQ(channels, 3);
    ASSERT_EQ(px.size(), 32412u);
    ExpectNear(px[0], 0xC8280A, 3);                 // the top-left pixel comes first
    ExpectNear(px[73 * 438], 0x1040E0, 3);          // the bottom row last
    for (uint32_t p : px) ASSERT_EQ(p >> 24, 0u);   // no top byte
}

TEST(DecodeJpeg, GreyPictureGivesGreyPixels) {
    const auto jpeg = EncodeJpeg(TwoBands(64, 32, 0x50, 0xB0), 64, 32, true);
    int32_t w = 0, h = 0, channels = 0;
    const auto px = DecodeJpeg(&w, &h, &channels, jpeg.data(), static_cast<uint32_t>(jpeg.size()));
    EXPECT_EQ(channels, 1);
    ASSERT_EQ(px.size(), 64u * 32u);
    for (uint32_t p : px) {
        ASSERT_EQ(p >> 24, 0u);
        ASSERT_EQ((p >> 16) & 0xFF, p & 0xFF);
        ASSERT_EQ((p >> 8) & 0xFF, p & 0xFF);
    }
    ExpectNear(px[0], 0x505050, 2);
    ExpectNear(px.back(), 0xB0B0B0, 2);
}

TEST(DecodeJpeg, BrokenDataGivesNothing) {
    const auto good = EncodeJpeg(TwoBands(32, 32, 0xFF0000, 0x00FF00), 32, 32, false);
    const std::vector<unsigned char> text = {'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'};
    const std::vector<unsigned char> cut(good.begin(), good.begin() + 20);  // ends inside the header
    std::vector<unsigned char> noMarker = good;
    noMarker[0] = 0x00;  // no start-of-image marker
    const std::vector<unsigned char>* cases[] = {&text, &cut, &noMarker};
    for (const std::vector<unsigned char>* bytes : cases) {
        int32_t w = -1, h = -1, channels = -1;
        EXPECT_TRUE(DecodeJpeg(&w, &h, &channels, bytes->data(), static_cast<uint32_t>(bytes->size())).empty());
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 0);
    }
    int32_t w, h, channels;
    EXPECT_TRUE(DecodeJpeg(&w, &h, &channels, good.data(), 0).empty());
    EXPECT_TRUE(DecodeJpeg(&w, &h, &channels, nullptr, 100).empty());
}

// The same JPEG with the size in its start-of-frame header rewritten: it still reads as a JPEG
// whose data runs out early.
std::vector<unsigned char> DeclaringSize(std::vector<unsigned char> jpeg, int w, int h) {
    for (size_t i = 2; i + 9 <= jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC1 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = static_cast<unsigned char>(h >> 8), jpeg[i + 6] = static_cast<unsigned char>(h);
            jpeg[i + 7] = static_cast<unsigned char>(w >> 8), jpeg[i + 8] = static_cast<unsigned char>(w);
            return jpeg;
        }
    }
    ADD_FAILURE() << "no start-of-frame marker";
    return jpeg;
}

// A resource table of fixtures, restored to the program's own afterwards.
class Resources : public ::testing::Test {
protected:
    void SetUp() override {
        jpeg_ = EncodeJpeg(TwoBands(16, 8, 0xFF0000, 0x0000FF), 16, 8, false);
        palette_.resize(768);
        for (int i = 0; i < 768; ++i) palette_[i] = static_cast<unsigned char>(i * 7);
        palette_[0] = 255, palette_[1] = 0, palette_[2] = 0;
        shortPalette_ = {1, 2, 3, 4, 5, 6, 7};  // two whole triples and one byte
        longPalette_.assign(800, 9);
        junk_ = {1, 2, 3, 4};
        huge_ = DeclaringSize(jpeg_, 20000, 20000);
        tall_ = DeclaringSize(jpeg_, 16, 9);
        entries_ = {
            Entry("PART1", 10, jpeg_, 16, 8),   // right size
            Entry("PART1", 11, jpeg_, 32, 8),   // the script says another size
            Entry("PART2", 10, junk_, 20, 10),  // not a JPEG
            Entry("PART2", 12, jpeg_, 0, 0),    // no size recorded
            Entry("PART2", 13, huge_, 16, 8),   // its header declares 20000 x 20000
            Entry("PART2", 14, tall_, 16, 8),   // its header declares one row more
            Entry("PART2", 15, huge_, 0, 0),    // 20000 x 20000 and no size recorded
            Entry("PART3", 1, palette_, 0, 0),
            Entry("PART3", 2, shortPalette_, 0, 0),
            Entry("PART3", 3, longPalette_, 0, 0),
        };
        SetResourceTable(entries_.data(), static_cast<int>(entries_.size()));
    }
    void TearDown() override { SetResourceTable(nullptr, 0); }
    static ResourceEntry Entry(const char* type, int id, const std::vector<unsigned char>& bytes, int w, int h) {
        return {type, id, bytes.data(), bytes.data() + bytes.size(), w, h};
    }
    std::vector<unsigned char> jpeg_, palette_, shortPalette_, longPalette_, junk_, huge_, tall_;
    std::vector<ResourceEntry> entries_;
};

TEST_F(Resources, LookupByTypeAndId) {
    const ResourceData hit = FindResourceData("PART2", 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.bytes, junk_.data());
    EXPECT_EQ(hit.size, 4u);
    EXPECT_EQ(hit.width, 20);
    EXPECT_EQ(hit.height, 10);
    EXPECT_FALSE(FindResourceData("PART2", 11));  // the id under another type
    EXPECT_FALSE(FindResourceData("PART4", 10));  // the type with no such id
    EXPECT_FALSE(FindResourceData("PART", 10));
}

TEST_F(Resources, PictureAtItsRecordedSize) {
    Image image;
    LoadJpegImage(&image, "PART1", 10);
    EXPECT_EQ(image.width, 16);
    EXPECT_EQ(image.height, 8);
    ASSERT_EQ(image.pixels.size(), 128u);
    ExpectNear(image.pixels[0], 0xFF0000, 3);
    ExpectNear(image.pixels[127], 0x0000FF, 3);
    EXPECT_EQ(LoadJpegPixels("PART1", 10), image.pixels);
}

TEST_F(Resources, WrongSizeOrBrokenPictureIsBlackAtTheRecordedSize) {
    for (const auto& [type, id, w, h] : {std::tuple{"PART1", 11, 32, 8}, std::tuple{"PART2", 10, 20, 10}}) {
        Image image;
        image.pixels.assign(3, 0xFFFFFF);
        LoadJpegImage(&image, type, id);
        EXPECT_EQ(image.width, w);
        EXPECT_EQ(image.height, h);
        ASSERT_EQ(image.pixels.size(), static_cast<size_t>(w * h));
        for (uint32_t p : image.pixels) ASSERT_EQ(p, 0u);
        EXPECT_EQ(LoadJpegPixels(type, id).size(), static_cast<size_t>(w * h));
    }
}

// A header declaring another size than the script's is refused before any room is made for
// the picture: 20000 x 20000 would take gigabytes and seconds to decode into black.
TEST_F(Resources, HeaderOfAnotherSizeIsRefusedBeforeDecoding) {
    for (const auto& [id, w, h] : {std::tuple{13, 16, 8}, std::tuple{14, 16, 8}, std::tuple{15, 0, 0}}) {
        Image image;
        gLargestAllocation = 0;
        LoadJpegImage(&image, "PART2", id);
        EXPECT_LT(gLargestAllocation.load(), size_t{1} << 16) << "id " << id;
        EXPECT_EQ(image.width, w);
        EXPECT_EQ(image.height, h);
        ASSERT_EQ(image.pixels.size(), static_cast<size_t>(w * h));
        for (uint32_t p : image.pixels) ASSERT_EQ(p, 0u);
    }
    // Decoded on its own, the huge one still reports what it declares.
    int32_t w = 0, h = 0, channels = 0;
    gLargestAllocation = 0;
    EXPECT_TRUE(DecodeJpeg(&w, &h, &channels, huge_.data(), static_cast<uint32_t>(huge_.size())).empty());
    EXPECT_LT(gLargestAllocation.load(), size_t{1} << 16);
    EXPECT_EQ(w, 20000);
    EXPECT_EQ(h, 20000);
}

TEST_F(Resources, PictureWithNoRecordedSizeKeepsItsOwn) {
    Image image;
    LoadJpegImage(&image, "PART2", 12);
    EXPECT_EQ(image.width, 16);
    EXPECT_EQ(image.height, 8);
    EXPECT_EQ(image.pixels.size(), 128u);
}

TEST_F(Resources, MissingPictureIsEmpty) {
    Image image;
    LoadJpegImage(&image, "PART8", 99);
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.height, 0);
    EXPECT_TRUE(image.pixels.empty());
}

TEST_F(Resources, PaletteBecomesColourRamp) {
    uint32_t ramp[kColorRampSize];
    LoadColorRamp("PART3", 1, ramp);
    EXPECT_EQ(ramp[0], 0x00FF0000u);  // red in bits 16 to 23
    for (int i = 1; i < kColorRampSize; ++i) {
        const uint32_t r = (3 * i * 7) & 0xFF, g = ((3 * i + 1) * 7) & 0xFF, b = ((3 * i + 2) * 7) & 0xFF;
        ASSERT_EQ(ramp[i], r << 16 | g << 8 | b) << i;
    }
}

TEST_F(Resources, ShortLongAndMissingPalettes) {
    uint32_t ramp[kColorRampSize + 4];
    std::fill(std::begin(ramp), std::end(ramp), 0xABCDEFu);
    LoadColorRamp("PART3", 2, ramp);
    EXPECT_EQ(ramp[0], 0x010203u);
    EXPECT_EQ(ramp[1], 0x040506u);
    EXPECT_EQ(ramp[2], 0xABCDEFu);  // the stray byte makes no entry

    LoadColorRamp("PART3", 3, ramp);  // 266 triples: only 256 go into the ramp
    EXPECT_EQ(ramp[255], 0x090909u);
    EXPECT_EQ(ramp[256], 0xABCDEFu);

    LoadColorRamp("PART7", 1, ramp);
    for (int i = 0; i < kColorRampSize; ++i) ASSERT_EQ(ramp[i], 0u);
    EXPECT_EQ(ramp[256], 0xABCDEFu);
}

TEST(EmbeddedPictures, EveryPictureDecodesAtItsRecordedSize) {
    SetResourceTable(nullptr, 0);
    int count = 0;
    const ResourceEntry* table = ResourceTable(&count);
    for (int i = 0; i < count; ++i) {
        const ResourceEntry& e = table[i];
        if (!e.type || e.width <= 0) continue;  // palettes and scene blobs record no size
        int32_t w = 0, h = 0, channels = 0;
        const auto px = DecodeJpeg(&w, &h, &channels, e.begin, static_cast<uint32_t>(e.end - e.begin));
        EXPECT_FALSE(px.empty()) << e.type << " " << e.id;
        EXPECT_EQ(w, e.width) << e.type << " " << e.id;
        EXPECT_EQ(h, e.height) << e.type << " " << e.id;
    }
}

}  // namespace
