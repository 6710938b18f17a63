#pragma once
// Slides a runner-style character's root along the centre line of the path below it: each frame in
// which its mover allows movement it moves to the path's point a step ahead of where it stands and
// turns towards the path's rotation there. It has no path until a PathDetector hands it one; at the
// end of a path it stays on the path's last point.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "movement/MoveBase.h"
#include "platform/object/Component.h"
#include "platform/paths/PathCreator.h"

class PathFollower : public fw::Behaviour {
public:
    // A different path becomes the current one and the distance is measured again on it; the same
    // path again changes nothing.
    void UpdatePath(fw::PathCreator* path);

    void Awake() override;
    void Update() override;

    float Distance() const { return _distance; }
    fw::PathCreator* CurrentPath() const { return _currentPath.Get(); }

private:
    void UpdateDistance();
    void UpdatePrevRotation();
    void ResetDistance();

    fw::Ref<fw::PathCreator> _currentPath;
    fw::Ref<MoveBase> _movement;
    float _distance = 0.0f;
    glm::quat _prevRotation{1.0f, 0.0f, 0.0f, 0.0f};
};
