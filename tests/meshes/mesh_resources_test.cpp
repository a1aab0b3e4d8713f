// Every generated scene resource loads with the names, parent links, counts and coordinate
// ranges its scene relies on, and the committed files are exactly what the generator writes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "tests/meshes/mesh_test_util.h"
#include "tools/assetgen/meshes/meshes.h"

namespace {

struct Expected {
    int id;
    const char* type;
    int32_t mode, cull, level;  // as the scene loads it
    std::vector<std::pair<const char*, const char*>> objects;  // name, parent ("" for a root)
};

// The table is a local static, built on first use, so the test registration below can read it
// whatever the order of static initialization. Its order matters as well: the generator's script
// is compared with it entry by entry.
const std::vector<Expected>& Table() {
    static const std::vector<Expected> kTable = {
        {201, "PART1", 768, 256, 512,
         {{"fairy01", ""}, {"body", "fairy01"}, {"right wing", "body"}, {"left wing", "body"}}},
        {209, "PART2", 1024, 256, 512, {{"paddle", ""}}},
        {219, "PART4", 2048, 512, 256,
         {{"skyline", ""}, {"torso", "skyline"}, {"left leg", "torso"}, {"left bottom leg", "left leg"},
          {"right leg", "torso"}, {"right bottom leg", "right leg"}, {"head", "torso"}, {"right arm", "torso"},
          {"right hand", "right arm"}, {"left arm", "torso"}, {"left hand", "left arm"}}},
        {228, "PART5", 256, 256, 512,
         {{"body", ""}, {"fin1_1", "body"}, {"fin1_2", "fin1_1"}, {"fin2_1", "body"}, {"fin2_2", "fin2_1"},
          {"fin3_1", "body"}, {"fin3_2", "fin3_1"}}},
        {232, "PART6", 2048, 256, 256,
         {{"seg1_1", ""}, {"seg1_2", "seg1_1"}, {"seg1_3", "seg1_2"}, {"seg2_1", ""}, {"seg2_2", "seg2_1"},
          {"seg2_3", "seg2_2"}, {"seg3_1", ""}, {"seg3_2", "seg3_1"}, {"seg3_3", "seg3_2"}, {"seg4_1", ""},
          {"seg4_2", "seg4_1"}, {"seg4_3", "seg4_2"}, {"seg5_1", ""}, {"seg5_2", "seg5_1"}, {"seg5_3", "seg5_2"},
          {"line01", ""}, {"line02", ""}}},
        {238, "PART7", 1280, 512, 256, {{"sphere01", ""}}},
        {239, "PART7", 2048, 512, 256,
         {{"upper arm", ""}, {"lower arm", "upper arm"}, {"frame", "lower arm"}, {"display", "frame"}}},
        {246, "PART8", 2048, 512, 256,
         {{"torso", ""}, {"left leg", "torso"}, {"left bottom leg", "left leg"}, {"right leg", "torso"},
          {"right bottom leg", "right leg"}, {"head", "torso"}, {"right arm", "torso"}, {"right hand", "right arm"},
          {"left arm", "torso"}, {"left hand", "left arm"}}},
    };
    return kTable;
}

class MeshResourceTest : public ::testing::TestWithParam<Expected> {};

TEST_P(MeshResourceTest, LoadsWithNamesLinksAndSoundRecords) {
    const Expected& e = GetParam();
    const MeshResource* r = FindMeshResource(e.id);
    // Fatal, because r is dereferenced right after.
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->type, e.type);
    // The generator's own description is kept beside the loaded scene so that the face counts can
    // be compared object by object.
    const std::vector<MeshObjectDesc> desc = r->build();
    auto scene = LoadGenerated(e.id, e.mode, e.cull, e.level);
    // Also fatal: the loop below uses one index for the table, the scene's objects and the
    // description.
    ASSERT_EQ(scene->ObjectCount(), static_cast<int32_t>(e.objects.size()));
    ASSERT_GE(scene->ObjectCount(), 1);
    ASSERT_LE(scene->ObjectCount(), 17);

