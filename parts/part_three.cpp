// Scene three: landscape, glow stream and blob.
#include "parts/part_three.h"

#include <cmath>

#include "core/angles.h"
#include "core/clock.h"
#include "core/fixed.h"
#include "core/random.h"
#include "core/sequencer.h"
#include "core/trig.h"
#include "gfx/framebuffer.h"
#include "gfx/pixels.h"
#include "parts/parts.h"
#include "parts/scene_pictures.h"

namespace {

// The emitter: picture column 220, picture row 85 (screen row 127 at scroll 0).
constexpr double kEmitterX = 220;
constexpr double kEmitterY = 127;

// Track ids.
constexpr int32_t kFadeIn = 256, kFadeOut = 512, kScroll = 768, kBlobRise = 1024;

// The scroll stops at row 172 because 172 + 300 = 472, the height of the background. It ends at
// 106700, together with the fade-out.
constexpr TrackEntry kTracks[] = {
    {kFadeIn, {.mode = Linear, .from = 0, .to = 255, .start = 80000, .duration = 2000}},
    {kFadeOut, {.mode = Linear, .from = 255, .to = 0, .start = 104700, .duration = 2000}},
    {kScroll, {.mode = Linear, .from = 0, .to = 172, .start = 80000, .duration = 26700}},
    {kBlobRise, {.mode = EaseOut, .from = 500, .to = 0, .start = 85000, .duration = 15000}},
};

constexpr double kWobblePi = 3.141592653589;  // the scenes' pi
constexpr int32_t kGrid = 21;  // vertices per grid line, the last one repeating the first
}  // namespace

void PartThree::Setup() {
    background = LoadJpegPixels("PART3", 215);
    blobTexture = LoadJpegPixels("PART3", 4);
    LoadColorRamp("PART3", 216, blobRamp);
    LoadJpegImage(&glowImage, "PART3", 262);
    EnsurePixels(background, 512 * 472);
    EnsurePixels(blobTexture, 256 * 256);

    tracks.AddTracks(kTracks);

    scene = std::make_unique<Scene>();
    // No texture vertices: the environment map takes each corner's u, v from its normal.
    auto mesh = SceneObject::SceneObjectFromCode("blob", kBlobVertices, kBlobFaces, 0, 100000);
    // Lit environment map with back faces culled; the lit modes always overwrite.
    mesh->SetRender(LitEnvMapped, kCullBackFaces, Replace);
    mesh->SetTexture(blobTexture.data());
    mesh->SetColorRamp(blobRamp);
    blob = scene->AddObject(std::move(mesh));

    // Gives the mesh its points and faces before PrepareScene runs. It also moves wobblePhase on
    // by one step.
    BuildBlobMesh();

    scene->light = {0.0, -150.0, -255.0};
    scene->PrepareScene();
    scene->cameraDistance = 256.0;

    PrewarmGlows();
}

// Vertex i + 21 * j sits at angle i around the axis and angle j from pole to pole. Each axis has
// its own radius, 75 plus or minus 20, driven by a wave over the vertex index: x repeats every 220
// vertices, y and z every 440. Adding wobblePhase slides these waves through the grid, at 65
// vertices a second. If the mesh is too small, nothing is written and the phase stays put.
void PartThree::BuildBlobMesh() {
    if (!blob || blob->VertexCount() < kBlobVertices || blob->FaceCount() < kBlobFaces) return;
    constexpr int32_t n = kBlobVertices;
    // Both divisions are done on integers, so 441 / 4 gives 110 and not 110.25, and d2 is exactly
    // twice d4.
    constexpr double d4 = n / 4;  // 110
    constexpr double d2 = n / 2;  // 220
    // The grid angles' sines and cosines, taken once per grid line rather than per vertex.
    double sinTheta[kGrid], cosTheta[kGrid], sinPhi[kGrid], cosPhi[kGrid];
    for (int32_t k = 0; k < kGrid; ++k) {
        const double theta = k * kTurnOver20;  // around the axis
        const double phi = k * kTurnOver40;    // from pole to pole
        sinTheta[k] = Sin(theta);
        cosTheta[k] = Cos(theta);
        sinPhi[k] = Sin(phi);
        cosPhi[k] = Cos(phi);
    }
    for (int32_t i = 0; i < kGrid; ++i) {
        for (int32_t j = 0; j < kGrid; ++j) {
            const double h = (wobblePhase + i + 21 * j) * kWobblePi;
            Vec3& b = blob->vertices[i + 21 * j].base;
            b.x = sinPhi[j] * cosTheta[i] * (20 * Sin(h / d4) + 75);
            b.y = sinPhi[j] * sinTheta[i] * (20 * Sin(h / d2) + 75);
            b.z = cosPhi[j] * (20 * Cos(h / d2) + 75);
        }
    }
    wobblePhase += FrameSeconds * 65;
    // Each quad becomes two triangles with the same winding, which back-face culling relies on.
    // For r = 0, q = 19 the wrap gives q1 = 0 and the corners 21, 0, 19 and 40, 21, 19. Column 20
    // is not used by any face: it has column 0's angle, but its wobble index is 20 further on, so
    // its points differ.
    for (int32_t r = 0; r < 20; ++r) {
        for (int32_t q = 0; q < 20; ++q) {
            const int32_t q1 = (q + 1) % 20;  // column 19 wraps to column 0
            int32_t* a = blob->faces[40 * r + 2 * q].vertexIndex;
            a[0] = 21 * (r + 1) + q1, a[1] = 21 * r + q1, a[2] = 21 * r + q;
            int32_t* b = blob->faces[40 * r + 2 * q + 1].vertexIndex;
            b[0] = 21 * (r + 1) + q, b[1] = 21 * (r + 1) + q1, b[2] = 21 * r + q;
        }
    }
}

