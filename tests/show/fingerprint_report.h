// What the fingerprint test reports when frames changed: which, in ranges, and by how much.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Sorted frame numbers as ranges, "10-12, 15, 40-99"; past maxRanges ranges, "and N more".
std::string FrameRanges(const std::vector<int64_t>& frames, size_t maxRanges = 12);
// The number of ranges FrameRanges lists.
size_t CountRanges(const std::vector<int64_t>& frames);

// Up to count of the frames, spread evenly, the first and the last always among them.
std::vector<int64_t> SpreadOf(const std::vector<int64_t>& frames, size_t count);

struct PixelChange {
    int64_t pixels = 0;   // pixels whose colour differs
    int32_t largest = 0;  // the largest difference of one colour channel, 0 ... 255
};
// How two pictures of the same size differ, over red, green and blue.
PixelChange ComparePictures(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b);