    for (size_t i = 0; i < e.objects.size(); ++i) {
        const auto& [name, parent] = e.objects[i];
        SCOPED_TRACE(name);
        SceneObject* o = scene->FindObject(name);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o, scene->objects[i].get());  // record order
        // The loaded name keeps its quotation marks while FindObject takes the bare name, so
        // "torso" is found without them but stored with them.
        EXPECT_EQ(std::string(o->name), "\"" + std::string(name) + "\"");
        if (*parent) {
            SceneObject* p = scene->FindObject(parent);
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(o->hasParent);
            // The link has to exist in both directions: the child's flag and an entry in the
            // parent's list. Only the first ChildCount() entries are searched, so whatever else
            // the container holds does not count.
            EXPECT_NE(std::find(p->children.begin(), p->children.begin() + p->ChildCount(), o),
                      p->children.begin() + p->ChildCount());
        } else {
            EXPECT_FALSE(o->hasParent);
            EXPECT_EQ(o->parentName[0], 0);
        }

        EXPECT_LE(o->VertexCount(), 289);
        EXPECT_LE(o->FaceCount(), 544);
        // The loader drops faces whose corners are not the object's vertices: none may be lost.
        EXPECT_EQ(o->FaceCount(), static_cast<int32_t>(desc[i].faces.size()));
        for (const Face& f : o->faces)
            for (int k = 0; k < 3; ++k) {
                EXPECT_GE(f.vertexIndex[k], 0);
                EXPECT_LT(f.vertexIndex[k], o->VertexCount());
                // An object without texture vertices has nothing for its texture indices to refer
                // to, so they are checked only where there are some. An object without any faces,
                // such as the fairy's root, passes through these loops untested.
                if (o->TexVertexCount() > 0) {
                    EXPECT_GE(f.texIndex[k], 0);
                    EXPECT_LT(f.texIndex[k], o->TexVertexCount());
                }
            }
        for (const TexVertex& t : o->texVertices) {
            EXPECT_GE(t.u, 0.0);
            EXPECT_LE(t.u, 256.0);
            // v runs downward from 0 to -256 while u runs upward from 0 to 256. Both ends are
            // allowed.
            EXPECT_GE(t.v, -256.0);
            EXPECT_LE(t.v, 0.0);
        }
        for (const Vertex& v : o->vertices) {
            EXPECT_TRUE(std::isfinite(v.base.x) && std::isfinite(v.base.y) && std::isfinite(v.base.z));
        }
    }
}

// Naming each instance by its resource id makes a failure readable. The ids must stay distinct,
// since GoogleTest does not accept duplicate parameter names.
INSTANTIATE_TEST_SUITE_P(AllScenes, MeshResourceTest, ::testing::ValuesIn(Table()),
                         [](const ::testing::TestParamInfo<Expected>& i) { return std::to_string(i.param.id); });

// Reads the bytes unchanged, with no newline translation. A file that cannot be opened yields an
// empty vector rather than an error, so callers have to check for that.
std::vector<unsigned char> ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The committed resources are what the generator writes, byte for byte, and the script lines
// name every one of them.
TEST(MeshFiles, CommittedFilesMatchTheGenerator) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time from writing into each other's directory.
    const fs::path out = fs::temp_directory_path() / ("harvela_meshes_" + std::to_string(::getpid()));
    std::vector<GeneratedResource> script;
    WriteMeshes(out.string(), &script);
    // Fatal, as the loop indexes the table by script position.
    ASSERT_EQ(script.size(), Table().size());
    for (size_t i = 0; i < script.size(); ++i) {
        SCOPED_TRACE(script[i].file);
        EXPECT_EQ(script[i].type, Table()[i].type);
        EXPECT_EQ(script[i].id, Table()[i].id);
        const std::vector<unsigned char> fresh = ReadFile(out / script[i].file);
        // The path is relative, so the test has to run from a directory two levels below the one
        // that holds resources.
        const std::vector<unsigned char> committed = ReadFile(fs::path("../../resources") / script[i].file);
        // Without this check, two unreadable files would compare equal as empty vectors and the
        // test would pass.
        EXPECT_FALSE(fresh.empty());
        EXPECT_TRUE(fresh == committed);
    }
    fs::remove_all(out);
}

}  // namespace
