#pragma once
// Engine-internal, for NavMesh.cpp: keeps the crowd's agents in its slots in an order by place, and maps
// the ids that agent handles hold to the slots the agents stand in now.
//
// Every crowd update reads, for each agent, a few dozen others near it (its neighbour search, its
// avoidance, its collisions). Slots in the order agents joined scatter those reads over the whole crowd,
// and a crowd of thousands is larger than a core's cache; slots by place keep neighbours a few slots
// apart, so they share what is already in the cache.

#include <cstdint>
#include <vector>

#include <DetourCrowd.h>

namespace fw::nav {

class CrowdOrder {
public:
    // A fresh crowd with room for `maxAgents`.
    void Reset(int maxAgents);
    // An agent that has just joined at `slot`: the id its handle keeps.
    int Joined(int slot);
    // The slot of an id in use; -1 for one that is not.
    int SlotOf(int id) const;
    // The agent of `id` left the crowd; the id may be given out again.
    void Left(int id);
    // Moves the active agents into the first slots by place, every few calls (and never while one walks
    // an off-mesh link: the crowd keeps their animations by slot). Each agent keeps what it was doing;
    // only its local boundary is gathered again, on the next update.
    void Arrange(dtCrowd& crowd);

private:
    struct Order {
        uint32_t key;
        int slot;
    };
    // What an agent carries from one slot to another; its corridor's polygons go to _paths.
    struct SavedAgent {
        unsigned char state;
        bool partial;
        float topologyOptTime;
        dtCrowdNeighbour neis[DT_CROWDAGENT_MAX_NEIGHBOURS];
        int nneis;
        float desiredSpeed;
        float npos[3], disp[3], dvel[3], nvel[3], vel[3];
        dtCrowdAgentParams params;
        float cornerVerts[DT_CROWDAGENT_MAX_CORNERS * 3];
        unsigned char cornerFlags[DT_CROWDAGENT_MAX_CORNERS];
        dtPolyRef cornerPolys[DT_CROWDAGENT_MAX_CORNERS];
        int ncorners;
        unsigned char targetState;
        dtPolyRef targetRef;
        float targetPos[3];
        dtPathQueueRef targetPathqRef;
        bool targetReplan;
        float targetReplanTime;
        float corridorPos[3], corridorTarget[3];
    };

    std::vector<int> _slotOfId;
    std::vector<int> _idOfSlot;
    std::vector<int> _freeIds;  // taken from the back, lowest last
    int _callsSinceArranged = 0;
    // Kept from one arrangement to the next.
    std::vector<Order> _order;
    std::vector<SavedAgent> _saved;     // the agents as they were, by new slot
    std::vector<dtPolyRef> _paths;      // their corridors, one after the other
    std::vector<int> _pathStarts;
    std::vector<int> _newIdOfSlot;  // the ids by new slot, swapped in at the end
};

}  // namespace fw::nav
