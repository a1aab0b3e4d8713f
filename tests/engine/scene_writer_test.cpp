// The writer's bytes, checked at the offsets of the resource layout.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/scene_writer.h"

namespace {

// Reads the lowest byte first, whatever the host's byte order. Each byte is widened to unsigned
// before its shift, since a byte of 0x80 or more shifted by 24 would overflow a signed int. The
// caller keeps at + 3 inside the vector.
int32_t Int32At(const std::vector<unsigned char>& b, size_t at) {
    return static_cast<int32_t>(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
                                uint32_t(b[at + 3]) << 24);
}

// Starts from the highest byte so that the one at `at` ends up lowest, then copies the bits
// unchanged, which keeps the sign of a zero.
double DoubleAt(const std::vector<unsigned char>& b, size_t at) {
    uint64_t u = 0;
    for (int i = 7; i >= 0; --i) u = u << 8 | b[at + i];
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

// A square of two triangles. The last four texture vertices repeat the first four, so the second
// face's texture indices differ from its vertex indices and a mix-up would show.
MeshObjectDesc Paddle() {
    MeshObjectDesc o;
    o.name = "paddle";
    o.pivot = {0.2849, 0.8271, -0.0};
    o.vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    FaceDesc f0{{0, 1, 2}, {0, 1, 2}, {1, 0, 1}};
    FaceDesc f1{{0, 2, 3}, {4, 5, 6}, {0, 1, 1}};
    o.faces = {f0, f1};
    o.texVertices = {{0, 0}, {256, 0}, {256, -256}, {0, -256}, {0, 0}, {256, 0}, {256, -256}, {0, -256}};
    return o;
}

TEST(SceneWriter, LaysOutOneObjectFieldByField) {
    const std::vector<unsigned char> b = WriteSceneResource({Paddle()});
    // 4 + 1172 + 544 + 416 + 192 = 2328 bytes. A wrong size ends the test here, before the fixed
    // offsets below are read.
    ASSERT_EQ(b.size(), 4u + 1172 + 136 * 4 + 208 * 2 + 24 * 8);
    EXPECT_EQ(Int32At(b, 0), 1);
    const size_t o = 4;
    // Pivot: only the base triple, the rest filler.
    EXPECT_EQ(DoubleAt(b, o + 48), 0.2849);
    EXPECT_EQ(DoubleAt(b, o + 56), 0.8271);
    // -0.0 compares equal to 0.0, so only the sign bit shows that it was kept.
    EXPECT_TRUE(std::signbit(DoubleAt(b, o + 64)));
    for (size_t i = 0; i < 48; ++i) EXPECT_EQ(b[o + i], 0xCD) << i;
    for (size_t i = 72; i < 136; ++i) EXPECT_EQ(b[o + i], 0xCD) << i;
    // Name: 8 characters with the quotes, then NUL, then filler.
    EXPECT_EQ(std::memcmp(&b[o + 136], "\"paddle\"", 9), 0);
    EXPECT_EQ(b[o + 136 + 9], 0xCD);
    EXPECT_EQ(b[o + 647], 0xCD);
    // Empty parent: first byte 0, then filler.
    EXPECT_EQ(b[o + 648], 0);
    EXPECT_EQ(b[o + 649], 0xCD);
    EXPECT_EQ(Int32At(b, o + 1160), 4);
    EXPECT_EQ(Int32At(b, o + 1164), 2);
    EXPECT_EQ(Int32At(b, o + 1168), 8);
    const size_t v = o + 1172;
    // Vertex 2 is {1, 1, 0}, its base triple 48 bytes into its 136-byte record, as in the pivot.
    EXPECT_EQ(DoubleAt(b, v + 136 * 2 + 48), 1.0);
    EXPECT_EQ(DoubleAt(b, v + 136 * 2 + 56), 1.0);
    EXPECT_EQ(b[v + 136 * 2 + 72], 0xCD);
    const size_t f = v + 136 * 4;
    EXPECT_EQ(Int32At(b, f + 208 + 4), 2);
    EXPECT_EQ(Int32At(b, f + 208 + 8), 3);
    EXPECT_EQ(Int32At(b, f + 208 + 12), 4);
    EXPECT_EQ(Int32At(b, f + 208 + 20), 6);
    EXPECT_EQ(b[f + 24], 1);
    EXPECT_EQ(b[f + 25], 0);
    EXPECT_EQ(b[f + 26], 1);
    for (size_t i = 27; i < 208; ++i) EXPECT_EQ(b[f + i], 0xCD) << i;
    const size_t t = f + 208 * 2;
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(b[t + 24 * 2 + i], 0xCD);
    EXPECT_EQ(DoubleAt(b, t + 24 * 2 + 8), 256.0);
    EXPECT_EQ(DoubleAt(b, t + 24 * 2 + 16), -256.0);
}

TEST(SceneWriter, LeavesTexIndicesAsFillerWithoutTexVertices) {
    MeshObjectDesc o;
    o.name = "tri";
    o.parentName = "root";
    o.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    o.faces = {FaceDesc{{0, 1, 2}, {7, 7, 7}, {1, 1, 1}}};
    const std::vector<unsigned char> b = WriteSceneResource({o});
    const size_t obj = 4;
    EXPECT_EQ(std::memcmp(&b[obj + 648], "\"root\"", 7), 0);
    const size_t f = obj + 1172 + 136 * 3;
    // The sevens given above must not reach the bytes: all four bytes of an index stay 0xCD.
    EXPECT_EQ(Int32At(b, f + 12), static_cast<int32_t>(0xCDCDCDCD));
    EXPECT_EQ(Int32At(b, f + 20), static_cast<int32_t>(0xCDCDCDCD));
    EXPECT_EQ(b.size(), f + 208);
}

TEST(SceneWriter, PlacesRecordsBackToBack) {
    MeshObjectDesc a = Paddle();
    MeshObjectDesc c;
    c.name = "second";
    c.vertices = {{5, 6, 7}};
    const std::vector<unsigned char> b = WriteSceneResource({a, c});
    EXPECT_EQ(Int32At(b, 0), 2);
    // The first record ends at 2328, and the second must start there without padding.
    const size_t second = 4 + 1172 + 136 * 4 + 208 * 2 + 24 * 8;
    EXPECT_EQ(std::memcmp(&b[second + 136], "\"second\"", 9), 0);
    EXPECT_EQ(Int32At(b, second + 1160), 1);
    EXPECT_EQ(Int32At(b, second + 1164), 0);
    EXPECT_EQ(DoubleAt(b, second + 1172 + 56), 6.0);
    EXPECT_EQ(b.size(), second + 1172 + 136);
}

TEST(SceneWriter, CutsOverlongNamesInsideTheField) {
    MeshObjectDesc o;
    o.name = std::string(600, 'x');
    const std::vector<unsigned char> b = WriteSceneResource({o});
    EXPECT_EQ(b[4 + 136], '"');
    // The quote, 509 characters, the closing quote and the NUL fill all 512 bytes, from 136 to
    // 647. The parent name starts at 648, so its zero shows that nothing spilled over.
    EXPECT_EQ(b[4 + 136 + 510], '"');
    EXPECT_EQ(b[4 + 136 + 511], 0);
    EXPECT_EQ(b[4 + 648], 0);
}

}  // namespace
