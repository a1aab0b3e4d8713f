#include "parts/part_six.h"

#include <cmath>
#include <cstdio>

#include "core/clock.h"
#include "core/fixed.h"
#include "core/random.h"
#include "core/sequencer.h"
#include "core/trig.h"
#include "gfx/framebuffer.h"
#include "gfx/pixels.h"
#include "parts/parts.h"
#include "parts/scene_pictures.h"

PartSix::FadeSource FadeSourceA = PartSix::FadeSource::Letterbox;
PartSix::FadeSource FadeSourceB = PartSix::FadeSource::Roast;
int32_t FadeLevel = 255;
double StarSpin = 0.0;

namespace {
constexpr const char* kType = "PART6";
constexpr double kTurn16 = 0.392699081698625;  // 2 pi / 16: the motes' wobble
}  // namespace

PartSix::PartSix() : tracks(new TrackList()) {}

PartSix::~PartSix() { delete tracks; }

void PartSix::Setup() {
    scene = std::make_unique<Scene>();
    scene->LoadSceneResource(kType, 232, DepthEnvMapped, 256, Replace);

    LoadColorRamp(kType, 237, ramp);
    glowTexture = LoadJpegPixels("PART4", 223);
    shapeTexture = LoadJpegPixels(kType, 234);
    roastPicture = LoadJpegPixels(kType, 233);
    swordPicture = LoadJpegPixels(kType, 235);
    monsterPicture = LoadJpegPixels(kType, 236);
    EnsurePixels(glowTexture, 256 * 256);
    EnsurePixels(shapeTexture, 256 * 256);
    EnsurePixels(roastPicture, 512 * 300);
    EnsurePixels(swordPicture, 512 * 768);
    EnsurePixels(monsterPicture, 512 * 1024);

    tracks->AddTrack(16, new Track(Linear, 0, 255, 160000, 2000, 1, 0));
    tracks->AddTrack(32, new Track(EaseIn, 0, 255, 185700, 1000, 1, 0));
    tracks->AddTrack(1536, new Track(EaseOut, 350, 100, 164000, 5000, 1, 0));
    tracks->AddTrack(256, new Track(Linear, -64, -16, 170000, 5000, 1, 0));
    tracks->AddTrack(512, new Track(Linear, -48, -8, 173000, 5000, 1, 0));
    tracks->AddTrack(768, new Track(Linear, 0, 255, 172000, 20000, 1, 0));
    tracks->AddTrack(1024, new Track(Linear, 255, 0, 169000, 2000, 1, 0));
    tracks->AddTrack(1280, new Track(Linear, 255, 0, 175000, 2000, 1, 0));
    tracks->AddTrack(1792, new Track(Linear, 0, 468, 159000, 10000, 1, 0));  // 768 - 300 rows
    tracks->AddTrack(2048, new Track(Linear, 724, 0, 175000, 11700, 1, 0));  // 1024 - 300 rows

    for (int32_t i = 0; i < scene->objectCount; ++i) {
        scene->objects[i]->SetColorRamp(ramp);
        scene->objects[i]->SetTexture(shapeTexture.data());
    }

    char name[32];
    for (int i = 0; i < kMotes; ++i) {
        Mote& m = motes[i];
        m.x = (Random() * kRandomScale - 0.5) * 32;
        m.y = (Random() * kRandomScale - 0.5) * 64;
        m.z = -4 - Random() * kRandomScale * 16;
        m.vx = (Random() * kRandomScale - 0.5) * 3;
        m.vy = (Random() * kRandomScale - 0.5) * 3;
        m.vz = (Random() * kRandomScale - 1) * 1.5;
        m.pa = Random() * kRandomScale * 255;
        m.pb = Random() * kRandomScale * 255;
        m.pc = Random() * kRandomScale * 255;

        std::snprintf(name, sizeof name, "PARTicle%d", i);
        SceneObject* quad = SceneObject::SceneObjectFromCode(name, 4, 2, 4, 0);
        const double corners[4][2] = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
        const double tex[4][2] = {{0, 0}, {255, 0}, {255, 255}, {0, 255}};
        for (int k = 0; k < 4; ++k) {
            quad->vertices[k].base = {corners[k][0], corners[k][1], 0};
            quad->texVertices[k] = {tex[k][0], tex[k][1]};
        }
        const int32_t tri[2][3] = {{0, 1, 2}, {0, 2, 3}};
        for (int f = 0; f < 2; ++f)
            for (int k = 0; k < 3; ++k) quad->faces[f].vertexIndex[k] = quad->faces[f].texIndex[k] = tri[f][k];
        quad->SetTexture(glowTexture.data());
        quad->SetRender(Textured, 256, Add);
        quad->fixedVertices = true;
        moteObjects[i] = quad;
        scene->AddObject(quad);
    }

    scene->PrepareScene();
    scene->cameraDistance = 196;
}

