/*
 * Draws a zooming painting, a turning sphere circled by two rings of glows, and a jointed arm
 * whose display shows a tunnel, a pulsing emblem and noise. Setup loads the pictures, builds the
 * tunnel and ring tables, and gives the two 3D scenes pointers to pixel buffers that Draw repaints
 * in place. In a frame, those buffers must be filled before the scene that samples them is
 * rendered. The far glows, the sphere and the near glows then follow in that order, so the rings
 * seem to pass around it. One running phase, spinPhase, drives sphere, rings and tunnel together.
 */
#include "parts/part_seven.h"

#include <cmath>
#include <cstring>

#include "core/angles.h"
#include "core/clock.h"
#include "core/fixed.h"
#include "core/random.h"
#include "core/sequencer.h"
#include "core/trig.h"
#include "engine/rotation.h"
#include "gfx/framebuffer.h"
#include "gfx/pixels.h"
#include "parts/parts.h"
#include "parts/scene_pictures.h"

namespace {
constexpr const char* kType = "PART7";
constexpr int32_t kPaintingWidth = 1024;
constexpr int32_t kPaintingHeight = 768;

// Track ids.
constexpr int32_t kFlash = 256, kFlashFlicker = 257, kFadeOut = 512;
constexpr int32_t kZoom = 768, kScroll = 1024;                      // the painting
constexpr int32_t kArmRise = 1280, kArmDrop = 1281;                 // the arm's height on screen
constexpr int32_t kFrameTurn = 1536, kLowerArmTurn = 1792, kUpperArmTurn = 2048;
constexpr int32_t kScreenClears = 2304, kLogoPulse = 2305;          // the arm screen
constexpr int32_t kSphereDistance = 4096, kSphereX = 4097, kSphereY = 4098, kSphereDrop = 4100;

// The arm's fall and the fade out both end at 213400 (211400 + 2000 and 212400 + 1000). The joints
// start to unfold at 196000, half a second before the arm has finished rising.
constexpr TrackEntry kTracks[] = {
    {kFlash, {.mode = EaseOut, .from = 255, .to = 0, .start = 186700, .duration = 2000}},
    {kFlashFlicker, {.mode = Linear, .from = 0.75, .to = 1, .start = 186700, .duration = 62, .repeats = 32}},
    {kFadeOut, {.mode = Linear, .from = 255, .to = 0, .start = 212400, .duration = 1000}},
    {kZoom, {.mode = EaseOut, .from = 2, .to = 0.5, .start = 186700, .duration = 19700}},
    {kScroll, {.mode = Linear, .from = 0, .to = 84, .start = 203000, .duration = 7000}},
    {kArmRise, {.mode = EaseOut, .from = -400, .to = -100, .start = 193500, .duration = 3000}},
    {kArmDrop, {.mode = EaseIn, .from = -100, .to = -400, .start = 211400, .duration = 2000}},
    {kFrameTurn, {.mode = Linear, .from = -64, .to = 0, .start = 196000, .duration = 3000}},
    {kLowerArmTurn, {.mode = Linear, .from = 64, .to = 16, .start = 196000, .duration = 3000}},
    {kUpperArmTurn, {.mode = Linear, .from = 0, .to = 24, .start = 196000, .duration = 3000}},
    {kScreenClears, {.mode = Linear, .from = 0, .to = 255, .start = 198000, .duration = 3000}},
    {kLogoPulse, {.mode = Sine, .from = 1, .to = 255, .start = 203000, .duration = 3000, .repeats = 10}},
    {kSphereDistance, {.mode = EaseIn, .from = 128, .to = 280, .start = 186700, .duration = 15000}},
    {kSphereX, {.mode = Bezier, .from = 0, .to = 400, .start = 196000, .duration = 13000, .control1 = -100, .control2 = 400}},
    {kSphereY, {.mode = Bezier, .from = 0, .to = -120, .start = 196000, .duration = 13000, .control1 = -200}},
    {kSphereDrop, {.mode = EaseOut, .from = 500, .to = 0, .start = 186700, .duration = 3000}},
};
}  // namespace

