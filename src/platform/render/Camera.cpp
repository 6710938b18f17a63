/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space.
 * The screen conversions only scale by the pixel size and go through the viewport ones, which work
 * directly from the transform and field of view, not from the two matrices. Rays come from
 * unprojecting one viewport point at two depths.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/input/Input.h"
#include "platform/math/Math.h"
#include "platform/object/GameObject.h"

namespace fw {
namespace {

// Holds plain pointers without owning them, so a camera must go through OnDisable before it is
// destroyed.
std::vector<Camera*>& enabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// Keeps a point on the camera plane (z = 0) from dividing by zero; its side is kept.
float AwayFromZero(float z) {
    constexpr float Smallest = 1e-6f;
    if (std::abs(z) >= Smallest) return z;
    return z < 0.0f ? -Smallest : Smallest;
}

}  // namespace

void Camera::OnEnable() { enabledCameras().push_back(this); }

void Camera::OnDisable() { std::erase(enabledCameras(), this); }

Camera* Camera::main() {
    for (Camera* camera : enabledCameras())
        if (camera->gameObject().CompareTag("MainCamera")) return camera;
    return nullptr;
}

Camera* Camera::drawing() {
    Camera* best = nullptr;
    for (Camera* camera : enabledCameras())
        if (!best || camera->depth > best->depth) best = camera;
    return best;
}

const std::vector<Camera*>& Camera::allCameras() { return enabledCameras(); }

int32_t Camera::pixelWidth() const { return Input::screenWidth(); }
int32_t Camera::pixelHeight() const { return Input::screenHeight(); }
// Both sizes become floats first; integer division would turn 1920 / 1080 into 1.
float Camera::aspect() const { return float(pixelWidth()) / float(pixelHeight()); }

glm::mat4 Camera::worldToCameraMatrix() const {
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    // The pose has no scale in it, so the object's own scale does not stretch the view. The flip
    // comes after the inverse: a point 5 in front goes from z = 5 to z = -5.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix() const {
    return glm::perspective(fieldOfView * Deg2Rad, aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    const float tanHalf = std::tan(0.5f * fieldOfView * Deg2Rad);
    const float z = AwayFromZero(local.z);
    // With a 90 degree view (tanHalf 1) and aspect 2, local (2, 0, 2) gives x = 0.5 + 0.5 * 2 / 4
    // = 0.75 and y = 0.5. The returned z is the unadjusted distance, so callers still see 0 or a
    // negative value.
    return {0.5f + 0.5f * local.x / (z * tanHalf * aspect()), 0.5f + 0.5f * local.y / (z * tanHalf), local.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 viewport = WorldToViewportPoint(world);
    return {viewport.x * float(pixelWidth()), viewport.y * float(pixelHeight()), viewport.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const float tanHalf = std::tan(0.5f * fieldOfView * Deg2Rad);
    const float distance = viewport.z;
    // Undoes WorldToViewportPoint: in the same view, (0.75, 0.5, 2) gives x = 0.5 * 2 * 2 = 2. At
    // distance 0 every viewport point falls on the camera itself.
    const glm::vec3 local((2.0f * viewport.x - 1.0f) * tanHalf * aspect() * distance,
                          (2.0f * viewport.y - 1.0f) * tanHalf * distance, distance);
    return transform().position() + transform().rotation() * local;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint({screen.x / float(pixelWidth()), screen.y / float(pixelHeight()), screen.z});
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    const glm::vec3 near = ViewportToWorldPoint({viewport, nearClipPlane});
    // Both points lie on one line through the camera, so any greater depth would give the same
    // direction.
    const glm::vec3 far = ViewportToWorldPoint({viewport, nearClipPlane + 1.0f});
    return Ray{near, glm::normalize(far - near)};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    return ViewportPointToRay({screen.x / float(pixelWidth()), screen.y / float(pixelHeight())});
}

}  // namespace fw

FW_REGISTER_COMPONENT(fw::Camera)
