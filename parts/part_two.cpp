// Scene two: panorama, fire layer, paddle and sparks.
#include "parts/part_two.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
constexpr int32_t kPanoramaWidth = 1600;
constexpr int32_t kPanoramaRows = 300;
constexpr int32_t kLayerWidth = 512;
constexpr int32_t kLayerHeight = 384;
constexpr int32_t kFireRows = 300;  // the layer rows that are drawn and added
constexpr int32_t kTextureSize = 256;

// Track ids.
constexpr int32_t kFadeIn = 256, kFadeOut = 512, kPanColumn = 768, kRise = 1280;
constexpr int32_t kFlares[4] = {1024, 1025, 1026, 1027};
constexpr int32_t kFireRest = 53;  // the fire's level between flares (the flares' own floor)

// The flares: one half wave each, 53 at both ends, 53 + 195 at the top.
constexpr TrackEntry kTracks[] = {
    {kFadeIn, {.mode = Linear, .from = 0, .to = 255, .start = 53400, .duration = 1000}},
    {kFadeOut, {.mode = Linear, .from = 255, .to = 0, .start = 78000, .duration = 2000}},
    {kPanColumn, {.mode = Linear, .from = 0, .to = 1088, .start = 53400, .duration = 26600}},
    {kRise, {.mode = EaseOut, .from = 500, .to = 100, .start = 59600, .duration = 10000}},
    {kFlares[0], {.mode = Sine, .from = 1, .to = 195, .start = 53400, .duration = 3500, .control2 = 53}},
    {kFlares[1], {.mode = Sine, .from = 1, .to = 195, .start = 59600, .duration = 3500, .control2 = 53}},
    {kFlares[2], {.mode = Sine, .from = 1, .to = 195, .start = 65000, .duration = 3500, .control2 = 53}},
    {kFlares[3], {.mode = Sine, .from = 1, .to = 195, .start = 73000, .duration = 3500, .control2 = 53}},
};
}  // namespace

void PartTwo::Setup() {
    panorama = LoadJpegPixels("PART2", 210);
    fireTexture = LoadJpegPixels("PART2", 212);
    paddleTexture = LoadJpegPixels("PART2", 213);
    LoadJpegImage(&sparkImage, "PART2", 211);
    EnsurePixels(panorama, static_cast<size_t>(kPanoramaWidth) * kPanoramaRows);
    EnsurePixels(fireTexture, static_cast<size_t>(kTextureSize) * kTextureSize);
    EnsurePixels(paddleTexture, static_cast<size_t>(kTextureSize) * kTextureSize);

    tracks.AddTracks(kTracks);

    fireLayer.width = kLayerWidth;
    fireLayer.height = kLayerHeight;
    fireLayer.pixels.assign(static_cast<size_t>(kLayerWidth) * kLayerHeight, 0u);

    scene = std::make_unique<Scene>();
    scene->LoadSceneResource("PART2", 209, PerspectiveTextured, kDrawBothSides, Add);
    if (SceneObject* paddle = scene->FindObject("paddle")) paddle->SetTexture(paddleTexture.data());
    scene->light = {-1.0, -1.0, -1.0};
    scene->PrepareScene();
    scene->cameraDistance = 40.0;

    for (int k = 0; k < kSparkCount; ++k) ResetSpark(k);
}

// A column outside 0 to 1088 copies nothing and leaves the frame as it was; at 1088 the window
// ends exactly at column 1600. Rows are copied one by one because the panorama is 1600 pixels wide
// and the frame 512.
void PartTwo::CopyPanorama(int32_t column) {
    if (column < 0 || column > kPanoramaWidth - 512) return;
    for (int32_t r = 0; r < kPanoramaRows; ++r)
        std::memcpy(Framebuffer + (42 + r) * 512, panorama.data() + static_cast<size_t>(r) * kPanoramaWidth + column,
                    512 * sizeof(uint32_t));
}

