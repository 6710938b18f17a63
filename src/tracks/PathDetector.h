#pragma once
// Looks straight down from one unit ahead of itself every frame and hands the Bezier path it finds
// there (on the collider's object or an ancestor) to the PathFollower on its object or the nearest
// ancestor that has one.

#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"

class PathFollower;

class PathDetector : public fw::Behaviour {
public:
    void Awake() override;
    void Update() override;

private:
    fw::Ref<PathFollower> _path;
};