// The working buffers get their full size here and keep it, because the scenes hold pointers to
// screen and sphereTexture.
PartSeven::PartSeven()
    : noise(kTexels, 0u), screen(kTexels, 0u), sphereTexture(kTexels, 0u), tunnelMap(kTexels, 0) {}

void PartSeven::Setup() {
    armTexture = LoadJpegPixels(kType, 241);
    painting = LoadJpegPixels(kType, 240);
    tunnelTexture = LoadJpegPixels(kType, 245);
    LoadJpegImage(&logo, kType, 242);
    LoadJpegImage(&glowBright, kType, 243);
    LoadJpegImage(&glowDim, kType, 244);
    EnsurePixels(armTexture, kTexels);
    EnsurePixels(painting, static_cast<size_t>(kPaintingWidth) * kPaintingHeight);
    EnsurePixels(tunnelTexture, kTexels);
    EnsureImage(logo, kSide, kSide);  // drawn unclipped-size into the 256 x 256 screen
    EnsureImage(glowBright, 256, 256);
    EnsureImage(glowDim, 256, 256);

    tracks.AddTracks(kTracks);

    armScene = std::make_unique<Scene>();
    armScene->LoadSceneResource(kType, 239, DepthEnvMapped, kCullBackFaces, Replace);
    for (const auto& o : armScene->objects) o->SetTexture(armTexture.data());
    // The display is switched from the arm's texture to the screen buffer once; later repaints of
    // that buffer show up without another SetTexture.
    if (SceneObject* display = armScene->FindObject("display")) {
        display->SetRenderMode(DepthTextured);
        display->SetTexture(screen.data());
    }
    armScene->light = {-1, -1, -1};
    armScene->PrepareScene();
    armScene->cameraDistance = 256;
    arm.frame = armScene->FindObject("frame");
    arm.lowerArm = armScene->FindObject("lower arm");
    arm.upperArm = armScene->FindObject("upper arm");
    if (arm.upperArm) arm.upperArm->SetOffset(-50, -100, 0);

    BuildTunnelMap();

    sphereScene = std::make_unique<Scene>();
    sphereScene->LoadSceneResource(kType, 238, EnvMapped, kCullBackFaces, Replace);
    for (const auto& o : sphereScene->objects) o->SetTexture(sphereTexture.data());
    sphereScene->light = {-1, -1, -1};
    sphereScene->PrepareScene();
    // Only a starting value: Draw sets the distance from its track in every frame.
    sphereScene->cameraDistance = 128;

    BuildRings();
}

// Precomputes where each screen texel looks into the tunnel texture, so that DrawTunnel needs only
// additions and masks. For i = 128, j = 228 the offset is y = 0, x = 100: high is 127, low is 3000
// / 100 = 30, and the entry is 127 * 256 + 30 = 32542.
void PartSeven::BuildTunnelMap() {
    for (int i = 0; i < kSide; ++i) {
        for (int j = 0; j < kSide; ++j) {
            const double y = i - 128;
            const double x = j - 128;
            // Angle around the centre in the high byte, inverse distance (depth) in the low;
            // the centre's infinite depth truncates to 0.
            const uint32_t high = static_cast<uint32_t>(TruncToInt32((Sin(Atan2(y, x)) + 1) * 127)) & 0xFF;
            // Closer than about 12 texels to the centre the depth exceeds 255 and wraps: at
            // distance 10 it is 300, stored as 44.
            const uint32_t low = static_cast<uint32_t>(TruncToInt32(3000 / std::sqrt(x * x + y * y))) & 0xFF;
            tunnelMap[i * kSide + j] = static_cast<uint16_t>(high * 256 + low);
        }
    }
}

void PartSeven::BuildRings() {
    for (int i = 0; i < kRingPoints; ++i) {
        const double a = i * kTurnOver16;  // sixteen points a ring
        // The first sixteen points form a ring in the xy plane, the rest one in the xz plane.
        // Point 4 lies at (0, 60, 0). From 16 on the angle is past a full turn, which sine and
        // cosine do not notice.
        rings[i].base = i < 16 ? Vec3{60 * Cos(a), 60 * Sin(a), 0} : Vec3{60 * Cos(a), 0, 60 * Sin(a)};
        rings[i].turned = rings[i].base;
    }
}