void PartTwo::DrawFireSpan(int32_t xStart, int32_t xEnd, int32_t row, int32_t uStart, int32_t vStart,
                           int32_t uEnd, int32_t vEnd) {
    // A run of no width draws nothing, which also keeps the divisions below from dividing by zero.
    if (xStart == xEnd) return;
    if (row < 0 || row >= fireLayer.height) return;
    int32_t xa = xStart, xb = xEnd, ua = uStart, va = vStart, ub = uEnd, vb = vEnd;
    // The loop goes left to right, so a reversed run swaps its ends together with their texture
    // coordinates and the picture comes out mirrored.
    if (xa > xb) {
        xa = xEnd, xb = xStart, ua = uEnd, va = vEnd, ub = uStart, vb = vStart;
    }
    const int64_t width = static_cast<int64_t>(xb) - xa;
    // 16.16 steps, truncated toward zero; the sums wrap, and only bits 16 ... 23 are read.
    const uint32_t du = static_cast<uint32_t>(((static_cast<int64_t>(ub) - ua) * kFix16One) / width);
    // A negative step is stored as its wrapped unsigned value: one texel back is 0xFFFF0000, and
    // adding it lowers the texel number by one modulo 256.
    const uint32_t dv = static_cast<uint32_t>(((static_cast<int64_t>(vb) - va) * kFix16One) / width);
    uint32_t u = static_cast<uint32_t>(ua) << kFix16Shift;
    uint32_t v = static_cast<uint32_t>(va) << kFix16Shift;
    // The layer's edges clip the run; clipped pixels still advance the coordinates.
    int64_t first = xa;
    if (first < 0) {
        u += static_cast<uint32_t>(-first) * du;
        v += static_cast<uint32_t>(-first) * dv;
        first = 0;
    }
    // The last pixel is inclusive. A run wholly left or right of the layer ends with last below
    // first, so the loop does not run.
    const int64_t last = xb < fireLayer.width ? xb : fireLayer.width - 1;
    uint32_t* out = fireLayer.pixels.data() + static_cast<size_t>(row) * fireLayer.width;
    const uint32_t* tex = fireTexture.data();
    for (int64_t x = first; x <= last; ++x, u += du, v += dv)
        out[x] = tex[((v >> kFix16Shift) & 255) * kTextureSize + ((u >> kFix16Shift) & 255)];
}

// y grows downwards, so the negative vy sends the spark up from the floor. bounceSpeed starts
// equal to it, ready to be halved at each landing.
void PartTwo::ResetSpark(int k) {
    Spark& s = sparks[k];
    s.x = s.y = s.z = 0.0;
    s.vx = -0.3;
    s.vz = -0.3;
    s.vy = s.bounceSpeed = Random() * kRandomScale * -3.5;
    s.bounces = 0;
}

// Only the view fields are written, so the turn starts from the unturned position each frame and
// does not accumulate.
void PartTwo::RotateSparks(double ax, double ay, double az) {
    const double sx = Sin(ax * kSceneAngle), cx = Cos(ax * kSceneAngle);
    const double sy = Sin(ay * kSceneAngle), cy = Cos(ay * kSceneAngle);
    const double sz = Sin(az * kSceneAngle), cz = Cos(az * kSceneAngle);
    for (Spark& s : sparks) {
        const double x1 = s.x * cy - s.z * sy;
        const double z1 = s.x * sy + s.z * cy;
        const double y2 = s.y * cx - z1 * sx;
        s.viewZ = s.y * sx + z1 * cx;
        s.viewX = x1 * cz - y2 * sz;
        s.viewY = y2 * cz + x1 * sz;
    }
}

