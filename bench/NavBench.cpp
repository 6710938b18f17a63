// Bake time of a 60 x 60 level: the cost a level pays once, when it loads.

#include <benchmark/benchmark.h>

#include "platform/nav/NavMeshBuilder.h"

namespace {

// A 60 x 60 floor with a grid of box obstacles of mixed heights: low ones the agent climbs onto, tall
// ones it walks around.
fw::NavMeshInput Level60() {
    const glm::mat4 identity{1.0f};
    fw::NavMeshInput input;
    input.AddBox(identity, {0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 60.0f});
    for (int32_t x = -3; x <= 3; ++x)
        for (int32_t z = -3; z <= 3; ++z) {
            const float height = ((x + z) % 3 == 0) ? 0.3f : 2.0f;
            input.AddBox(identity, {float(x) * 8.0f, height * 0.5f, float(z) * 8.0f}, {3.0f, height, 2.0f});
        }
    return input;
}

void BakeLevel60(benchmark::State& state) {
    const fw::NavMeshInput input = Level60();
    const fw::NavMeshSettings settings;
    int32_t polygons = 0;
    for (auto _ : state) {
        fw::NavMeshBakeResult result = fw::NavMeshBuilder::Bake(input, settings);
        if (!result.succeeded()) {
            state.SkipWithError(result.error.c_str());
            break;
        }
        polygons = result.polygonCount;
        benchmark::DoNotOptimize(result.navMesh.get());
    }
    state.counters["polygons"] = double(polygons);
}
BENCHMARK(BakeLevel60)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
