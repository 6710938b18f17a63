#include "platform/nav/CrowdOrder.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace fw::nav {
namespace {

// Agents move a few centimetres a frame: half a second of walking leaves the order nearly as good.
constexpr int ArrangeEveryCalls = 30;
// The order's cells, a little smaller than an agent's neighbour reach.
constexpr float OrderCell = 2.0f;

// The cell's place along a Z-order curve: cells near each other on the ground are mostly near on it.
uint32_t SpreadBits(uint32_t v) {
    v &= 0xffffu;
    v = (v | (v << 8)) & 0x00ff00ffu;
    v = (v | (v << 4)) & 0x0f0f0f0fu;
    v = (v | (v << 2)) & 0x33333333u;
    v = (v | (v << 1)) & 0x55555555u;
    return v;
}

uint32_t CellOf(float coordinate) {
    const float cell = std::floor(coordinate / OrderCell) + 32768.0f;
    return uint32_t(std::clamp(cell, 0.0f, 65535.0f));
}

uint32_t KeyOf(const float* position) { return SpreadBits(CellOf(position[0])) | (SpreadBits(CellOf(position[2])) << 1); }

template <class T, size_t N> void CopyArray(T (&to)[N], const T (&from)[N]) { std::memcpy(to, from, sizeof(to)); }

}  // namespace

void CrowdOrder::Reset(int maxAgents) {
    _slotOfId.assign(size_t(maxAgents), -1);
    _idOfSlot.assign(size_t(maxAgents), -1);
    _freeIds.clear();
    for (int id = maxAgents - 1; id >= 0; --id) _freeIds.push_back(id);
    _callsSinceArranged = 0;
}

int CrowdOrder::Joined(int slot) {
    const int id = _freeIds.back();
    _freeIds.pop_back();
    _slotOfId[size_t(id)] = slot;
    _idOfSlot[size_t(slot)] = id;
    return id;
}

int CrowdOrder::SlotOf(int id) const {
    return id >= 0 && size_t(id) < _slotOfId.size() ? _slotOfId[size_t(id)] : -1;
}

void CrowdOrder::Left(int id) {
    const int slot = SlotOf(id);
    if (slot < 0) return;
    _idOfSlot[size_t(slot)] = -1;
    _slotOfId[size_t(id)] = -1;
    // Lowest ids first, so that the same joins and leaves give out the same ids.
    _freeIds.insert(std::upper_bound(_freeIds.begin(), _freeIds.end(), id, std::greater<int>()), id);
}

void CrowdOrder::Arrange(dtCrowd& crowd) {
    if (++_callsSinceArranged < ArrangeEveryCalls) return;
    _callsSinceArranged = 0;

    _order.clear();
    for (int slot = 0; slot < crowd.getAgentCount(); ++slot) {
        const dtCrowdAgent* agent = crowd.getAgent(slot);
        if (!agent->active) continue;
        if (agent->state == DT_CROWDAGENT_STATE_OFFMESH) return;
        _order.push_back({KeyOf(agent->npos), slot});
    }
    std::stable_sort(_order.begin(), _order.end(), [](const Order& a, const Order& b) { return a.key < b.key; });
    bool inPlace = true;
    for (size_t i = 0; i < _order.size() && inPlace; ++i) inPlace = _order[i].slot == int(i);
    if (inPlace) return;

    const size_t count = _order.size();
    _saved.resize(count);
    _paths.clear();
    _pathStarts.assign(count + 1, 0);
    for (size_t i = 0; i < count; ++i) {
        const dtCrowdAgent& a = *crowd.getAgent(_order[i].slot);
        SavedAgent& s = _saved[i];
        s.state = a.state;
        s.partial = a.partial;
        s.topologyOptTime = a.topologyOptTime;
        CopyArray(s.neis, a.neis);
        s.nneis = a.nneis;
        s.desiredSpeed = a.desiredSpeed;
        CopyArray(s.npos, a.npos);
        CopyArray(s.disp, a.disp);
        CopyArray(s.dvel, a.dvel);
        CopyArray(s.nvel, a.nvel);
        CopyArray(s.vel, a.vel);
        s.params = a.params;
        CopyArray(s.cornerVerts, a.cornerVerts);
        CopyArray(s.cornerFlags, a.cornerFlags);
        CopyArray(s.cornerPolys, a.cornerPolys);
        s.ncorners = a.ncorners;
        s.targetState = a.targetState;
        s.targetRef = a.targetRef;
        CopyArray(s.targetPos, a.targetPos);
        s.targetPathqRef = a.targetPathqRef;
        s.targetReplan = a.targetReplan;
        s.targetReplanTime = a.targetReplanTime;
        dtVcopy(s.corridorPos, a.corridor.getPos());
        dtVcopy(s.corridorTarget, a.corridor.getTarget());
        _paths.insert(_paths.end(), a.corridor.getPath(), a.corridor.getPath() + a.corridor.getPathCount());
        _pathStarts[i + 1] = int(_paths.size());
    }

    std::vector<int> idOfSlot(_idOfSlot.size(), -1);
    for (size_t i = 0; i < count; ++i) {
        dtCrowdAgent& a = *crowd.getEditableAgent(int(i));
        const SavedAgent& s = _saved[i];
        a.active = true;
        a.state = s.state;
        a.partial = s.partial;
        a.topologyOptTime = s.topologyOptTime;
        CopyArray(a.neis, s.neis);
        a.nneis = s.nneis;
        a.desiredSpeed = s.desiredSpeed;
        CopyArray(a.npos, s.npos);
        CopyArray(a.disp, s.disp);
        CopyArray(a.dvel, s.dvel);
        CopyArray(a.nvel, s.nvel);
        CopyArray(a.vel, s.vel);
        a.params = s.params;
        CopyArray(a.cornerVerts, s.cornerVerts);
        CopyArray(a.cornerFlags, s.cornerFlags);
        CopyArray(a.cornerPolys, s.cornerPolys);
        a.ncorners = s.ncorners;
        a.targetState = s.targetState;
        a.targetRef = s.targetRef;
        CopyArray(a.targetPos, s.targetPos);
        a.targetPathqRef = s.targetPathqRef;
        a.targetReplan = s.targetReplan;
        a.targetReplanTime = s.targetReplanTime;
        const dtPolyRef* path = _paths.data() + _pathStarts[i];
        const int pathCount = _pathStarts[i + 1] - _pathStarts[i];
        a.corridor.reset(pathCount > 0 ? path[0] : 0, s.corridorPos);
        if (pathCount > 0) a.corridor.setCorridor(s.corridorTarget, path, pathCount);
        // The boundary cannot be carried over; the next update gathers it around the agent again.
        a.boundary.reset();
        const int id = _idOfSlot[size_t(_order[i].slot)];
        idOfSlot[i] = id;
        _slotOfId[size_t(id)] = int(i);
    }
    for (int slot = int(count); slot < crowd.getAgentCount(); ++slot) crowd.getEditableAgent(slot)->active = false;
    _idOfSlot = std::move(idOfSlot);
}

}  // namespace fw::nav
