#pragma once
// A helmet or weapon worn in an enemy's socket: placed exactly in the socket's space when spawned,
// dropped when the enemy bursts, left to tumble, then frozen, shrunk away and destroyed. The item's
// rigid body is kinematic while it is worn.

#include <glm/glm.hpp>

#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"

class EquipItem : public fw::Behaviour {
public:
    glm::vec3 localPosition{0.0f};
    glm::vec3 localRotation{0.0f};  // Euler angles, degrees
    glm::vec3 localScale{0.0f};     // an item left at zero is invisible once worn

    template <class T>
    static void Reflect(fw::TypeBuilder<T>& t) {
        t.Field("localPosition", &EquipItem::localPosition)
            .Field("localRotation", &EquipItem::localRotation)
            .Field("localScale", &EquipItem::localScale);
    }

    glm::vec3 LocalPosition() const { return localPosition; }
    glm::vec3 LocalRotation() const { return localRotation; }
    glm::vec3 LocalScale() const { return localScale; }

    // Into the socket's pose: position, then rotation, then scale.
    void ValidateTransform();
    void DropItem();
};
