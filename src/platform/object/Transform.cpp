#include "platform/object/Transform.h"

#include "platform/log/Log.h"
#include "platform/math/Math.h"
#include "platform/object/Lifecycle.h"
#include "platform/object/Scene.h"

namespace fw {

// hierarchy

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& object = gameObject();
    if (newParent == parent()) return;
    // Refuses a move that would close a loop in the hierarchy; walks up the parents, such as
    // root(), would never end on one.
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
        Log::Error("'{}' cannot be parented under its own descendant '{}'", object.name, newParent->gameObject().name);
        return;
    }
    Scene* scene = newParent ? newParent->gameObject().scene() : object.scene();
    if (!newParent && !scene) return;  // a detached root has no other place to go

    // Read before the detach, because these values are computed through the old parent.
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();

    // Ownership sits in this local pointer until it is pushed into one of the lists below; with an
    // empty result there is nothing to attach.
    std::unique_ptr<GameObject> owned = Lifecycle::Detach(object);
    if (!owned) return;
    if (newParent) {
        GameObject& parentObject = newParent->gameObject();
        object._parent = &parentObject;
        parentObject._children.push_back(std::move(owned));
    } else {
        scene->_roots.push_back(std::move(owned));
    }
    // The scene is null here when the new parent is itself detached.
    Lifecycle::SetSceneRecursive(object, scene);

    // Has to follow the attach: both setters convert through parent(), which must already be the
    // new one.
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const glm::vec3 parentScale = newParent ? newParent->lossyScale() : glm::vec3(1.0f);
        // Divides by the size of the parent's scale and puts its sign back: world 4 under parent
        // -2 gives 4 / 2 * -1 = -2, and -2 * -2 is 4 again. The lower bound avoids a division by
        // zero; a zero parent axis gives local scale 0.
        localScale = worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-6f)) * glm::sign(parentScale);
    }
    Lifecycle::Refresh(object);
}

int Transform::childCount() const { return static_cast<int>(gameObject().children().size()); }

Transform* Transform::GetChild(int index) const {
    const auto& children = gameObject().children();
    if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
    return &children[static_cast<size_t>(index)]->transform();
}

// Searches the parent's children, or the scene's roots for an object without a parent. A detached
// root has no siblings and gets 0.
int Transform::GetSiblingIndex() const {
    const GameObject& object = gameObject();
    const auto* siblings = object.parent() ? &object.parent()->children()
                                           : (object.scene() ? &object.scene()->roots() : nullptr);
    if (!siblings) return 0;
    for (size_t i = 0; i < siblings->size(); ++i)
        if ((*siblings)[i].get() == &object) return static_cast<int>(i);
    return 0;
}

// Takes one path part per turn and goes down to the first child of that name, active or not. It
// does not come back to try a second child of the same name when a later part fails. An empty path
// returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto& child : current->gameObject().children())
            if (child->name == part) {
                next = &child->transform();
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

// The walk starts at this transform, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return *t;
}

// world pose

glm::vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition) : localPosition;
}

// The parent's matrix is inverted here, so its scale must not be zero on an axis.
void Transform::SetPosition(const glm::vec3& value) {
    const Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(value) : value;
}

// The parent's rotation stands on the left, so the local rotation is applied first and the
// ancestors' after it.
glm::quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const glm::quat& value) {
    const Transform* p = parent();
    localRotation = glm::normalize(p ? glm::inverse(p->rotation()) * value : value);
}

glm::vec3 Transform::eulerAngles() const { return EulerAngles(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(Euler(degrees)); }
glm::vec3 Transform::localEulerAngles() const { return EulerAngles(localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { localRotation = Euler(degrees); }

// A plain product per axis, (2,1,1) over (3,1,1) giving (6,1,1); rotations between the levels are
// not taken into account, unlike in the matrix.
glm::vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale : localScale;
}

void Transform::SetPositionAndRotation(const glm::vec3& worldPosition, const glm::quat& worldRotation) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0.0f, 0.0f, 1.0f); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1.0f, 0.0f, 0.0f); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0.0f, 1.0f, 0.0f); }
void Transform::SetForward(const glm::vec3& direction) { SetRotation(LookRotation(direction)); }

glm::mat4 Transform::LocalMatrixOf(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    // Written out: the rotation's columns scaled, the position beside them. Every hierarchy query walks
    // this up to the root, and two full matrix products per level would only multiply by the ones and
    // zeros of the translation and scale matrices.
    const glm::mat3 turn = glm::mat3_cast(rotation);
    return glm::mat4(glm::vec4(turn[0] * scale.x, 0.0f), glm::vec4(turn[1] * scale.y, 0.0f),
                     glm::vec4(turn[2] * scale.z, 0.0f), glm::vec4(position, 1.0f));
}

glm::mat4 Transform::LocalMatrix() const { return LocalMatrixOf(localPosition, localRotation, localScale); }

glm::mat4 Transform::localToWorldMatrix() const {
    const glm::mat4 local = LocalMatrix();
    const Transform* p = parent();
    return p ? p->localToWorldMatrix() * local : local;
}

// Recurses to the root and combines on the way back, with the same products in the same order as
// the three separate queries.
Transform::WorldPose Transform::worldPose() const {
    const Transform* p = parent();
    if (!p) return {LocalMatrix(), localRotation, localScale};
    const WorldPose above = p->worldPose();
    return {above.matrix * LocalMatrix(), above.rotation * localRotation, above.scale * localScale};
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

// motion

void Transform::Translate(const glm::vec3& delta, Space relativeTo) {
    // Self turns the delta by the world rotation but does not scale it, so a delta of length 1
    // moves one world unit under a scaled parent too.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

// Self multiplies on the right of the local rotation, turning about the object's own axes; World
// multiplies on the left of the world rotation. Normalizing keeps rounding errors from adding up
// over many calls.
void Transform::Rotate(const glm::vec3& eulerDegrees, Space relativeTo) {
    const glm::quat q = Euler(eulerDegrees);
    if (relativeTo == Space::Self)
        localRotation = glm::normalize(localRotation * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space relativeTo) {
    const glm::quat q = AngleAxis(degrees, axis);
    if (relativeTo == Space::Self)
        localRotation = glm::normalize(localRotation * q);
    else
        SetRotation(q * rotation());
}

// Turns the offset from the point, then the object itself by the same rotation. With point
// (1,0,0), position (3,0,0) and 180 degrees about y, the offset (2,0,0) becomes (-2,0,0) and the
// position (-1,0,0).
void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    const glm::quat q = AngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    const glm::vec3 direction = worldPoint - position();
    // Closer than about a millionth of a unit there is no usable direction, so the rotation is
    // left as it is.
    if (glm::dot(direction, direction) < 1e-12f) return;
    SetRotation(LookRotation(direction, worldUp));
}

// conversions

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(point, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const { return rotation() * direction; }
// The w of 0 drops the translation but keeps rotation and scale; TransformPoint passes 1 to be
// moved as well, and TransformDirection applies the rotation alone.
glm::vec3 Transform::TransformVector(const glm::vec3& vector) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(vector, 0.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(point, 1.0f));
}
// Undoes the rotation only, so the length is kept whatever the scale of the hierarchy.
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& direction) const {
    return glm::inverse(rotation()) * direction;
}
glm::vec3 Transform::InverseTransformVector(const glm::vec3& vector) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(vector, 0.0f));
}

}  // namespace fw
