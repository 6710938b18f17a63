/*
 * Turns what an animator's layers are playing into values on transforms. Bind has to run first: it
 * resolves curve paths to transforms and builds index tables from clip and binding to curve, and
 * from layer to the bindings it drives. Apply then goes through the layers in order, samples
 * curves through those tables and blends the results into each binding's value, which Write puts
 * on the transforms. Since the tables hold plain indices, Apply must be given the same controller
 * and graph as the last Bind.
 */
#include "platform/anim/AnimatorPose.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/anim/AnimatorWarnings.h"
#include "platform/math/Math.h"
#include "platform/object/GameObject.h"

namespace fw {
namespace {

bool MaskAllows(const AnimatorLayer& layer, const std::string& path) {
    // An empty mask allows every path. Otherwise the path must equal an entry exactly, so listing
    // a parent does not let its children through.
    return layer.mask.empty() || std::find(layer.mask.begin(), layer.mask.end(), path) != layer.mask.end();
}

}  // namespace

void AnimatorPose::Clear() {
    _targets.clear();
    _bindings.clear();
    _curveOf.clear();
    _driven.clear();
}

void AnimatorPose::Bind(Transform& root, const AnimatorController& controller, const AnimatorGraph& graph) {
    Clear();

    // 1. One binding per transform and property that some curve animates.
    std::vector<std::vector<std::pair<int32_t, int32_t>>> curvesOfClip(controller.clips.size());  // binding, curve
    for (size_t c = 0; c < controller.clips.size(); ++c) {
        const AnimationClip& clip = controller.clips[c];
        for (size_t k = 0; k < clip.curves.size(); ++k) {
            const TransformCurve& curve = clip.curves[k];
            if (curve.keys.empty()) continue;
            if (!curve.KeysAscend()) {
                WarnOnce(fmt::format("animator controller '{}', clip '{}': the keys of '{}' {} are not in time order; "
                                     "the curve is left out",
                                     controller.DisplayName(), clip.name, curve.path, PropertyName(curve.property)));
                continue;
            }
            const int32_t binding = BindingOf(root, controller, curve);
            if (binding >= 0) curvesOfClip[c].emplace_back(binding, int32_t(k));
        }
    }
    for (const auto& curves : curvesOfClip) {
        // The rows wait until every clip has been read, because only then is the number of
        // bindings known. If one clip has two curves for the same binding, the later one wins.
        std::vector<int32_t>& of = _curveOf.emplace_back(_bindings.size(), -1);
        for (const auto& [binding, curve] : curves) of[size_t(binding)] = curve;
    }

    // 2. What each layer drives: what the clips of its states animate, within its mask.
    for (size_t l = 0; l < graph.layers.size(); ++l) {
        // Flags first, then a list: several states or clips may animate the same binding, but the
        // layer must list it once. Listed twice, a layer at weight 0.5 would be blended in twice
        // and count as 0.75.
        std::vector<bool> drives(_bindings.size(), false);
        for (const AnimatorGraph::State& state : graph.layers[l].states)
            for (int32_t clip : state.Clips())
                for (size_t b = 0; b < _bindings.size(); ++b)
                    if (_curveOf[size_t(clip)][b] >= 0 &&
                        MaskAllows(controller.layers[l], _targets[size_t(_bindings[b].target)].path))
                        drives[b] = true;
        std::vector<int32_t>& driven = _driven.emplace_back();
        for (size_t b = 0; b < drives.size(); ++b)
            if (drives[b]) {
                driven.push_back(int32_t(b));
                _bindings[b].driven = true;
                // One driven angle marks the whole target, because Write can only rebuild the
                // rotation from all three.
                if (IsEulerAngle(_bindings[b].property)) _targets[size_t(_bindings[b].target)].rotates = true;
            }
    }
}

// Finds or makes the target for the curve's path, then the binding for its property; -1 when the
// path names no transform. A failed path is not remembered, so every further curve on it searches
// again, and the shared warning key keeps the repeats quiet.
int32_t AnimatorPose::BindingOf(Transform& root, const AnimatorController& controller, const TransformCurve& curve) {
    int32_t target = -1;
    for (size_t t = 0; t < _targets.size(); ++t)
        if (_targets[t].path == curve.path) target = int32_t(t);
    if (target < 0) {
        Transform* found = root.Find(curve.path);
        if (!found) {
            WarnOnce(fmt::format("{}|{}", controller.Id().Key(), curve.path),
                     fmt::format("animator on '{}': its controller '{}' animates '{}', which is not below it",
                                 root.gameObject().name, controller.DisplayName(), curve.path));
            return -1;
        }
        Target& made = _targets.emplace_back();
        made.transform = found;
        made.path = curve.path;
        const glm::vec3 euler = found->localEulerAngles();
        // Rest angles have to lie near the keyed ones, as they blend as plain numbers: 350 becomes
        // -10, so a blend to a key of 10 covers 20 degrees, not 340.
        for (int axis = 0; axis < 3; ++axis) made.defaultEuler[axis] = DeltaAngle(0.0f, euler[axis]);
        target = int32_t(_targets.size() - 1);
    }
    for (size_t b = 0; b < _bindings.size(); ++b)
        if (_bindings[b].target == target && _bindings[b].property == curve.property) return int32_t(b);

    const Target& on = _targets[size_t(target)];
    const int32_t axis = PropertyAxis(curve.property);
    Binding& made = _bindings.emplace_back();
    made.target = target;
    made.property = curve.property;
    if (IsPosition(curve.property)) made.defaultValue = on.transform->localPosition[axis];
    else if (IsEulerAngle(curve.property)) made.defaultValue = on.defaultEuler[axis];
    else made.defaultValue = on.transform->localScale[axis];
    return int32_t(_bindings.size() - 1);
}

float AnimatorPose::Sample(const Playhead& playhead, const AnimatorGraph::State& state, int32_t binding,
                           const AnimatorController& controller, const AnimatorParameters& parameters) const {
    if (state.blend.empty()) return SampleClip(state.clip, playhead, state, binding, controller);
    const std::vector<AnimatorGraph::Motion>& blend = state.blend;
    // A blend without a parameter is read at 0.
    const float at = state.blendParameter >= 0 ? parameters[state.blendParameter].floatValue : 0.0f;
    if (at <= blend.front().threshold) return SampleClip(blend.front().clip, playhead, state, binding, controller);
    if (at >= blend.back().threshold) return SampleClip(blend.back().clip, playhead, state, binding, controller);
    // Finds the two motions around the parameter. With thresholds 0, 2 and 6 and a parameter of 3,
    // i stops at 1 and t is (3 - 2) / (6 - 2) = 0.25. The checks above make the last threshold
    // greater than the parameter, so the search ends within the list, and the threshold it stops
    // below is strictly greater than the one before, so the division is never by zero.
    size_t i = 0;
    while (blend[i + 1].threshold <= at) ++i;
    const AnimatorGraph::Motion& below = blend[i];
    const AnimatorGraph::Motion& above = blend[i + 1];
    const float t = (at - below.threshold) / (above.threshold - below.threshold);
    const float from = SampleClip(below.clip, playhead, state, binding, controller);
    return from + (SampleClip(above.clip, playhead, state, binding, controller) - from) * t;
}

float AnimatorPose::SampleClip(int32_t clip, const Playhead& playhead, const AnimatorGraph::State& state,
                               int32_t binding, const AnimatorController& controller) const {
    // A state without a clip holds the property at its default; this has to be ruled out before
    // the clip is used as an index.
    if (clip < 0) return _bindings[size_t(binding)].defaultValue;
    const int32_t curve = _curveOf[size_t(clip)][size_t(binding)];
    if (curve < 0) return _bindings[size_t(binding)].defaultValue;
    const AnimationClip& played = controller.clips[size_t(clip)];
    return played.curves[size_t(curve)].Evaluate(playhead.ClipTime(state, played));
}

void AnimatorPose::Apply(const AnimatorController& controller, const AnimatorGraph& graph,
                         const AnimatorParameters& parameters, const std::vector<AnimatorLayerPlayback>& layers,
                         const std::vector<float>& weights) {
    // Starting afresh each time matters for a property the base layer does not drive: a layer at
    // weight 0.5 would otherwise blend onto its own last result and creep to its full pose.
    for (Binding& binding : _bindings) binding.value = binding.defaultValue;
    for (size_t l = 0; l < layers.size(); ++l) {
        // The base layer's entry in the weights is not read. The others are clamped so that a
        // blend cannot overshoot the pose.
        const float weight = l == 0 ? 1.0f : std::clamp(weights[l], 0.0f, 1.0f);
        const AnimatorLayerPlayback& playback = layers[l];
        if (weight <= 0.0f || playback.current().state < 0) continue;
        const std::vector<AnimatorGraph::State>& states = graph.layers[l].states;
        const AnimatorGraph::State& current = states[size_t(playback.current().state)];
        for (int32_t b : _driven[l]) {
            float pose = Sample(playback.current(), current, b, controller, parameters);
            if (playback.inTransition()) {
                const float next =
                    Sample(playback.next(), states[size_t(playback.next().state)], b, controller, parameters);
                pose += (next - pose) * playback.fade();
            }
            float& value = _bindings[size_t(b)].value;
            // With 10 from the layers below and a pose of 30, a weight of 0.25 gives 15; a weight
            // of 1 replaces the value entirely.
            value += (pose - value) * weight;
        }
    }
    Write();
}

void AnimatorPose::Write() {
    // Angles are gathered per target and written after the loop, as a rotation cannot be set one
    // axis at a time. Axes that no layer drives keep their default.
    std::vector<glm::vec3> euler(_targets.size());
    for (size_t t = 0; t < _targets.size(); ++t) euler[t] = _targets[t].defaultEuler;
    for (const Binding& binding : _bindings) {
        if (!binding.driven) continue;
        Transform* transform = _targets[size_t(binding.target)].transform.Get();
        // The transform may have gone since Bind; the remaining ones are still written.
        if (!transform) continue;
        const int32_t axis = PropertyAxis(binding.property);
        if (IsPosition(binding.property)) transform->localPosition[axis] = binding.value;
        else if (IsEulerAngle(binding.property)) euler[size_t(binding.target)][axis] = binding.value;
        else transform->localScale[axis] = binding.value;
    }
    // A target without a driven angle is left out, so a rotation set by other code survives.
    for (size_t t = 0; t < _targets.size(); ++t)
        if (Transform* transform = _targets[t].transform.Get(); transform && _targets[t].rotates)
            transform->localRotation = Euler(euler[t]);
}

}  // namespace fw
