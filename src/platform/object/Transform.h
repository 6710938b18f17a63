#pragma once
// Position, rotation and scale in a hierarchy. World axes: x right, y up, z forward; angles in degrees.
// The world pose is computed from the parents on demand; nothing is cached, so no change can be missed.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/object/Component.h"

namespace fw {

enum class Space : int32_t { World = 0, Self = 1 };

class Transform final : public Component {
public:
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    // hierarchy
    Transform* parent() const;
    // Moves this object under `parent` (none: to the scene's roots). With `worldPositionStays` the world
    // pose is kept, otherwise the local pose is.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    // Direct child by name, or a path "a/b/c" below this transform.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform& root();

    // world pose
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& value);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& value);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    void SetForward(const glm::vec3& direction);

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    // The world matrix, rotation and scale from one walk up the hierarchy: the very numbers of
    // localToWorldMatrix(), rotation() and lossyScale(), for the colliders that read all three each step.
    struct WorldPose {
        glm::mat4 matrix;
        glm::quat rotation;
        glm::vec3 scale;
    };
    WorldPose worldPose() const;

    // motion
    void Translate(const glm::vec3& delta, Space relativeTo = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const glm::vec3& axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = {0.0f, 1.0f, 0.0f});

    // conversions
    glm::vec3 TransformPoint(const glm::vec3& point) const;
    glm::vec3 TransformDirection(const glm::vec3& direction) const;
    glm::vec3 TransformVector(const glm::vec3& vector) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& direction) const;
    glm::vec3 InverseTransformVector(const glm::vec3& vector) const;

    // Translation × rotation × scale of a local pose: what a transform's local matrix is, for one that
    // works out a pose without writing it.
    static glm::mat4 LocalMatrixOf(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);

private:
    friend class GameObject;
    Transform() = default;
    glm::mat4 LocalMatrix() const;
};

}  // namespace fw