void PartSeven::TurnRings(double ax, double ay, double az) {
    // Turns from base, not from the last result, so the angles are absolute and rounding errors do
    // not add up over the frames.
    const Rotation turn(ax, ay, az, kSceneAngle);
    for (RingPoint& p : rings) p.turned = turn.Turn(p.base);
}

void PartSeven::DrawRingGlows(uint32_t* dst, int pass, int32_t dx, int32_t dy, const Image& image, double distance) {
    for (const RingPoint& p : rings) {
        const double X = p.turned.x, Y = p.turned.y, Z = p.turned.z;
        // Pass 0: points at or beyond the sphere's middle; pass 1: the near ones, drawn over it.
        if ((pass == 0) != (Z >= -10)) continue;
        // e is half the glow's width and shrinks with depth. At distance 160 and Z = 0 it is 24 -
        // 16 * 0.2 = 20.8, giving a size of 41; the clamps keep it within 2 ... 24.
        double e = 24 - (Z + distance * 0.1) * 0.2;
        if (e < 2) e = 2;
        if (e > 24) e = 24;
        // The divisor of the projection. Ring points reach Z = -60, so a distance of 128 leaves at
        // least 68, while one of 60 or less could bring it to zero.
        const double f = Z + distance;
        const int32_t size = TruncToInt32(2 * e);
        // Projects the point, then steps back by e to reach the left edge. X = 30, Z = 0, distance
        // 160 and dx = 0 give column 304 and a left edge of 283.
        const int32_t x = TruncToInt32(TruncToInt32(X * 256 / f + dx + 256) - e);
        const int32_t y = TruncToInt32(TruncToInt32(Y * 256 / f + dy + 196) - e);  // 196: centre of the ring pass
        AddImageStretched(dst, x, y, size, size, image);
    }
}

void PartSeven::ZoomPainting(double zoom, int32_t rowOffset) {
    ZoomToPictureArea(Framebuffer, painting, kPaintingWidth, kPaintingHeight, zoom, rowOffset);
}

void PartSeven::DrawTunnel(int32_t a, int32_t b) {
    // Unsigned sums with the mask wrap around, so the phases may grow without limit: 250 + 10
    // becomes 4. The first argument moves along the tunnel, the second around it.
    const uint32_t ua = static_cast<uint32_t>(a), ub = static_cast<uint32_t>(b);
    for (int k = 0; k < kTexels; ++k) {
        const uint32_t low = (tunnelMap[k] + ua) & 0xFF;
        const uint32_t high = ((tunnelMap[k] >> 8) + ub) & 0xFF;
        screen[k] = tunnelTexture[high * 256 + low];
    }
}

void PartSeven::MixNoise(int32_t level) {
    // Source and destination are both screen, so a second call in one frame would mix the noise in
    // again.
    CrossFade(screen.data(), screen.data(), noise.data(), kTexels, level);
}

