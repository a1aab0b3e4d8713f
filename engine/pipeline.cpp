// RenderScene: gather the objects into world space, project, take normals, cull, sort back to
// front, prepare each face's corners for its mode, clip at the near plane and hand the
// triangles to DrawFace.
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/fixed.h"
#include "engine/raster/draw_face.h"
#include "engine/scene.h"
#include "gfx/framebuffer.h"

namespace {

// `culled` value of a merged face whose corners point outside its object's vertices (only
// possible in meshes built in code): it takes no part in normals and is never drawn.
constexpr uint8_t kBrokenFace = 2;
// Merged texIndex of a corner whose texture vertex lies outside its object's: reads as u = v = 0.
constexpr int32_t kNoTexVertex = -1;

constexpr double kFocalLength = 256.0;

bool IndexInside(int32_t i, int32_t count) { return i >= 0 && i < count; }

// v / |v|, or the zero vector when v has no length (a vertex whose faces cancel out, a light
// that was never set): such a corner gets shade 0 and the middle of the environment map.
Vec3 Unit(const Vec3& v) {
    const double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (!(len > 0.0)) return {0.0, 0.0, 0.0};
    return {v.x / len, v.y / len, v.z / len};
}

void SetTextureFields(Vertex& c, const TexVertex* t, double d) {
    c.u = t ? t->u : 0.0;
    c.v = t ? t->v : 0.0;
    const double q = 1.0 / (d + c.pos.z);
    c.uq = q * c.u;
    c.vq = q * c.v;
    c.q = q;
}

void SetEnvFields(Vertex& c) {
    const Vec3 n = Unit(c.normal);
    c.u = (n.x + 1.0) * 127.0;
    c.v = (n.y + 1.0) * 127.0;
}

// Largest z first, exchanging whole records: c0-c1, c1-c2, c0-c1.
void SortCorners(Vertex& c0, Vertex& c1, Vertex& c2) {
    if (c0.pos.z < c1.pos.z) std::swap(c0, c1);
    if (c1.pos.z < c2.pos.z) std::swap(c1, c2);
    if (c0.pos.z < c1.pos.z) std::swap(c0, c1);
}

struct Projection {
    double halfWidth, halfHeight, d;
    int32_t dx, dy;

    void Project(Vertex& v, double depth) const {
        v.screenX = dx + (v.pos.x * kFocalLength / depth + halfWidth);
        v.screenY = dy + (v.pos.y * kFocalLength / depth + halfHeight);
    }
};

// The point where the edge from kept corner f to clipped corner n meets z = zNear, every
// interpolated field linear in z.
Vertex Cut(const Vertex& f, const Vertex& n, double zNear, const Projection& p) {
    Vertex r = f;
    const double dz = n.pos.z - f.pos.z;
    const double t = zNear - f.pos.z;
    auto lerp = [&](double fv, double nv) { return (nv - fv) / dz * t + fv; };
    r.shade = lerp(f.shade, n.shade);
    r.u = lerp(f.u, n.u);
    r.v = lerp(f.v, n.v);
    r.uq = lerp(f.uq, n.uq);
    r.vq = lerp(f.vq, n.vq);
    r.q = lerp(f.q, n.q);
    r.pos.x = lerp(f.pos.x, n.pos.x);
    r.pos.y = lerp(f.pos.y, n.pos.y);
    r.pos.z = zNear;
    p.Project(r, zNear + p.d);
    return r;
}

// Where an object's records start in the merged arrays.
struct GatherBase {
    int32_t face, vertex, texVertex;
};

// Calls visit(object, base) for each object, in order, that fits the merged arrays, and
// returns the records they fill. An object that does not fit (added after PrepareScene) is
// left out rather than written past their ends.
template <class Visit>
GatherBase ForEachGathered(const Scene& s, Visit visit) {
    const int32_t faceRoom = int32_t(s.mergedFaces.size());
    const int32_t vertexRoom = int32_t(s.mergedVertices.size());
    const int32_t texRoom = int32_t(s.mergedTexVertices.size());
    GatherBase at{0, 0, 0};
    for (const auto& o : s.objects) {
        const int32_t nv = o->VertexCount(), nf = o->FaceCount(), nt = o->TexVertexCount();
        if (nf > faceRoom - at.face || nv > vertexRoom - at.vertex || nt > texRoom - at.texVertex) continue;
        visit(*o, at);
        at.face += nf;
        at.vertex += nv;
        at.texVertex += nt;
    }
    return at;
}

// Widens the depth buffer's written cells by the rows a depth-buffered triangle may cover.
void MarkDepthRows(SceneRenderState& r, const Vertex& a, const Vertex& b, const Vertex& c) {
    // The triangle walk writes rows trunc(top) ... trunc(bottom) - 1 between the corners'
    // heights, clipped to the target; a row of margin either side, and the whole buffer for
    // heights out of any sane range (or not a number).
    constexpr double kSane = 1e9;
    size_t first = 0, end = r.depthBuffer.size();
    const double ys[3] = {a.screenY, b.screenY, c.screenY};
    if (std::all_of(ys, ys + 3, [](double y) { return y >= -kSane && y <= kSane; })) {
        const int64_t width = FramebufferWidth > 0 ? FramebufferWidth : 0;
        const int64_t top = int64_t{TruncToInt32(std::floor(*std::min_element(ys, ys + 3)))} - 1;
        const int64_t bottom = int64_t{TruncToInt32(*std::max_element(ys, ys + 3))} + 2;  // one past the last row
        first = size_t(std::clamp<int64_t>(top * width, 0, int64_t(end)));
        end = size_t(std::clamp<int64_t>(bottom * width, 0, int64_t(end)));
    }
    if (first >= end) return;
    r.depthDirtyFirst = std::min(r.depthDirtyFirst, first);
    r.depthDirtyEnd = std::max(r.depthDirtyEnd, end);
}

}  // namespace

