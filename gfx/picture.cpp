// Pictures and palettes from the program's resources; JPEG decoding with libjpeg.
#include <csetjmp>
#include <cstddef>
#include <cstdio>  // jpeglib.h needs size_t and FILE declared first
#include <new>

#include <jpeglib.h>

#include "core/resource.h"
#include "gfx/image.h"

namespace {

// libjpeg reports fatal errors through error_exit, which must not return: jump back out.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

void OnJpegError(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1); }
void OnJpegMessage(j_common_ptr) {}  // warnings (a truncated file, say) stay quiet

// The decoder and its error handler. The two steps below hold no objects with destructors,
// since a libjpeg error jumps back into them from the middle of the library; each returns 1 on
// success and 0 on failure.
struct DecodeState {
    jpeg_decompress_struct cinfo;
    JpegError err;
};

int ReadHeader(DecodeState* s) {
    if (setjmp(s->err.jump)) return 0;
    jpeg_read_header(&s->cinfo, TRUE);
    return 1;
}

// Rows top to bottom into out, rowBytes apart.

int ReadPixels(DecodeState* s, unsigned char* out, size_t rowBytes) {
    if (setjmp(s->err.jump)) return 0;
    jpeg_start_decompress(&s->cinfo);
    while (s->cinfo.output_scanline < s->cinfo.output_height) {
        JSAMPROW row = out + static_cast<size_t>(s->cinfo.output_scanline) * rowBytes;
        jpeg_read_scanlines(&s->cinfo, &row, 1);
    }
    jpeg_finish_decompress(&s->cinfo);
    return 1;
}

// No picture of the show comes near this many pixels (the largest is under a million); a header
// declaring more is refused before anything is allocated for it. The fuzz build lowers the cap:
// tiny files declaring sizes just under it would otherwise take nearly all of its time.
#ifdef HARVELA_FUZZ_MAX_PIXELS
constexpr uint64_t kMaxPixels = HARVELA_FUZZ_MAX_PIXELS;
#else
constexpr uint64_t kMaxPixels = uint64_t{1} << 24;
#endif

// DecodeJpeg, refusing after the header alone a picture whose size is not the expected one
// (when one is expected), so a header declaring a huge size costs nothing.
std::vector<uint32_t> DecodeJpegSized(int32_t* width, int32_t* height, int32_t* channels, const unsigned char* data,
                                      uint32_t size, int32_t expectWidth, int32_t expectHeight) {
    *width = *height = *channels = 0;
    if (!data || size == 0) return {};
    DecodeState s;
    s.cinfo.err = jpeg_std_error(&s.err.mgr);
    s.err.mgr.error_exit = OnJpegError;
    s.err.mgr.output_message = OnJpegMessage;
    jpeg_create_decompress(&s.cinfo);
    jpeg_mem_src(&s.cinfo, data, size);
    std::vector<uint32_t> pixels;
    if (ReadHeader(&s)) {
        *width = static_cast<int32_t>(s.cinfo.image_width);
        *height = static_cast<int32_t>(s.cinfo.image_height);
        *channels = s.cinfo.num_components;
        const bool expected = expectWidth <= 0 || (*width == expectWidth && *height == expectHeight);
        const bool sane = uint64_t{s.cinfo.image_width} * s.cinfo.image_height <= kMaxPixels;
        // Colour pictures come out as red, green, blue bytes; grey ones as one grey byte.
        const bool colour = s.cinfo.num_components == 3;
        if (expected && sane && (colour || s.cinfo.num_components == 1)) {
            s.cinfo.out_color_space = colour ? JCS_RGB : JCS_GRAYSCALE;
            s.cinfo.dct_method = JDCT_ISLOW;
            const int outChannels = colour ? 3 : 1;
            const size_t count = static_cast<size_t>(*width) * static_cast<size_t>(*height);
            std::vector<unsigned char> bytes;
            try {
                bytes.resize(count * outChannels);
                pixels.resize(count);
            } catch (const std::bad_alloc&) {
                bytes.clear();
                pixels.clear();
            }
            if (!pixels.empty() && ReadPixels(&s, bytes.data(), static_cast<size_t>(*width) * outChannels)) {
                for (size_t i = 0; i < count; ++i) {
                    const unsigned char* b = bytes.data() + i * outChannels;
                    pixels[i] = colour ? (uint32_t{b[0]} << 16) | (uint32_t{b[1]} << 8) | b[2]
                                       : uint32_t{b[0]} * 0x010101u;  // grey: the same in all three
                }
            } else {
                pixels.clear();
            }
        }
    }
    jpeg_destroy_decompress(&s.cinfo);
    return pixels;
}

}  // namespace

std::vector<uint32_t> DecodeJpeg(int32_t* width, int32_t* height, int32_t* channels, const unsigned char* data,
                                 uint32_t size) {
    return DecodeJpegSized(width, height, channels, data, size, 0, 0);
}

void LoadJpegImage(Image* image, const char* type, int id) {
    const ResourceData r = FindResourceData(type, id);
    int32_t w = 0, h = 0, channels = 0;
    const bool recorded = r.width > 0 && r.height > 0;
    std::vector<uint32_t> pixels = r ? DecodeJpegSized(&w, &h, &channels, r.bytes, r.size, recorded ? r.width : 0,
                                                       recorded ? r.height : 0)
                                     : std::vector<uint32_t>{};
    if (!pixels.empty() && (!recorded || (w == r.width && h == r.height))) {
        image->width = w;
        image->height = h;
        image->pixels = std::move(pixels);
        return;
    }
    // Missing, undecodable or of another size: black at the size the script records, so
    // nothing ever reads past the picture.
    image->width = recorded ? r.width : 0;
    image->height = recorded ? r.height : 0;
    image->pixels.assign(static_cast<size_t>(image->width) * static_cast<size_t>(image->height), 0u);
}

std::vector<uint32_t> LoadJpegPixels(const char* type, int id) {
    Image image;
    LoadJpegImage(&image, type, id);
    return std::move(image.pixels);
}

void LoadColorRamp(const char* type, int id, uint32_t* ramp) {
    const ResourceData r = FindResourceData(type, id);
    if (!r) {
        // A missing palette is black rather than whatever the ramp held.
        for (int i = 0; i < kColorRampSize; ++i) ramp[i] = 0;
        return;
    }
    // Entry i from bytes 3i, 3i+1, 3i+2 (red, green, blue); never more than the ramp holds.
    const uint32_t n = r.size / 3 < kColorRampSize ? r.size / 3 : kColorRampSize;
    for (uint32_t i = 0; i < n; ++i)
        ramp[i] = (uint32_t{r.bytes[3 * i]} << 16) | (uint32_t{r.bytes[3 * i + 1]} << 8) | r.bytes[3 * i + 2];
}
