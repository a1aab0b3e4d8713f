// Placeholder until the fill routines land: draws nothing.
#include "engine/scene.h"

void Scene::DrawFace(const Vertex&, const Vertex&, const Vertex&, const Vertex&, int32_t) {}
