#pragma once
// Engine-internal: the transform properties an animator drives, and the blend that sets them.
//
// Binding: every curve of the controller's clips names a transform (by path below the animator's
// object) and a property; each distinct pair is bound once, and its value at binding time is kept as
// its default. A state whose clip has no curve for a property its layer drives pulls it towards
// that default, so leaving a state always returns what it moved.
//
// Blending, per driven property: start from the default; each layer in order (the base in full, the
// others by their weight, each only on what its clips drive and its mask allows) replaces the value by
// its own pose, blended towards it by the weight. A layer's pose is its state's sample (of its clip, or
// of the two motions of a blend around its parameter), cross-faded into the next state's during a
// transition. Euler angles blend as numbers, as they are keyed, and the
// rotation is rebuilt from the three of them.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorGraph.h"
#include "platform/anim/AnimatorLayerPlayback.h"
#include "platform/object/Transform.h"

namespace fw {

class AnimatorPose {
public:
    // Binds the curves of `controller` below `root`. A path that names no transform is reported once
    // and its curves are left out.
    void Bind(Transform& root, const AnimatorController& controller, const AnimatorGraph& graph);
    void Clear();

    // Sets every driven property from the layers' playback and weights (index = layer).
    void Apply(const AnimatorController& controller, const AnimatorGraph& graph, const AnimatorParameters& parameters,
               const std::vector<AnimatorLayerPlayback>& layers, const std::vector<float>& weights);

private:
    struct Target {
        Ref<Transform> transform;
        std::string path;
        glm::vec3 defaultEuler{0.0f};  // each in (-180, 180], the way rotations are usually keyed
        bool rotates = false;
    };
    struct Binding {
        int32_t target = 0;
        AnimatedProperty property = AnimatedProperty::LocalPositionX;
        float defaultValue = 0.0f;
        float value = 0.0f;   // being blended
        bool driven = false;  // by some layer; a property no layer drives is never written
    };

    int32_t BindingOf(Transform& root, const AnimatorController& controller, const TransformCurve& curve);
    float Sample(const Playhead& playhead, const AnimatorGraph::State& state, int32_t binding,
                 const AnimatorController& controller, const AnimatorParameters& parameters) const;
    float SampleClip(int32_t clip, const Playhead& playhead, const AnimatorGraph::State& state, int32_t binding,
                     const AnimatorController& controller) const;
    void Write();

    std::vector<Target> _targets;
    std::vector<Binding> _bindings;
    // Per clip, per binding: the index of the clip's curve for it, or -1.
    std::vector<std::vector<int32_t>> _curveOf;
    // Per layer: the bindings it drives.
    std::vector<std::vector<int32_t>> _driven;
};

}  // namespace fw
