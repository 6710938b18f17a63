#pragma once
// Animation: state machines of key-framed transform clips, what each header of this folder holds.
//
//   AnimationClip.h          clips: curves on the local position, Euler angles and scale of the
//                            transforms below an animator (linear or smooth keys), events at clip times
//   AnimatorController.h     the data asset (assets/animations/*.json): parameters, layers with weights
//                            and masks, states (a clip, or a blend of clips along a float parameter),
//                            transitions on conditions, clips
//   Animator.h               component: plays a controller in the Animation stage; parameters (damped
//                            SetFloat too), triggers, layer weights, Play, state info; fires events
//   LayerWeightTween.h       Tweens::LayerWeight, a tween of a layer's weight
//
// Engine-internal, behind Animator:
//   AnimatorGraph.h          the controller with its names resolved, problems reported once
//   AnimatorParameters.h     the parameter values of one animator
//   AnimatorLayerPlayback.h  one layer's playheads, cross-fades, transitions and passed events
//   AnimatorPose.h           the animated properties, their defaults, the layer blend
//   AnimatorWarnings.h       content warnings, once each

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/LayerWeightTween.h"