void PartTwo::DrawSparks(int32_t dy) {
    for (int k = 0; k < kSparkCount; ++k) {
        Spark& s = sparks[k];
        // Seen from 256 units about the paddle's centre, independently of the paddle's camera.
        const int64_t sx = TruncToInt32(s.viewX * 256 / (s.viewZ + 256) + 376);
        const int64_t sy = TruncToInt32(s.viewY * 256 / (s.viewZ + 256) + dy + 192);
        // Centres from 1 to 503 across and 1 to 375 down are drawn, so a spark's left or top edge
        // can lie as far out as -7.
        if (sx + 8 < 512 && sx > 0 && sy + 8 < 384 && sy > 0)
            AddImageStretched(Framebuffer, static_cast<int32_t>(sx - 8), static_cast<int32_t>(sy - 8), 16, 16,
                              sparkImage);
        const double f = FrameSeconds;
        s.x += f * s.vx * 20;
        s.y += f * s.vy * 20;
        s.z += f * s.vz * 20;
        // Gravity takes 0.8 a second off the upward speed. A spark launched at -3.5 climbs for
        // about 4.4 seconds and, at 20 units a second per unit of speed, reaches about 153 units.
        s.vy += f * 0.8;
        if (s.y > 0) {  // landed: bounce back at half the speed it last left the floor with
            s.bounceSpeed = s.bounceSpeed * 0.5;
            s.bounces += 1;
            s.vy = s.bounceSpeed;
            // Putting the spark just above the floor keeps a slow one from counting as landed
            // again at once. A launch at -3 is followed by bounces at -1.5, -0.75 and -0.375.
            s.y = -1;
            if (s.bounces > 3) ResetSpark(k);
        }
    }
}

// The flare spans do not overlap, so the order of the ids has no effect. If two did, the earlier
// id would win until its span ended.
int32_t PartTwo::FireLevel(int32_t t) const {
    for (int32_t id : kFlares)
        if (tracks.TrackPhase(id, t) == 0) return TruncToInt32(tracks.TrackValue(id, t));
    return kFireRest;
}

void PartTwo::Draw(int32_t t) {
    const TrackList& l = tracks;
    auto V = [&](int32_t id) { return TruncToInt32(l.TrackValue(id, t)); };

    CopyPanorama(V(kPanColumn));

    // Only the top rows are ever drawn, so only they need clearing.
    std::fill(fireLayer.pixels.begin(), fireLayer.pixels.begin() + kFireRows * kLayerWidth, 0u);
    {
        constexpr double k1 = kSceneAngle, k2 = kSceneAngle2;
        const double f = (Cos(swirlPhase * k1) + 1) * 127;
        const double g = (Sin(swirlPhase * k2) + 1) * 127;
        const double T = tiltPhase * k2;
        for (int32_t i = 0; i < kFireRows; ++i) {
            // A moves on by one unit per row, so the strip twists once every 256 rows. Before
            // truncation xs - xe is 128 * Sin(A + T): the strip narrows to nothing and flips over
            // where the sine changes sign. With T = 0 and A a quarter turn, it runs from 256 to
            // 128. Both ends stay within 0 to 256, the left part of the layer.
            const double A = (i + swirlPhase) * k1;
            const double m = i % 256;
            const int32_t xs = 128 - TruncToInt32(-128 * Cos(T) * Sin(A));
            const int32_t xe = 128 - TruncToInt32(128 * Cos(A) * Sin(T));
            DrawFireSpan(xs, xe, i, 0, TruncToInt32(m - f), 255, TruncToInt32(m + g));
        }
    }
    // The phases advance after the strips are drawn, so the paddle's spin below already uses the
    // new swirlPhase.
    swirlPhase += FrameSeconds * 10;
    tiltPhase += FrameSeconds * 20;

    const int32_t fireLevel = FireLevel(t);
    // Only the drawn top 300 rows go onto the picture area.
    fireLayer.height = kFireRows;
    AddImage(Framebuffer, 0, 42, fireLayer, fireLevel);
    // The height goes back to the 384 allocated rows, since DrawFireSpan checks its row against
    // it.
    fireLayer.height = kLayerHeight;

    const int32_t dy = V(kRise);
    scene->BeginFrame();
    scene->RotateScene(0, 0, 2 * swirlPhase);
    scene->RotateScene(-48, -16, 0);
    ClearLetterbox();
    scene->RenderScene(125, dy);
    // This must come before DrawSparks, which reads the view coordinates and then moves the sparks
    // for the next frame. Sharing dy makes the sparks rise with the paddle.
    RotateSparks(16, 0, -8);
    DrawSparks(dy);

    if (l.TrackPhase(kFadeIn, t) <= 0) FadeFramebuffer(Framebuffer, V(kFadeIn));
    if (l.TrackPhase(kFadeOut, t) <= 0) FadeFramebuffer(Framebuffer, V(kFadeOut));
}

std::unique_ptr<DemoPart> MakePartTwo() { return std::make_unique<PartTwo>(); }
