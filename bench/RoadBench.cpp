// A runner road as a generator builds it, and the queries its followers make of it every frame: one
// segment of 10 Bezier segments (11 scattered points over 100 units), its vertex path at the default
// angle error, its striped road mesh and its collision shape (built by the first ray that looks at
// it), then 10,000 closest-distance queries from points about the road.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/app/Engine.h"
#include "platform/object/Scene.h"
#include "platform/paths/PathCreator.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/time/Random.h"
#include "tracks/AutoPathGenerator.h"

namespace {

constexpr int32_t Queries = 10'000;

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BuildRoadAndQuery(benchmark::State& state) {
    fw::Engine::Reset();
    fw::Random::InitState(1);
    fw::SceneManager::RegisterBuilder("road", [](fw::Scene&) {});
    fw::SceneManager::LoadSceneNow("road");
    fw::Scene& scene = *fw::SceneManager::ActiveScene();

    std::vector<glm::vec3> probes;
    for (int32_t i = 0; i < Queries; ++i)
        probes.emplace_back(fw::Random::Range(-6.0f, 6.0f), fw::Random::Range(-1.0f, 3.0f),
                            fw::Random::Range(-5.0f, 105.0f));

    double buildMs = 0.0;
    double queryMs = 0.0;
    int32_t vertices = 0;
    int32_t triangles = 0;
    for (auto _ : state) {
        fw::Random::InitState(2);  // the same road every time
        const Clock::time_point built = Clock::now();
        fw::GameObject& holder = scene.CreateObject("Path Holder 0");
        auto& generator = holder.AddComponent<AutoPathGenerator>();
        generator.amountOfPoints = 11;
        generator.xRandomness = 3.0f;
        generator.yRandomness = 1.0f;
        generator.GeneratePath();
        const fw::VertexPath& path = holder.GetComponent<fw::PathCreator>()->path();
        fw::RaycastHit hit;
        const glm::vec3 above = path.GetPointAtDistance(50.0f) + glm::vec3(0.0f, 10.0f, 0.0f);
        const bool onRoad = fw::Physics::Raycast(above, {0.0f, -1.0f, 0.0f}, 100.0f, hit);
        buildMs += MillisecondsSince(built);

        const Clock::time_point queried = Clock::now();
        float sum = 0.0f;
        for (const glm::vec3& p : probes) sum += path.GetClosestDistanceAlongPath(p);
        queryMs += MillisecondsSince(queried);
        benchmark::DoNotOptimize(sum);

        if (!onRoad) {
            state.SkipWithError("the ray missed the road");
            break;
        }
        vertices = path.NumPoints();
        triangles = int32_t(holder.GetComponent<fw::MeshCollider>()->indices.size() / 3);
        fw::DestroyImmediate(&holder);
    }
    const double n = double(state.iterations());
    state.counters["build_ms"] = buildMs / n;
    state.counters["query_us"] = queryMs * 1000.0 / n / double(Queries);
    state.counters["path_vertices"] = double(vertices);
    state.counters["road_triangles"] = double(triangles);
    fw::Engine::Reset();
}
BENCHMARK(BuildRoadAndQuery)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
