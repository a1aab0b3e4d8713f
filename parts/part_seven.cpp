#include "parts/part_seven.h"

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

double SpinPhase = 0.0;

namespace {
constexpr const char* kType = "PART7";
constexpr int32_t kPaintingWidth = 1024;
constexpr int32_t kPaintingHeight = 768;
constexpr double kTurn16 = 0.392699081698625;  // 2 pi / 16: sixteen points a ring
}  // namespace

PartSeven::PartSeven()
    : tracks(new TrackList()), noise(kTexels, 0u), screen(kTexels, 0u), sphereTexture(kTexels, 0u),
      tunnelMap(kTexels, 0) {}

PartSeven::~PartSeven() { delete tracks; }

void PartSeven::Setup() {
    tracks->AddTrack(256, new Track(EaseOut, 255, 0, 186700, 2000, 1, 0));
    tracks->AddTrack(257, new Track(Linear, 0.75, 1, 186700, 62, 32, 0));
    tracks->AddTrack(512, new Track(Linear, 255, 0, 212400, 1000, 1, 0));
    tracks->AddTrack(768, new Track(EaseOut, 2, 0.5, 186700, 19700, 1, 0));
    tracks->AddTrack(1024, new Track(Linear, 0, 84, 203000, 7000, 1, 0));
    tracks->AddTrack(1280, new Track(EaseOut, -400, -100, 193500, 3000, 1, 0));
    tracks->AddTrack(1281, new Track(EaseIn, -100, -400, 211400, 2000, 1, 0));
    tracks->AddTrack(1536, new Track(Linear, -64, 0, 196000, 3000, 1, 0));
    tracks->AddTrack(1792, new Track(Linear, 64, 16, 196000, 3000, 1, 0));
    tracks->AddTrack(2048, new Track(Linear, 0, 24, 196000, 3000, 1, 0));
    tracks->AddTrack(2304, new Track(Linear, 0, 255, 198000, 3000, 1, 0));
    tracks->AddTrack(2305, new Track(Sine, 1, 255, 0, 0, 203000, 3000, 10, 0));
    tracks->AddTrack(4096, new Track(EaseIn, 128, 280, 186700, 15000, 1, 0));
    tracks->AddTrack(4097, new Track(Bezier, 0, 400, -100, 400, 196000, 13000, 1, 0));
    tracks->AddTrack(4098, new Track(Bezier, 0, -120, -200, 0, 196000, 13000, 1, 0));
    tracks->AddTrack(4100, new Track(EaseOut, 500, 0, 186700, 3000, 1, 0));

    armScene = std::make_unique<Scene>();
    armScene->LoadSceneResource(kType, 239, DepthEnvMapped, kCullBackFaces, Replace);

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

    for (int32_t i = 0; i < armScene->objectCount; ++i) armScene->objects[i]->SetTexture(armTexture.data());
    if (SceneObject* display = armScene->FindObject("display")) {
        display->SetRenderMode(DepthTextured);
        display->SetTexture(screen.data());
    }
    armScene->light = {-1, -1, -1};
    armScene->PrepareScene();
    armScene->cameraDistance = 256;
    if (SceneObject* upper = armScene->FindObject("upper arm")) upper->SetOffset(-50, -100, 0);

    BuildTunnelMap();

    sphereScene = std::make_unique<Scene>();
    sphereScene->LoadSceneResource(kType, 238, EnvMapped, kCullBackFaces, Replace);
    for (int32_t i = 0; i < sphereScene->objectCount; ++i) sphereScene->objects[i]->SetTexture(sphereTexture.data());
    sphereScene->light = {-1, -1, -1};
    sphereScene->PrepareScene();
    sphereScene->cameraDistance = 128;

    BuildRings();
}

void PartSeven::BuildTunnelMap() {
    for (int i = 0; i < kSide; ++i) {
        for (int j = 0; j < kSide; ++j) {
            const double y = i - 128;
            const double x = j - 128;
            // Angle around the centre in the high byte, inverse distance (depth) in the low;
            // the centre's infinite depth truncates to 0.
            const uint32_t high = static_cast<uint32_t>(TruncToInt32((Sin(Atan2(y, x)) + 1) * 127)) & 0xFF;
            const uint32_t low = static_cast<uint32_t>(TruncToInt32(3000 / std::sqrt(x * x + y * y))) & 0xFF;
            tunnelMap[i * kSide + j] = static_cast<uint16_t>(high * 256 + low);
        }
    }
}

void PartSeven::BuildRings() {
    for (int i = 0; i < kRingPoints; ++i) {
        const double a = i * kTurn16;
        rings[i].base = i < 16 ? Vec3{60 * Cos(a), 60 * Sin(a), 0} : Vec3{60 * Cos(a), 0, 60 * Sin(a)};
        rings[i].turned = rings[i].base;
    }
}

void PartSeven::TurnRings(double ax, double ay, double az) {
    const double cx = Cos(ax * kSceneAngle), sx = Sin(ax * kSceneAngle);
    const double cy = Cos(ay * kSceneAngle), sy = Sin(ay * kSceneAngle);
    const double cz = Cos(az * kSceneAngle), sz = Sin(az * kSceneAngle);
    for (RingPoint& p : rings) {
        const Vec3& b = p.base;
        const double y1 = b.y * cx - b.z * sx;
        const double z1 = b.y * sx + b.z * cx;
        const double x2 = b.x * cy - z1 * sy;
        const double z2 = b.x * sy + z1 * cy;
        p.turned = {x2 * cz - y1 * sz, x2 * sz + y1 * cz, z2};
    }
}

