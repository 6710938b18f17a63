#pragma once
// A perspective camera. The enabled camera of highest depth draws the view; the first enabled camera
// on an object tagged "MainCamera" is Camera::main(), the one gameplay projects with.
//
// The camera looks along its transform's +z with +y up, in the engine's left-handed world. Screen
// points are pixels with the origin at the bottom-left; their z is the distance in front of the
// camera (negative: behind it). Viewport points are the same in 0..1. The size is Input's screen size.
//
// worldToCameraMatrix and projectionMatrix are GL's: right-handed view space looking down -z (the
// world's z is flipped here, and nowhere else) and clip depth in -1..1.

#include <vector>

#include <glm/glm.hpp>

#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"
#include "platform/render/Ray.h"

namespace fw {

class Camera final : public Behaviour {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    glm::vec4 backgroundColor{0.55f, 0.76f, 0.93f, 1.0f};

    template <class T> static void Reflect(TypeBuilder<T>& type) {
        type.Field("fieldOfView", &Camera::fieldOfView)
            .Field("nearClipPlane", &Camera::nearClipPlane)
            .Field("farClipPlane", &Camera::farClipPlane)
            .Field("depth", &Camera::depth)
            .Field("backgroundColor", &Camera::backgroundColor);
    }

    // These keep the list of enabled cameras that the renderer walks; the class is final so that no
    // override can skip them.
    void OnEnable() override;
    void OnDisable() override;

    static Camera* main();
    // The enabled camera of highest depth (the first enabled of them on a tie), or nullptr.
    static Camera* drawing();
    // Enabled cameras, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    int32_t pixelWidth() const;
    int32_t pixelHeight() const;
    float aspect() const;

    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    // From the near plane through the screen point; its direction has unit length.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;
};

}  // namespace fw
