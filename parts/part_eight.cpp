#include "parts/part_eight.h"

#include <cmath>

#include "core/clock.h"
#include "core/fixed.h"
#include "core/sequencer.h"
#include "core/trig.h"
#include "gfx/framebuffer.h"
#include "gfx/pixels.h"
#include "parts/parts.h"
#include "parts/scene_pictures.h"

double WalkPhase = 0.0;

namespace {
constexpr const char* kType = "PART8";
constexpr int32_t kRowWidth = 512;
constexpr int32_t kBackgroundRows = 600;
constexpr double kTurn32 = 0.1963495408493125;  // 2 pi / 32: one stride is 32 units of WalkPhase

constexpr int kFirstIds[PartEight::kFirstGroup] = {252, 254, 251, 255, 253, 250, 249};
constexpr int kSecondIds[PartEight::kSecondGroup] = {257, 260, 259, 258, 256};
}  // namespace

PartEight::PartEight() : tracks(new TrackList()) {}

PartEight::~PartEight() { delete tracks; }

void PartEight::Setup() {
    background = LoadJpegPixels(kType, 248);
    figureTexture = LoadJpegPixels(kType, 247);
    EnsurePixels(background, static_cast<size_t>(kRowWidth) * kBackgroundRows);
    EnsurePixels(figureTexture, 256 * 256);
    for (int i = 0; i < kFirstGroup; ++i) LoadJpegImage(&firstGroup[i], kType, kFirstIds[i]);
    for (int i = 0; i < kSecondGroup; ++i) LoadJpegImage(&secondGroup[i], kType, kSecondIds[i]);
    LoadJpegImage(&caption, kType, 261);
    LoadJpegImage(&titleCard, kType, 238);

    tracks->AddTrack(256, new Track(Linear, 0, 255, 213400, 2000, 1, 0));
    tracks->AddTrack(512, new Track(Linear, 255, 0, 240000, 13000, 1, 0));
    tracks->AddTrack(768, new Track(EaseOut, 300, 0, 213400, 29600, 1, 0));
    tracks->AddTrack(1024, new Track(Sine, 1, 450, 231000, 3000, 5, 0));
    tracks->AddTrack(1280, new Track(Sine, 1, 64, 231000, 3000, 1, 0));
    tracks->AddTrack(1536, new Track(Sine, 1, 64, 234000, 3000, 1, 0));
    tracks->AddTrack(1537, new Track(Sine, 1, 64, 234000, 500, 6, 0));
    tracks->AddTrack(1792, new Track(Sine, 1, 64, 237000, 3000, 1, 0));
    tracks->AddTrack(1793, new Track(Linear, 255, -255, 237000, 3000, 1, 0));
    tracks->AddTrack(2048, new Track(Sine, 1, 64, 240000, 3000, 1, 0));
    tracks->AddTrack(2049, new Track(Sine, 1, 64, 240000, 1500, 2, 0));
    tracks->AddTrack(2050, new Track(Sine, 1, 64, 243000, 3000, 1, 0));
    tracks->AddTrack(2051, new Track(Sine, 1, 64, 243000, 1500, 2, 0));
    tracks->AddTrack(2304, new Track(Sine, 1, 255, 220300, 5000, 1, 0));
    tracks->AddTrack(2305, new Track(Sine, 1, 255, 230200, 5000, 1, 0));
    tracks->AddTrack(2306, new Track(Sine, 1, 255, 240000, 5000, 1, 0));
    tracks->AddTrack(2307, new Track(Sine, 2, 255, 245000, 5000, 1, 0));

    scene = std::make_unique<Scene>();
    scene->LoadSceneResource(kType, 246, DepthEnvMapped, kCullBackFaces, Replace);
    for (int32_t i = 0; i < scene->objectCount; ++i) scene->objects[i]->SetTexture(figureTexture.data());
    scene->PrepareScene();
    scene->cameraDistance = 196;
}

void PartEight::CopyBackground(int32_t row) { CopyToPictureArea(Framebuffer, background, row); }

void PartEight::Turn(const char* name, double ax, double ay, double az) {
    if (SceneObject* o = scene->FindObject(name)) o->RotateObject(ax, ay, az);
}