void PartSeven::Draw(int32_t t) {
    ClearLetterbox();
    const double sx = tracks.TrackValue(kSphereX, t);
    // The drop places the sphere until it ends at 0; the path that takes over also starts from 0,
    // which avoids a jump.
    const double sy = tracks.TrackPhase(kSphereDrop, t) == 1 ? tracks.TrackValue(kSphereY, t)
                                                              : tracks.TrackValue(kSphereDrop, t);
    const double d = tracks.TrackValue(kSphereDistance, t);
    // The rings turn against the sphere at twice its rate.
    TurnRings(-2 * spinPhase, -2 * spinPhase, -2 * spinPhase);
    // Starts from a fresh copy each frame; otherwise the glows added below would pile up in the
    // sphere's texture.
    std::memcpy(sphereTexture.data(), armTexture.data(), kTexels * sizeof(uint32_t));
    ZoomPainting(tracks.TrackValue(kZoom, t), TruncToInt32(tracks.TrackValue(kScroll, t)));
    // The arm screen is seen only on the risen arm and is redrawn whole every frame, so
    // before the arm rises it is left undrawn; the noise still takes its draws, keeping the
    // shared random sequence in step.
    const bool armShown = tracks.TrackPhase(kArmRise, t) >= 0;
    if (armShown) DrawTunnel(TruncToInt32(spinPhase), TruncToInt32(spinPhase * 9));
    // Multiplying by 0x10101 copies one value into all three colour bytes, giving greys from 0 to
    // 126: 100 becomes 0x646464.
    ForNextRandoms(kTexels, [this](int32_t k, int32_t r) { noise[k] = static_cast<uint32_t>(r % 127) * 0x10101u; });
    // The glow passes read this distance back later, so rings and sphere share one perspective.
    sphereScene->cameraDistance = d;

    // The emblem and the near ring glows are drawn with the arm screen as the target.
    uint32_t* const previous = Framebuffer;
    SetDrawingTarget(screen.data(), kSide, kSide);
    if (armShown) AddImage(screen.data(), 0, 0, logo, TruncToInt32(tracks.TrackValue(kLogoPulse, t)));
    // The shifts move the glow centre from (256, 196) to (128, 132), near the middle of the 256 x
    // 256 texture. Drawn before the sphere is rendered, these glows appear on its surface.
    DrawRingGlows(sphereTexture.data(), 1, -128, -64, glowDim, 160);
    SetDrawingTarget(previous, kScreenWidth, kScreenHeight);

    // Mixed in after the emblem so that the noise affects it as well as the tunnel, and before the
    // arm is rendered with this buffer.
    if (armShown) MixNoise(TruncToInt32(tracks.TrackValue(kScreenClears, t)));

    if (armShown) {
        armScene->BeginFrame();
        if (arm.frame) arm.frame->RotateObject(tracks.TrackValue(kFrameTurn, t), 0, 0);
        if (arm.lowerArm) arm.lowerArm->RotateObject(tracks.TrackValue(kLowerArmTurn, t), 0, 0);
        if (arm.upperArm) arm.upperArm->RotateObject(64, tracks.TrackValue(kUpperArmTurn, t), 0);
        // The rise ends and the drop begins at -100, so changing tracks does not move the arm.
        const int32_t shift = tracks.TrackPhase(kArmDrop, t) >= 0 ? TruncToInt32(tracks.TrackValue(kArmDrop, t))
                                                                   : TruncToInt32(tracks.TrackValue(kArmRise, t));
        armScene->RenderScene(-100, shift);
    }

    const int32_t dx = TruncToInt32(sx), dy = TruncToInt32(sy);
    DrawRingGlows(Framebuffer, 0, dx, dy, glowBright, sphereScene->cameraDistance);
    sphereScene->BeginFrame();
    sphereScene->RotateScene(spinPhase, spinPhase, spinPhase);
    sphereScene->RenderScene(dx, dy);
    DrawRingGlows(Framebuffer, 1, dx, dy, glowBright, sphereScene->cameraDistance);
    // Advances after its last use, so everything in a frame is posed from the same phase.
    spinPhase += FrameSeconds * 10;

    if (tracks.TrackPhase(kFlash, t) <= 0) {
        // The flicker scales the flash: at the start, 255 * 0.75 gives a level of 191. Once the
        // flash track has ended, the block is skipped.
        int32_t level = TruncToInt32(tracks.TrackValue(kFlash, t) * tracks.TrackValue(kFlashFlicker, t));
        if (level < 0) level = 0;
        if (level > 255) level = 255;
        BrightenPixels(Framebuffer, level, kScreenPixels);
    }
    if (tracks.TrackPhase(kFadeOut, t) >= 0)
        FadeFramebuffer(Framebuffer, TruncToInt32(tracks.TrackValue(kFadeOut, t)));
}

std::unique_ptr<DemoPart> MakePartSeven() { return std::make_unique<PartSeven>(); }
