// Reading scene resources: round trips through the writer, parent links, and malformed blobs
// (these run under AddressSanitizer in the sanitizer pass).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "core/resource.h"
#include "tests/engine/scene_test_util.h"

namespace {

// The second face uses corners 0, 2, 3 but texture vertices 4, 5, 6, so a loader that mixed up the
// two index lists would be noticed. The negative zero in the pivot tests that the doubles are
// carried over bit by bit.
MeshObjectDesc Paddle() {
    MeshObjectDesc o;
    o.name = "paddle";
    o.pivot = {0.2849, 0.8271, -0.0};
    o.vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    o.faces = {FaceDesc{{0, 1, 2}, {0, 1, 2}, {1, 0, 1}}, FaceDesc{{0, 2, 3}, {4, 5, 6}, {0, 1, 1}}};
    o.texVertices = {{0, 0}, {256, 0}, {256, -256}, {0, -256}, {0, 0}, {256, 0}, {256, -256}, {0, -256}};
    return o;
}

// The face gives no texture indices, so the writer's filler values stay in them. An empty parent
// name makes the object a root.
MeshObjectDesc Triangle(const char* name, const char* parent) {
    MeshObjectDesc o;
    o.name = name;
    o.parentName = parent;
    o.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    o.faces = {FaceDesc{{0, 1, 2}}};
    return o;
}

// Mode, cull and level get three different values, so a test can tell whether they were stored in
// the right fields.
void Load(Scene& scene, const std::vector<unsigned char>& bytes) {
    scene.LoadSceneBytes(bytes.data(), uint32_t(bytes.size()), 768, 512, 256);
}

// Stores the value lowest byte first, whatever the host's byte order. The shift works on the
// unsigned value, so negative numbers are well defined: -1 becomes four 0xFF bytes. The caller has
// to leave four bytes from the given offset.
void PutInt32(std::vector<unsigned char>& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(uint32_t(v) >> (8 * i));
}

TEST(SceneLoader, RoundTripsThePaddle) {
    Scene scene;
    Load(scene, WriteSceneResource({Paddle()}));
    ASSERT_EQ(scene.ObjectCount(), 1);
    SceneObject* o = scene.FindObject("paddle");
    ASSERT_NE(o, nullptr);
    // Names are stored with their quotes, but FindObject is asked without them. An empty parent
    // name carries no quotes.
    EXPECT_STREQ(o->name, "\"paddle\"");
    EXPECT_STREQ(o->parentName, "");
    EXPECT_EQ(o->scene, &scene);
    EXPECT_EQ(o->childCapacity, 100000);
    EXPECT_EQ(o->renderMode, 768);
    EXPECT_EQ(o->cullMode, 512);
    EXPECT_EQ(o->renderLevel, 256);
    EXPECT_EQ(o->pivot.base.x, 0.2849);
    EXPECT_EQ(o->pivot.base.y, 0.8271);
    // A comparison with 0.0 would accept either zero, so the sign bit is checked directly.
    EXPECT_TRUE(std::signbit(o->pivot.base.z));
    ASSERT_EQ(o->VertexCount(), 4);
    ASSERT_EQ(o->FaceCount(), 2);
    ASSERT_EQ(o->TexVertexCount(), 8);
    EXPECT_EQ(o->vertices[3].base.x, -1.0);
    EXPECT_EQ(o->vertices[3].base.y, 1.0);
    const Face& f = o->faces[1];
    EXPECT_EQ(f.vertexIndex[0], 0);
    EXPECT_EQ(f.vertexIndex[1], 2);
    EXPECT_EQ(f.vertexIndex[2], 3);
    EXPECT_EQ(f.texIndex[0], 4);
    EXPECT_EQ(f.texIndex[2], 6);
    EXPECT_EQ(f.edges[0], 0);
    EXPECT_EQ(f.edges[2], 1);
    EXPECT_EQ(o->texVertices[2].u, 256.0);
    EXPECT_EQ(o->texVertices[2].v, -256.0);
    EXPECT_FALSE(scene.usesDepthBuffer);
}

// The parent does not exist yet when the child's record is read, so names can only be resolved
// once the later records are in. File order must not affect the links.
TEST(SceneLoader, LinksAChildThatPrecedesItsParent) {
    Scene scene;
    Load(scene, WriteSceneResource({Triangle("hand", "arm"), Triangle("arm", ""), Triangle("stray", "nobody")}));
    ASSERT_EQ(scene.ObjectCount(), 3);
    SceneObject* hand = scene.FindObject("hand");
    SceneObject* arm = scene.FindObject("arm");
    SceneObject* stray = scene.FindObject("stray");
    EXPECT_TRUE(hand->hasParent);
    ASSERT_EQ(arm->ChildCount(), 1);
    EXPECT_EQ(arm->children[0], hand);
    EXPECT_STREQ(hand->parentName, "\"arm\"");
    EXPECT_FALSE(stray->hasParent);  // a name that matches nothing leaves a root
    EXPECT_FALSE(arm->hasParent);
}

// The loader leaves these indices as they are instead of rejecting the face; the range check comes
// when the face is drawn.
TEST(SceneLoader, KeepsFillerTexIndicesOfObjectsWithoutTexVertices) {
    Scene scene;
    Load(scene, WriteSceneResource({Triangle("tri", "")}));
    const Face& f = scene.objects[0]->faces[0];
    for (int k = 0; k < 3; ++k) EXPECT_EQ(f.texIndex[k], int32_t(0xCDCDCDCD));
}

// The mode passed to the loader has to switch the buffer on by itself, as SetRenderMode is not
// called here.
TEST(SceneLoader, DepthModesTurnOnTheDepthBuffer) {
    Scene scene;
    const std::vector<unsigned char> b = WriteSceneResource({Triangle("tri", "")});
    scene.LoadSceneBytes(b.data(), uint32_t(b.size()), 2048, 256, 512);
    EXPECT_TRUE(scene.usesDepthBuffer);
}

TEST(SceneLoader, LoadSceneResourceReadsTheResourceTable) {
    const std::vector<unsigned char> b = WriteSceneResource({Paddle(), Triangle("x", "paddle")});
    // The end pointer is one past the last byte, so the size comes from the difference of the two
    // pointers.
    const ResourceEntry table[] = {{"PART2", 209, b.data(), b.data() + b.size(), 0, 0}};
    SetResourceTable(table, 1);
    Scene scene;
    scene.LoadSceneResource("PART2", 209, 1024, 256, 512);
    Scene missing;
    missing.LoadSceneResource("PART2", 210, 1024, 256, 512);
    // Reset before the first check that could end the test, because the entries point into local
    // bytes that are gone when it returns.
    SetResourceTable(nullptr, 0);
    EXPECT_EQ(scene.ObjectCount(), 2);
    EXPECT_EQ(scene.objects[0]->renderMode, 1024);
    EXPECT_EQ(scene.FindObject("paddle")->ChildCount(), 1);
    // An id that is not in the table leaves the scene empty and does not fail.
    EXPECT_EQ(missing.ObjectCount(), 0);
}

// The loaded objects written back: the bytes of a well-formed blob come out unchanged.
std::vector<unsigned char> Rewrite(const Scene& scene) {
    // Reads base and not pos, so it gives the file's values without a BeginFrame. Comparing its
    // bytes with the input covers the stored fields without a check for each.
    std::vector<MeshObjectDesc> descs;
    auto unquote = [](const char* n) {
        std::string s(n);
        // The length test comes first because a lone quote is both front and back; without it the
        // size minus 2 would wrap around. The quotes are removed because the writer adds its own.
        return s.size() >= 2 && s.front() == '"' && s.back() == '"' ? s.substr(1, s.size() - 2) : s;
    };
    for (const auto& o : scene.objects) {
        MeshObjectDesc d;
        d.name = unquote(o->name);
        d.parentName = unquote(o->parentName);
        d.pivot = o->pivot.base;
        for (const Vertex& v : o->vertices) d.vertices.push_back(v.base);
        for (const Face& f : o->faces) {
            FaceDesc fd{};
            for (int k = 0; k < 3; ++k) {
                fd.v[k] = f.vertexIndex[k];
                fd.t[k] = f.texIndex[k];
                fd.edges[k] = f.edges[k];
            }
            d.faces.push_back(fd);
        }
        d.texVertices = o->texVertices;
        descs.push_back(d);
    }
    return WriteSceneResource(descs);
}

// The mix holds a child before its parent, one after it and an object without texture vertices, so
// neither linking nor filler values may change what is written back.
TEST(SceneLoader, WritesBackToTheSameBytes) {
    const std::vector<unsigned char> b =
        WriteSceneResource({Triangle("hand", "arm"), Paddle(), Triangle("arm", ""), Triangle("x", "paddle")});
    Scene scene;
    Load(scene, b);
    EXPECT_EQ(Rewrite(scene), b);
}

// The show's own scene resources, once the resource script embeds them.
class EmbeddedScene : public ::testing::TestWithParam<std::pair<const char*, int>> {};

// Skips when the resource is absent, so the suite also passes in a build without embedded data.
// Otherwise the rewrite has to match the whole blob, which also proves that no face was dropped
// and no trailing bytes were left unread.
TEST_P(EmbeddedScene, LoadsWholeAndWritesBackUnchanged) {
    const ResourceData r = FindResourceData(GetParam().first, GetParam().second);
    if (!r) GTEST_SKIP() << "not embedded in this build";
    Scene scene;
    scene.LoadSceneBytes(r.bytes, r.size, 768, 256, 512);
    EXPECT_GE(scene.ObjectCount(), 1);
    EXPECT_LE(scene.ObjectCount(), 17);
    EXPECT_EQ(Rewrite(scene), std::vector<unsigned char>(r.bytes, r.bytes + r.size));
}

INSTANTIATE_TEST_SUITE_P(Show, EmbeddedScene,
                         ::testing::Values(std::pair{"PART1", 201}, std::pair{"PART2", 209}, std::pair{"PART4", 219},
                                           std::pair{"PART5", 228}, std::pair{"PART6", 232},
                                           std::pair{"PART7", 238}, std::pair{"PART7", 239},
                                           std::pair{"PART8", 246}));

TEST(SceneLoader, TheSceneTwoPaddle) {
    if (!FindResourceData("PART2", 209)) GTEST_SKIP() << "not embedded in this build";
    Scene scene;
    scene.LoadSceneResource("PART2", 209, 1024, 256, 512);
    ASSERT_EQ(scene.ObjectCount(), 1);
    const SceneObject* o = scene.objects[0].get();
    EXPECT_STREQ(o->name, "\"paddle\"");
    EXPECT_EQ(o->VertexCount(), 4);
    EXPECT_EQ(o->FaceCount(), 2);
    EXPECT_EQ(o->TexVertexCount(), 8);
    EXPECT_EQ(o->pivot.base.x, 0.2849);
    EXPECT_EQ(o->pivot.base.y, 0.8271);
    EXPECT_EQ(o->pivot.base.z, 0.0);
}

// ---- malformed blobs -------------------------------------------------------------------------

TEST(SceneLoaderMalformed, EveryTruncationLoadsOnlyTheWholeRecords) {
    const std::vector<unsigned char> full = WriteSceneResource({Paddle(), Triangle("b", "paddle")});
    // The object count, then one record: a 1172-byte header, 136 bytes for each vertex, 208 for
    // each face and 24 for each texture vertex. That makes 2328 bytes, so any shorter cut must
    // load nothing.
    const size_t first = 4 + 1172 + 136 * 4 + 208 * 2 + 24 * 8;
    for (size_t n = 0; n <= full.size(); ++n) {
        // A copy of exactly n bytes, so reading past it is an error the sanitizer sees.
        std::vector<unsigned char> cut(full.begin(), full.begin() + n);
        Scene scene;
        scene.LoadSceneBytes(cut.data(), uint32_t(cut.size()), 768, 512, 256);
        // A record counts only when it is complete. From 2328 bytes on the paddle loads, and the
        // second object appears only at the full length.
        const int expected = n < first ? 0 : (n < full.size() ? 1 : 2);
        ASSERT_EQ(scene.ObjectCount(), expected) << n;
    }
}

// The three counts lie at 1160, 1164 and 1168, the last twelve bytes of the record's header.
struct CountCase {
    const char* what;
    size_t offset;  // within the first object record
    int32_t value;
};

class HugeCountTest : public ::testing::TestWithParam<CountCase> {};

// The next record can be found only through the size of this one, so a bad count also ends the
// reading of the intact object behind it. The result is therefore 0 objects and not 1.
TEST_P(HugeCountTest, RefusesTheRecordAndStops) {
    std::vector<unsigned char> b = WriteSceneResource({Paddle(), Triangle("b", "")});
    PutInt32(b, 4 + GetParam().offset, GetParam().value);
    Scene scene;
    Load(scene, b);
    EXPECT_EQ(scene.ObjectCount(), 0) << GetParam().what;
}

// At 136 bytes each, 0x7FFFFFFF vertices would need about 292 GB. A size computed in 32 bits would
// wrap and could look small enough to fit, so the check has to hold against that as well as
// against negative counts.
INSTANTIATE_TEST_SUITE_P(Counts, HugeCountTest,
                         ::testing::Values(CountCase{"negative vertices", 1160, -1},
                                           CountCase{"huge vertices", 1160, 0x7FFFFFFF},
                                           CountCase{"negative faces", 1164, -5},
                                           CountCase{"huge faces", 1164, 0x7FFFFFFF},
                                           CountCase{"negative tex", 1168, int32_t(0x80000000)},
                                           CountCase{"huge tex", 1168, 0x7FFFFFFF}));

// The stored count is an upper bound and not a promise: reading stops after the one record that is
// there. A negative count means no objects.
TEST(SceneLoaderMalformed, ObjectCountsBeyondTheBytesStopAtTheEnd) {
    std::vector<unsigned char> b = WriteSceneResource({Triangle("a", "")});
    PutInt32(b, 0, 0x7FFFFFFF);
    Scene scene;
    Load(scene, b);
    EXPECT_EQ(scene.ObjectCount(), 1);
    PutInt32(b, 0, -3);
    Scene negative;
    Load(negative, b);
    EXPECT_EQ(negative.ObjectCount(), 0);
}

// With three vertices the valid corners are 0 to 2. Faces 0 and 3 of the five survive and close
// up, so the old face 3 is now at index 1. The reported count and the array size must both shrink
// to 2.
TEST(SceneLoaderMalformed, DropsFacesWhoseCornersLieOutsideTheVertices) {
    MeshObjectDesc o = Triangle("a", "");
    o.faces = {FaceDesc{{0, 1, 2}}, FaceDesc{{0, 3, 2}}, FaceDesc{{-1, 1, 2}}, FaceDesc{{2, 1, 0}},
               FaceDesc{{0, 1, int32_t(0x80000000)}}};
    Scene scene;
    Load(scene, WriteSceneResource({o}));
    SceneObject* a = scene.objects[0].get();
    ASSERT_EQ(a->FaceCount(), 2);
    ASSERT_EQ(a->faces.size(), 2u);
    EXPECT_EQ(a->faces[1].vertexIndex[0], 2);
}

TEST(SceneLoaderMalformed, UnterminatedNamesAreCutInsideTheField) {
    std::vector<unsigned char> b = WriteSceneResource({Triangle("a", "b")});
    // The two names are adjacent 512-byte fields, at 136 and 648 in the record. Without a
    // terminator the first would run on into the second and then into the counts, so the loader
    // keeps 511 characters and ends the string itself.
    std::memset(&b[4 + 136], 'n', 512);
    std::memset(&b[4 + 648], 'p', 512);
    Scene scene;
    Load(scene, b);
    ASSERT_EQ(scene.ObjectCount(), 1);
    EXPECT_EQ(std::strlen(scene.objects[0]->name), 511u);
    EXPECT_EQ(std::strlen(scene.objects[0]->parentName), 511u);
}

// Links are made in file order. The object a goes under b first; b under a is then refused because
// a is already below it, and c cannot be its own parent. Since b stays a root, RotateScene still
// reaches both.
TEST(SceneLoaderMalformed, SelfParentedObjectsStayRoots) {
    Scene scene;
    Load(scene, WriteSceneResource({Triangle("a", "b"), Triangle("b", "a"), Triangle("c", "c")}));
    ASSERT_EQ(scene.ObjectCount(), 3);
    EXPECT_EQ(scene.FindObject("b")->ChildCount(), 1);  // a under b
    EXPECT_EQ(scene.FindObject("a")->ChildCount(), 0);  // b under a would close a loop
    EXPECT_EQ(scene.FindObject("c")->ChildCount(), 0);
    scene.BeginFrame();
    // A loop in the hierarchy would make this recursion endless.
    scene.RotateScene(10, 20, 30);  // terminates
}

TEST(SceneLoaderMalformed, NullOrTinyBlobsLoadNothing) {
    Scene scene;
    scene.LoadSceneBytes(nullptr, 100, 768, 512, 256);
    // One byte short of the object count, so not even that may be read.
    const unsigned char three[3] = {1, 0, 0};
    scene.LoadSceneBytes(three, 3, 768, 512, 256);
    EXPECT_EQ(scene.ObjectCount(), 0);
}

// Blobs with random counts and indices: loaded and drawn in every mode through the real fill
// routines. Under AddressSanitizer any read or write outside an array fails the test.
TEST(SceneLoaderMalformed, ScrambledCountsAndIndicesLoadAndRenderSafely) {
    PixelBlock block;
    std::vector<uint32_t> texture(1024 * 256, 0x203040u);
    std::vector<uint32_t> ramp(256, 0x101010u);
    // Names the paddle as its parent but has no texture vertices, so both kinds of index array are
    // covered, along with a parent link.
    MeshObjectDesc plain = Triangle("plain", "paddle");
    plain.vertices = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 5}};
    plain.faces = {FaceDesc{{0, 1, 2}}, FaceDesc{{1, 3, 2}}};
    const std::vector<unsigned char> good = WriteSceneResource({Paddle(), plain});
    // Offsets of every count and face index field in the two records.
    std::vector<size_t> fields = {0};
    // Start of the second record, the same sum as the first record's end: 2328.
    const size_t second = 4 + 1172 + 136 * 4 + 208 * 2 + 24 * 8;
    for (size_t rec : {size_t(4), second}) {
        // Together with the object count, each record adds three counts and, for its two faces,
        // three vertex and three texture indices: 1 + 2 * (3 + 12) = 31 fields.
        for (size_t k = 0; k < 3; ++k) fields.push_back(rec + 1160 + 4 * k);
        for (size_t f = 0; f < 2; ++f)  // both objects have 4 vertices and 2 faces
            for (size_t k = 0; k < 6; ++k) fields.push_back(rec + 1172 + 136 * 4 + 208 * f + 4 * k);
    }
    // Picked around the real sizes: 3 and 4 straddle the end of the vertices, 7 and 8 the end of
    // the paddle's texture vertices. The rest are extremes and the filler value.
    const int32_t values[] = {-1, 0, 1, 2, 3, 4, 7, 8, 9, 100, 0x7FFFFFFF, int32_t(0x80000000), int32_t(0xCDCDCDCD)};
    const int32_t modes[] = {80, 256, 512, 768, 1024, 1280, 1536, 1792, 2048, 2304, 100};
    // A fixed seed, so a failing round comes up again in the next run.
    uint32_t seed = 31337;
    auto next = [&seed] {
        seed = seed * 214013u + 2531011u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int round = 0; round < 300; ++round) {
        std::vector<unsigned char> b = good;
        // One to three fields change in each round, and the same one may be hit twice. Few changes
        // keep many blobs loadable, so rendering is reached and not just the loader's refusals.
        const int changes = 1 + int(next() % 3);
        for (int c = 0; c < changes; ++c)
            PutInt32(b, fields[next() % fields.size()], values[next() % (sizeof values / sizeof values[0])]);
        // Cuts 0 to 63 bytes, less than the 208-byte face record at the end of the blob. With
        // unchanged counts any cut costs the second object but leaves the first intact.
        b.erase(b.end() - std::ptrdiff_t(next() % 64), b.end());
        Scene scene;
        scene.cameraDistance = 40;
        scene.light = {-1, -1, -1};
        scene.LoadSceneBytes(b.data(), uint32_t(b.size()), 768, 256, 512);
        // Given to every object up front, since the loop below puts each one through modes that
        // read a texture or a ramp.
        for (const auto& o : scene.objects) {
            o->SetTexture(texture.data());
            o->SetColorRamp(ramp.data());
        }
        scene.PrepareScene();
        for (int32_t mode : modes) {
            for (const auto& o : scene.objects) o->SetRenderMode(mode);
            scene.BeginFrame();
            // The angles grow with the round, so the same faces are filled in changing shapes and
            // from both sides.
            scene.RotateScene(round, 2 * round, 0);
            scene.RenderScene(0, 0);
        }
    }
    // Nothing landed in the spare frames around the target.
    const uint32_t* before = block.Frame() - kScreenPixels;
    const uint32_t* after = block.Frame() + kScreenPixels;
    EXPECT_EQ(std::count(before, before + kScreenPixels, 0u), kScreenPixels);
    EXPECT_EQ(std::count(after, after + kScreenPixels, 0u), kScreenPixels);
    // Some pixels must be left untouched and some drawn, so neither a full overwrite nor a run
    // that draws nothing can pass.
    EXPECT_GT(std::count(block.Frame(), block.Frame() + kScreenPixels, 0u), 0);
    EXPECT_LT(std::count(block.Frame(), block.Frame() + kScreenPixels, 0u), kScreenPixels);  // drew something
}

}  // namespace