void PartEight::DrawFigure(int32_t t, int32_t row) {
    auto V = [&](int32_t id) { return tracks->TrackValue(id, t); };
    auto on = [&](int32_t id) { return tracks->TrackPhase(id, t) == 0; };
    const double w = WalkPhase;
    scene->BeginFrame();

    if (on(1280)) {  // the jump: crouch, stretch, crouch
        const double v = V(1280);
        Turn("head", -0.5 * v, 0, 0);
        Turn("left arm", 0, 0, -0.6666666666666666 * v);
        Turn("right arm", 0, 0, 0.6666666666666666 * v);
        Turn("left bottom leg", 32 - 0.5 * v, 0, 0);
        Turn("right bottom leg", 32 - 0.5 * v, 0, 0);
        Turn("left leg", -(32 - 0.5 * v), 0, 0);
        Turn("right leg", -(32 - 0.5 * v), 0, 0);
    }
    if (on(1536)) {  // the walk: legs in opposition, arms swinging
        const double s = V(1537);
        Turn("left arm", 64, 0, 0);
        Turn("right arm", 64, 0, 0);
        Turn("left arm", 0, 0, -(s - 32));
        Turn("right arm", 0, 0, s - 32);
        Turn("left leg", 36 * Cos(w * kTurn32), 0, -4);
        Turn("left bottom leg", (Sin(w * kTurn32) + 1) * 18, 0, 0);
        Turn("right leg", 36 * Cos((w + 16) * kTurn32), 0, 4);
        Turn("right bottom leg", (Sin((w + 16) * kTurn32) + 1) * 18, 0, 0);
    }
    if (on(1792)) {  // the tucked somersault
        Turn("left arm", 64, 0, 0);
        Turn("right arm", 64, 0, 0);
        Turn("left arm", 0, 0, 48);
        Turn("right arm", 0, 0, -48);
        Turn("left bottom leg", 92, 0, 0);
        Turn("right bottom leg", 92, 0, 0);
        Turn("left leg", -32, 0, 0);
        Turn("right leg", -32, 0, 0);
        Turn("torso", V(1793), (V(1792) - 64) * 0.5, 0);
    }
    auto wave = [&](double h, double a) {
        Turn("head", 0, 0, 0.125 * h - 4);
        Turn("right hand", 0, 0, 0.8 * h);
        Turn("left hand", 0, 0, -48);
        Turn("left arm", 64, -16, 0);
        Turn("left arm", 32, 0, 0);
        Turn("right arm", 0, 0, 0.25 * a);
    };
    if (on(2048)) wave(V(2049), V(2048));
    if (on(2050)) wave(V(2051), V(2050));

    if (SceneObject* torso = scene->FindObject("torso")) torso->SetOffset(-10, (600 - row) - V(1024), 0);
    scene->RenderScene(150, 0);
}

void PartEight::DrawTextAndCards(int32_t t) {
    // Each line follows the one above it a second later; lines overlap by 8 rows.
    auto group = [&](Image* images, int count, int32_t firstRow, int32_t id) {
        int32_t row = firstRow;
        int32_t tau = t;
        for (int i = 0; i < count; ++i) {
            if (tracks->TrackPhase(id, tau) == 0)
                AddImage(Framebuffer, 0, row, images[i], TruncToInt32(tracks->TrackValue(id, tau)));
            row += images[i].height - 8;
            tau -= 1000;
        }
    };
    group(firstGroup, kFirstGroup, 42, 2304);
    group(secondGroup, kSecondGroup, 64, 2305);
    if (tracks->TrackPhase(2306, t) == 0)
        AddImage(Framebuffer, 256 - caption.width / 2, 192 - caption.height / 2, caption,
                 TruncToInt32(tracks->TrackValue(2306, t)));
    if (tracks->TrackPhase(2307, t) >= 0)
        AddImage(Framebuffer, 256 - titleCard.width / 2, 192 - titleCard.height / 2, titleCard,
                 TruncToInt32(tracks->TrackValue(2307, t)));
}

void PartEight::Draw(int32_t t) {
    const int32_t row = TruncToInt32(tracks->TrackValue(768, t));
    CopyBackground(row);
    ClearLetterbox();
    if (tracks->TrackPhase(1024, t) == 0) DrawFigure(t, row);
    DrawTextAndCards(t);
    WalkPhase += FrameSeconds * 40;
    if (tracks->TrackPhase(256, t) <= 0) FadeFramebuffer(Framebuffer, TruncToInt32(tracks->TrackValue(256, t)));
    if (tracks->TrackPhase(512, t) >= 0) FadeFramebuffer(Framebuffer, TruncToInt32(tracks->TrackValue(512, t)));
}

std::unique_ptr<DemoPart> MakePartEight() { return std::make_unique<PartEight>(); }
