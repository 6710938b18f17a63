#pragma once
// The built-in shapes of Mesh.h, made in code. Curved shapes are surfaces of revolution about y with
// few segments: the facets are the look, not an approximation to hide.

#include "platform/render/Mesh.h"

namespace fw::ProceduralMesh {

Mesh Box();
Mesh Sphere();
Mesh Cylinder();
Mesh Capsule();
Mesh Cone();
Mesh Plane();

}  // namespace fw::ProceduralMesh
