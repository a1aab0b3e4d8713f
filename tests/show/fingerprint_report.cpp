/*
 * Turns a sorted list of frame numbers into report text or a smaller sample, and measures how two
 * pictures differ. FrameRanges and CountRanges split the list by the same rule, a new range
 * wherever a number is not its predecessor plus one, so the ranges left out of the text are found
 * by subtraction.
 */
#include "tests/show/fingerprint_report.h"

#include <algorithm>
#include <cstdlib>

namespace {
std::string Range(int64_t first, int64_t last) {
    return first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
}
}  // namespace

size_t CountRanges(const std::vector<int64_t>& frames) {
    size_t n = 0;
    for (size_t i = 0; i < frames.size(); ++i)
        if (i == 0 || frames[i] != frames[i - 1] + 1) ++n;
    return n;
}

std::string FrameRanges(const std::vector<int64_t>& frames, size_t maxRanges) {
    std::string out;
    size_t listed = 0;
    for (size_t i = 0; i < frames.size();) {
        size_t j = i;
        while (j + 1 < frames.size() && frames[j + 1] == frames[j] + 1) ++j;
        // Tested only when a further range has been found, so exactly maxRanges ranges get no
        // tail.
        if (listed == maxRanges) {
            out += ", and " + std::to_string(CountRanges(frames) - listed) + " more";
            break;
        }
        out += (out.empty() ? "" : ", ") + Range(frames[i], frames[j]);
        ++listed;
        i = j + 1;
    }
    return out;
}

std::vector<int64_t> SpreadOf(const std::vector<int64_t>& frames, size_t count) {
    if (frames.size() <= count) return frames;
    if (count < 2) return {frames.front()};
    std::vector<int64_t> out;
    // More frames than count make the step at least 1, so no position repeats, and the last k
    // gives exactly the last frame.
    for (size_t k = 0; k < count; ++k) out.push_back(frames[k * (frames.size() - 1) / (count - 1)]);
    return out;
}

PixelChange ComparePictures(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    PixelChange c;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (((a[i] ^ b[i]) & 0xFFFFFFu) == 0) continue;
        ++c.pixels;
        for (int shift = 0; shift < 24; shift += 8)
            c.largest = std::max(c.largest, std::abs(static_cast<int32_t>((a[i] >> shift) & 0xFF) -
                                                     static_cast<int32_t>((b[i] >> shift) & 0xFF)));
    }
    return c;
}