void PartSix::CopyPictureRows(const std::vector<uint32_t>& picture, int32_t row) {
    CopyToPictureArea(Framebuffer, picture, row);
}

const uint32_t* PartSix::SourcePixels(FadeSource s) const {
    return s == FadeSource::Letterbox ? PictureArea(Framebuffer) : roastPicture.data();
}

void PartSix::CrossFadeLetterbox(FadeSource a, FadeSource b, int32_t level) {
    const uint32_t* pa = SourcePixels(a);
    const uint32_t* pb = SourcePixels(b);
    CrossFade(PictureArea(Framebuffer), pa, pb, kPicturePixels, level);
}

void PartSix::DrawShape(int32_t t) {
    Scene& s = *scene;
    s.BeginFrame();
    char name[16];
    // Lay every arm onto arm 1's direction, bend it about its crosswise axis, turn it back.
    const double armTurn[5] = {0, 51.2, 102.4, 153.60000000000002, 204.8};
    for (int n = 2; n <= 5; ++n) {
        std::snprintf(name, sizeof name, "seg%d_1", n);
        if (SceneObject* o = s.FindObject(name)) o->RotateObject(0, 0, armTurn[n - 1]);
    }
    const double bendMiddle = tracks->TrackValue(256, t);
    const double bendTip = tracks->TrackValue(512, t);
    for (int n = 1; n <= 5; ++n) {
        std::snprintf(name, sizeof name, "seg%d_2", n);
        if (SceneObject* o = s.FindObject(name)) o->RotateObject(bendMiddle, 0, 0);
        std::snprintf(name, sizeof name, "seg%d_3", n);
        if (SceneObject* o = s.FindObject(name)) o->RotateObject(bendTip, 0, 0);
    }
    for (int n = 2; n <= 5; ++n) {
        std::snprintf(name, sizeof name, "seg%d_1", n);
        if (SceneObject* o = s.FindObject(name)) o->RotateObject(0, 0, -armTurn[n - 1]);
    }

    const double f = FrameSeconds;
    const bool drifting = tracks->TrackPhase(768, t) >= 0;
    for (int i = 0; i < kMotes; ++i) {
        Mote& m = motes[i];
        if (drifting) {
            m.x += f * m.vx * 10;
            m.y += f * m.vy * 10;
            m.z += f * m.vz * 10;
        }
        moteObjects[i]->SetPosition(m.x + 4 * Cos(m.pa * kTurn16), m.y + 4 * Sin(m.pb * kTurn16),
                                    m.z + 4 * Cos(m.pc * kTurn16));
        m.pa += f * 10;
        m.pb += f * 10;
        m.pc += f * 10;
    }

    s.RotateScene(0, 0, StarSpin);
    s.RotateScene(-48, 0, 0);
    s.RenderScene(0, TruncToInt32(tracks->TrackValue(1536, t)));
    StarSpin += FrameSeconds * 20;
}

void PartSix::Draw(int32_t t) {
    if (tracks->TrackPhase(2048, t) >= 0)
        CopyPictureRows(monsterPicture, TruncToInt32(tracks->TrackValue(2048, t)));
    else if (tracks->TrackPhase(1792, t) >= 0)
        CopyPictureRows(swordPicture, TruncToInt32(tracks->TrackValue(1792, t)));

    if (tracks->TrackPhase(1024, t) == 0) {
        FadeSourceA = FadeSource::Letterbox;
        FadeSourceB = FadeSource::Roast;
        FadeLevel = TruncToInt32(tracks->TrackValue(1024, t));
    }
    if (tracks->TrackPhase(1280, t) == 0) {
        FadeSourceA = FadeSource::Roast;
        FadeSourceB = FadeSource::Letterbox;
        FadeLevel = TruncToInt32(tracks->TrackValue(1280, t));
    }
    CrossFadeLetterbox(FadeSourceA, FadeSourceB, FadeLevel);
    ClearLetterbox();
    if (tracks->TrackPhase(1536, t) >= 0) DrawShape(t);
    if (tracks->TrackPhase(16, t) <= 0) FadeFramebuffer(Framebuffer, TruncToInt32(tracks->TrackValue(16, t)));
    if (tracks->TrackPhase(32, t) >= 0) BrightenPixels(Framebuffer, TruncToInt32(tracks->TrackValue(32, t)), kScreenPixels);
}

std::unique_ptr<DemoPart> MakePartSix() { return std::make_unique<PartSix>(); }
