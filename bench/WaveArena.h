#pragma once
// The wave arena's layout, shared by the scenario builder and the actors that pick points in it.
// World units; the ground's top is y = 0.

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

namespace fw::bench {

struct WaveObstacle {
    glm::vec2 center;    // x, z
    glm::vec2 halfSize;  // x, z
};

inline constexpr float WaveGroundSize = 60.0f;  // the workload's ground; a larger one is for measuring
inline constexpr float WaveGroundThickness = 1.0f;
inline constexpr float WaveObstacleHeight = 3.0f;
inline constexpr std::array<WaveObstacle, 8> WaveObstacles{{
    {{6.0f, 6.0f}, {1.5f, 1.5f}},
    {{-6.0f, 6.0f}, {1.5f, 1.5f}},
    {{6.0f, -6.0f}, {1.5f, 1.5f}},
    {{-6.0f, -6.0f}, {1.5f, 1.5f}},
    {{24.0f, 0.0f}, {1.0f, 4.0f}},
    {{-24.0f, 0.0f}, {1.0f, 4.0f}},
    {{0.0f, 24.0f}, {4.0f, 1.0f}},
    {{0.0f, -24.0f}, {4.0f, 1.0f}},
}};

inline constexpr int32_t WaveFencePieces = 12;
inline constexpr float WaveFenceRadius = 20.0f;
inline constexpr float WaveFenceHeight = 1.0f;
inline constexpr glm::vec3 WaveFenceHalfSize{0.25f, 1.0f, 3.0f};  // z runs along the ring

// A point on a ground `groundSize` wide (y = 0), drawn from fw::Random, clear of every obstacle and of the
// ground's edge by more than an agent's radius, so that it always lies on the baked mesh.
glm::vec3 RandomGroundPoint(float groundSize);

}  // namespace fw::bench