void PartSeven::DrawRingGlows(uint32_t* dst, int pass, int32_t dx, int32_t dy, const Image& image, double distance) {
    for (const RingPoint& p : rings) {
        const double X = p.turned.x, Y = p.turned.y, Z = p.turned.z;
        // Pass 0: points at or beyond the sphere's middle; pass 1: the near ones, drawn over it.
        if ((pass == 0) != (Z >= -10)) continue;
        double e = 24 - (Z + distance * 0.1) * 0.2;
        if (e < 2) e = 2;
        if (e > 24) e = 24;
        const double f = Z + distance;
        const int32_t size = TruncToInt32(2 * e);
        const int32_t x = TruncToInt32(TruncToInt32(X * 256 / f + dx + 256) - e);
        const int32_t y = TruncToInt32(TruncToInt32(Y * 256 / f + dy + 196) - e);  // 196: centre of the ring pass
        AddImageStretched(dst, x, y, size, size, image);
    }
}

void PartSeven::ZoomPainting(double zoom, int32_t rowOffset) {
    ZoomToPictureArea(Framebuffer, painting, kPaintingWidth, kPaintingHeight, zoom, rowOffset);
}

void PartSeven::DrawTunnel(int32_t a, int32_t b) {
    const uint32_t ua = static_cast<uint32_t>(a), ub = static_cast<uint32_t>(b);
    for (int k = 0; k < kTexels; ++k) {
        const uint32_t low = (tunnelMap[k] + ua) & 0xFF;
        const uint32_t high = ((tunnelMap[k] >> 8) + ub) & 0xFF;
        screen[k] = tunnelTexture[high * 256 + low];
    }
}

void PartSeven::MixNoise(int32_t level) {
    CrossFade(screen.data(), screen.data(), noise.data(), kTexels, level);
}

void PartSeven::Draw(int32_t t) {
    ClearLetterbox();
    const double sx = tracks->TrackValue(4097, t);
    const double sy = tracks->TrackPhase(4100, t) == 1 ? tracks->TrackValue(4098, t) : tracks->TrackValue(4100, t);
    const double d = tracks->TrackValue(4096, t);
    TurnRings(-2 * SpinPhase, -2 * SpinPhase, -2 * SpinPhase);
    std::memcpy(sphereTexture.data(), armTexture.data(), kTexels * sizeof(uint32_t));
    ZoomPainting(tracks->TrackValue(768, t), TruncToInt32(tracks->TrackValue(1024, t)));
    DrawTunnel(TruncToInt32(SpinPhase), TruncToInt32(SpinPhase * 9));
    for (int k = 0; k < kTexels; ++k) noise[k] = static_cast<uint32_t>(Random() % 127) * 0x10101u;
    sphereScene->cameraDistance = d;

    // The emblem and the near ring glows are drawn with the arm screen as the target.
    uint32_t* const previous = Framebuffer;
    SetDrawingTarget(screen.data(), kSide, kSide);
    AddImage(screen.data(), 0, 0, logo, TruncToInt32(tracks->TrackValue(2305, t)));
    DrawRingGlows(sphereTexture.data(), 1, -128, -64, glowDim, 160);
    SetDrawingTarget(previous, kScreenWidth, kScreenHeight);

    MixNoise(TruncToInt32(tracks->TrackValue(2304, t)));

    if (tracks->TrackPhase(1280, t) >= 0) {
        armScene->BeginFrame();
        if (SceneObject* o = armScene->FindObject("frame")) o->RotateObject(tracks->TrackValue(1536, t), 0, 0);
        if (SceneObject* o = armScene->FindObject("lower arm")) o->RotateObject(tracks->TrackValue(1792, t), 0, 0);
        if (SceneObject* o = armScene->FindObject("upper arm")) o->RotateObject(64, tracks->TrackValue(2048, t), 0);
        const int32_t shift = tracks->TrackPhase(1281, t) >= 0 ? TruncToInt32(tracks->TrackValue(1281, t))
                                                                : TruncToInt32(tracks->TrackValue(1280, t));
        armScene->RenderScene(-100, shift);
    }

    const int32_t dx = TruncToInt32(sx), dy = TruncToInt32(sy);
    DrawRingGlows(Framebuffer, 0, dx, dy, glowBright, sphereScene->cameraDistance);
    sphereScene->BeginFrame();
    sphereScene->RotateScene(SpinPhase, SpinPhase, SpinPhase);
    sphereScene->RenderScene(dx, dy);
    DrawRingGlows(Framebuffer, 1, dx, dy, glowBright, sphereScene->cameraDistance);
    SpinPhase += FrameSeconds * 10;

    if (tracks->TrackPhase(256, t) <= 0) {
        int32_t level = TruncToInt32(tracks->TrackValue(256, t) * tracks->TrackValue(257, t));
        if (level < 0) level = 0;
        if (level > 255) level = 255;
        BrightenPixels(Framebuffer, level, kScreenPixels);
    }
    if (tracks->TrackPhase(512, t) >= 0) FadeFramebuffer(Framebuffer, TruncToInt32(tracks->TrackValue(512, t)));
}

std::unique_ptr<DemoPart> MakePartSeven() { return std::make_unique<PartSeven>(); }
