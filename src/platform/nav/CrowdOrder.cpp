#include "platform/nav/CrowdOrder.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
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
    // A position far off (or not a number) goes to an edge cell; the order only has to be cheap there.
    if (!(cell > 0.0f)) return 0;
    return uint32_t(std::min(cell, 65535.0f));
}

uint32_t KeyOf(const float* position) { return SpreadBits(CellOf(position[0])) | (SpreadBits(CellOf(position[2])) << 1); }

template <class T, size_t N> void CopyArray(T (&to)[N], const T (&from)[N]) { std::memcpy(to, from, sizeof(to)); }

// What an agent carries between slots besides its corridor and boundary, between an agent and its copy;
// both name the fields alike.
template <class To, class From> void CopyState(To& to, const From& from) {
    to.state = from.state;
    to.partial = from.partial;
    to.topologyOptTime = from.topologyOptTime;
    CopyArray(to.neis, from.neis);
    to.nneis = from.nneis;
    to.desiredSpeed = from.desiredSpeed;
    CopyArray(to.npos, from.npos);
    CopyArray(to.disp, from.disp);
    CopyArray(to.dvel, from.dvel);
    CopyArray(to.nvel, from.nvel);
    CopyArray(to.vel, from.vel);
    to.params = from.params;
    CopyArray(to.cornerVerts, from.cornerVerts);
    CopyArray(to.cornerFlags, from.cornerFlags);
    CopyArray(to.cornerPolys, from.cornerPolys);
    to.ncorners = from.ncorners;
    to.targetState = from.targetState;
    to.targetRef = from.targetRef;
    CopyArray(to.targetPos, from.targetPos);
    to.targetPathqRef = from.targetPathqRef;
    to.targetReplan = from.targetReplan;
    to.targetReplanTime = from.targetReplanTime;
}

// CopyState and SavedAgent name, field by field, every member of Detour's private agent record except
// active, corridor and boundary (Arrange rebuilds those), as recastnavigation 1.5.1 (Debian's
// 2021-02-15 snapshot) lays it out: 624 bytes on x86_64 and on arm64 alike. A Detour that adds a member
// would compile, and every agent that changed slot would silently lose that member's state. So an
// upgrade of the library stops here: revisit the copy against the new dtCrowdAgent, then the number.
// (The size misses only a change that keeps it, such as a member that fills padding.)
static_assert(sizeof(dtCrowdAgent) == 624, "Detour's dtCrowdAgent changed: revisit CopyState and SavedAgent");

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
        CopyState(s, a);
        dtVcopy(s.corridorPos, a.corridor.getPos());
        dtVcopy(s.corridorTarget, a.corridor.getTarget());
        _paths.insert(_paths.end(), a.corridor.getPath(), a.corridor.getPath() + a.corridor.getPathCount());
        _pathStarts[i + 1] = int(_paths.size());
    }

    _newIdOfSlot.assign(_idOfSlot.size(), -1);
    for (size_t i = 0; i < count; ++i) {
        dtCrowdAgent& a = *crowd.getEditableAgent(int(i));
        const SavedAgent& s = _saved[i];
        a.active = true;
        CopyState(a, s);
        const dtPolyRef* path = _paths.data() + _pathStarts[i];
        const int pathCount = _pathStarts[i + 1] - _pathStarts[i];
        a.corridor.reset(pathCount > 0 ? path[0] : 0, s.corridorPos);
        if (pathCount > 0) a.corridor.setCorridor(s.corridorTarget, path, pathCount);
        // The boundary cannot be carried over; the next update gathers it around the agent again.
        a.boundary.reset();
        const int id = _idOfSlot[size_t(_order[i].slot)];
        _newIdOfSlot[i] = id;
        _slotOfId[size_t(id)] = int(i);
    }
    for (int slot = int(count); slot < crowd.getAgentCount(); ++slot) crowd.getEditableAgent(slot)->active = false;
    _idOfSlot.swap(_newIdOfSlot);
}

}  // namespace fw::nav
