/*
 * Describes the mesh by pointing at the collider's own arrays, so the returned shape must not
 * outlive the collider.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/object/GameObject.h"

namespace fw {

WorldShape MeshCollider::Shape() const {
    const Transform& t = transform();
    WorldShape s;
    s.kind = WorldShape::Kind::Mesh;
    s.center = t.TransformPoint(center);
    s.rotation = t.rotation();
    // Scale stays signed here, so mirrored meshes remain mirrored.
    s.scale = t.lossyScale();
    s.vertices = &vertices;
    s.indices = &indices;
    return s;
}

}  // namespace fw

FW_REGISTER_COMPONENT(fw::MeshCollider)