void DepthSort(DepthKey* keys, int32_t first, int32_t last) {
    for (;;) {
        int32_t i = first, j = last;
        const double p = keys[(first + last) / 2].depth;
        while (i <= j) {
            while (keys[i].depth > p) ++i;
            while (p > keys[j].depth) --j;
            if (i <= j) {
                std::swap(keys[i], keys[j]);
                ++i;
                --j;
            }
        }
        if (first < j) DepthSort(keys, first, j);
        if (!(i < last)) return;
        first = i;
    }
}

void Scene::RenderScene(int32_t dx, int32_t dy) {
    const double d = cameraDistance;
    const Projection proj{double(FramebufferWidth / 2), double(FramebufferHeight / 2), d, dx, dy};

    // Every object's faces are written straight to their place in the drawing order, so the
    // sort first runs on the depth keys alone (a face's depth is its object's face depth).
    // Sized by PrepareScene; merged faces set up by other means get theirs here.
    if (render_.depthKeys.size() != mergedFaces.size()) {
        render_.depthKeys.resize(mergedFaces.size());
        render_.drawSlots.resize(mergedFaces.size());
    }
    const int32_t fb = ForEachGathered(*this, [&](const SceneObject& o, const GatherBase& at) {
        for (int32_t j = 0; j < o.FaceCount(); ++j) render_.depthKeys[at.face + j] = {o.faces[j].depth, at.face + j};
    }).face;
    if (fb > 0) DepthSort(render_.depthKeys.data(), 0, fb - 1);
    for (int32_t r = 0; r < fb; ++r) render_.drawSlots[render_.depthKeys[r].face] = r;

    // Gather into world space.
    const int32_t vb = ForEachGathered(*this, [&](const SceneObject& o, const GatherBase& at) {
        const int32_t nv = o.VertexCount(), nt = o.TexVertexCount();
        for (int32_t j = 0; j < o.FaceCount(); ++j) {
            Face& m = mergedFaces[render_.drawSlots[at.face + j]];
            m = o.faces[j];
            m.renderMode = o.renderMode;
            m.cullMode = o.cullMode;
            m.renderLevel = o.renderLevel;
            m.colorRamp = o.colorRamp;
            m.texture = o.texture;
            m.culled = 0;
            for (int k = 0; k < 3; ++k) {
                if (IndexInside(m.vertexIndex[k], nv)) {
                    m.vertexIndex[k] += at.vertex;
                } else {
                    m.vertexIndex[k] = 0;
                    m.culled = kBrokenFace;
                }
                // Filler indices of objects without texture vertices land here too.
                m.texIndex[k] = IndexInside(m.texIndex[k], nt) ? m.texIndex[k] + at.texVertex : kNoTexVertex;
            }
        }
        const Vec3 shift{o.offset.x + o.position.x, o.offset.y + o.position.y, o.offset.z + o.position.z};
        for (int32_t k = 0; k < nv; ++k) {
            Vertex& m = mergedVertices[at.vertex + k];
            m = o.vertices[k];
            m.pos = {shift.x + m.pos.x, shift.y + m.pos.y, shift.z + m.pos.z};
        }
        for (int32_t k = 0; k < nt; ++k) mergedTexVertices[at.texVertex + k] = o.texVertices[k];
    }).vertex;

    for (int32_t k = 0; k < vb; ++k) {
        Vertex& v = mergedVertices[k];
        proj.Project(v, v.pos.z + d);
        v.normal = {0.0, 0.0, 0.0};
    }

    // Face normals (unnormalised, so vertex sums weigh faces by area) and back faces, in
    // gathering order: the vertex sums must add up in that order.
    for (int32_t f = 0; f < fb; ++f) {
        Face& face = mergedFaces[render_.drawSlots[f]];
        if (face.culled == kBrokenFace) continue;
        Vertex& v0 = mergedVertices[face.vertexIndex[0]];
        Vertex& v1 = mergedVertices[face.vertexIndex[1]];
        Vertex& v2 = mergedVertices[face.vertexIndex[2]];
        const Vec3 e1{v1.pos.x - v0.pos.x, v1.pos.y - v0.pos.y, v1.pos.z - v0.pos.z};
        const Vec3 e2{v2.pos.x - v0.pos.x, v2.pos.y - v0.pos.y, v2.pos.z - v0.pos.z};
        const Vec3 n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
        face.normalRecord.base = n;
        for (Vertex* v : {&v0, &v1, &v2}) v->normal = {v->normal.x + n.x, v->normal.y + n.y, v->normal.z + n.z};
        if (face.cullMode == kCullBackFaces) {
            const double area = (v1.screenX - v0.screenX) * (v2.screenY - v0.screenY) -
                                (v2.screenX - v0.screenX) * (v1.screenY - v0.screenY);
            if (!(area < 0)) face.culled = 1;
        }
    }

    if (fb == 0) return;

    const double zNear = nearDistance - d;
    auto draw = [&](const Vertex& a, const Vertex& b, const Vertex& c, const Face& face, int32_t f) {
        if (face.renderMode == DepthEnvMapped || face.renderMode == DepthTextured) MarkDepthRows(render_, a, b, c);
        if (drawFaceHook_)
            drawFaceHook_(*this, a, b, c, face.normalRecord, f);
        else
            DrawFace(face, a, b, c, face.normalRecord, light, render_.depthBuffer);
    };

    for (int32_t f = 0; f < fb; ++f) {
        const Face& face = mergedFaces[f];
        if (face.culled == kBrokenFace) continue;
        // A culled face's corner fields are never used; only Gouraud's light normalisation,
        // which happens even for culled faces, has an effect that outlasts it.
        if (face.culled && face.renderMode != Gouraud) continue;
        Vertex c[3];
        for (int k = 0; k < 3; ++k) c[k] = mergedVertices[face.vertexIndex[k]];

        switch (face.renderMode) {
        case Textured:
        case PerspectiveTextured:
        case LitTextured:
        case DepthTextured:
            for (int k = 0; k < 3; ++k) {
                const int32_t t = face.texIndex[k];
                SetTextureFields(c[k], t == kNoTexVertex ? nullptr : &mergedTexVertices[t], d);
                if (face.renderMode == DepthTextured) c[k].q = c[k].pos.z + d;
            }
            break;
        case Gouraud: {
            const Vec3 l = Unit(light);
            for (Vertex& v : c) {
                const Vec3 n = Unit(v.normal);
                v.shade = std::fabs(n.x * l.x + n.y * l.y + n.z * l.z) * 255.0;
            }
            light = l;
            break;
        }
        case EnvMapped:
        case LitEnvMapped:
        case DepthEnvMapped:
            for (Vertex& v : c) {
                SetEnvFields(v);
                if (face.renderMode == DepthEnvMapped) v.q = v.pos.z + d;
            }
            break;
        default:
            break;
        }

        if (face.culled) continue;
        SortCorners(c[0], c[1], c[2]);
        if (c[2].pos.z >= zNear) {
            draw(c[0], c[1], c[2], face, f);
        } else if (c[1].pos.z >= zNear) {
            const Vertex a = Cut(c[0], c[2], zNear, proj);
            const Vertex b = Cut(c[1], c[2], zNear, proj);
            draw(c[0], c[1], b, face, f);
            draw(c[0], b, a, face, f);
        } else if (c[0].pos.z >= zNear) {
            c[2] = Cut(c[0], c[2], zNear, proj);
            c[1] = Cut(c[0], c[1], zNear, proj);
            draw(c[0], c[1], c[2], face, f);
        }
    }
}