void PartThree::CopyBackground(int32_t row) { CopyToPictureArea(Framebuffer, background, row); }

void PartThree::ResetGlow(int k) {
    Glow& g = glows[k];
    g.x = g.y = g.dx = g.dy = 0.0;
    const double a = Random() * kRandomScale * 255;
    g.dx = Cos(a * kSceneAngle);
    g.dy = Sin(a * kSceneAngle);
    g.size = 32;
}

// One step equals a tenth of a second of DrawGlows: 1 pixel of travel and 0.4 off the size. A new
// glow is reborn after 78 steps, as 32 - 78 * 0.4 falls below 1. The limit is drawn again before
// every step, so long runs grow steadily less likely and none passes 1023 steps.
void PartThree::PrewarmGlows() {
    for (int k = 0; k < kGlowCount; ++k) {
        ResetGlow(k);
        Glow& g = glows[k];
        for (int32_t steps = 0; steps < Random() % 1024; ++steps) {
            g.x += g.dx;
            g.y += g.dy;
            g.size -= 0.4;
            if (g.size <= 1.0) ResetGlow(k);
        }
    }
}

void PartThree::DrawGlows(int32_t scroll) {
    for (int k = 0; k < kGlowCount; ++k) {
        Glow& g = glows[k];
        // The offset is to the glow's centre, so half the size comes off: a newborn glow at scroll
        // 0 has its corner at 204, 111. Subtracting the scroll keeps the stream fixed to the
        // landscape.
        const int32_t left = TruncToInt32(g.x + kEmitterX - g.size / 2);
        const int32_t top = TruncToInt32(g.y + kEmitterY - scroll - g.size / 2);
        const int32_t edge = TruncToInt32(g.size);
        g.x += FrameSeconds * g.dx * 10;
        g.y += FrameSeconds * g.dy * 10;
        AddImageStretchedLevel(Framebuffer, left, top, edge, edge, glowImage, 127);
        // Shrinking and rebirth come after drawing, so a glow is always drawn with a size above 1
        // and its edge is at least 1 pixel. From 32 it lasts about 7.75 seconds.
        g.size -= FrameSeconds * 4;
        if (g.size <= 1.0) ResetGlow(k);
    }
}

void PartThree::Draw(int32_t t) {
    const TrackList& l = tracks;
    auto V = [&](int32_t id) { return TruncToInt32(l.TrackValue(id, t)); };

    const int32_t scroll = V(kScroll);
    CopyBackground(scroll);
    DrawGlows(scroll);
    ClearLetterbox();  // drops the glow pixels that fell into the bands

    if (l.TrackPhase(kBlobRise, t) >= 0) {
        // The mesh is rebuilt before rendering, so the wobble stands still until the blob's track
        // starts.
        BuildBlobMesh();
        scene->BeginFrame();
        scene->RotateScene(spinAngle, 1.5 * spinAngle, 0.5 * spinAngle);
        scene->RenderScene(-100, V(kBlobRise));
    }

    if (l.TrackPhase(kFadeIn, t) <= 0) FadeFramebuffer(Framebuffer, V(kFadeIn));
    if (l.TrackPhase(kFadeOut, t) >= 0) FadeFramebuffer(Framebuffer, V(kFadeOut));
    spinAngle += FrameSeconds * 30;
}

std::unique_ptr<DemoPart> MakePartThree() { return std::make_unique<PartThree>(); }
