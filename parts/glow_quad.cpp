/*
 * Builds a square of side 2 * halfSide centred on the origin, sets up its texture and drawing
 * mode, and passes ownership to the caller.
 */
#include "parts/glow_quad.h"

std::unique_ptr<SceneObject> MakeGlowQuad(const char* name, double halfSide, const uint32_t* texture) {
    auto quad = SceneObject::SceneObjectFromCode(name, 4, 2, 4, 0);
    const double h = halfSide;
    const Vec3 corners[4] = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
    const TexVertex tex[4] = {{0, 0}, {255, 0}, {255, 255}, {0, 255}};
    for (int k = 0; k < 4; ++k) {
        quad->vertices[k].base = corners[k];
        quad->texVertices[k] = tex[k];
    }
    // Both triangles share the 0-2 diagonal and run the same way round. Corner k uses texture
    // vertex k, so one table fills both index arrays.
    const int32_t tri[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (int f = 0; f < 2; ++f)
        for (int k = 0; k < 3; ++k) quad->faces[f].vertexIndex[k] = quad->faces[f].texIndex[k] = tri[f][k];
    quad->SetTexture(texture);
    quad->SetRender(Textured, kDrawBothSides, Add);
    quad->fixedVertices = true;  // a billboard: always square to the viewer
    return quad;
}
