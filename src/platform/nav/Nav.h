#pragma once
// Navigation on Recast/Detour: what each header of this folder holds.
//
//   NavMeshBuilder.h  NavMeshInput (world triangles from boxes and meshes; boxes are baked solid),
//                     NavMeshSettings, and the bake pipeline in numbered steps; a failure names its
//                     step and the reason.
//   NavMesh.h         the process-wide mesh: Load / Clear / IsBaked, SamplePosition, CalculatePath,
//                     Raycast, and the crowd that NavMeshAgent drives. Cleared when the scene changes.
//   NavMeshSurface.h  component: bakes the scene's static colliders when the scene starts.
//   NavMeshAgent.h    component: a crowd agent with SetDestination, stopping distance, Warp; moves in
//                     the Animation stage, after the animators.

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshSurface.h"
