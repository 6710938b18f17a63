#pragma once
// Geometry that the navigation tests place where its own coordinates put it.

#include <glm/mat4x4.hpp>

inline const glm::mat4 Identity{1.0f};
