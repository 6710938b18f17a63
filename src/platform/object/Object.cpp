#include "platform/object/Object.h"

#include <vector>

namespace fw {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 0;
};

struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used, so a zero id stays none
    std::vector<uint32_t> freeSlots;
    size_t live = 0;
};

Table& table() {
    static Table t;
    return t;
}

}  // namespace

Object::Object() {
    Table& t = table();
    uint32_t index;
    if (!t.freeSlots.empty()) {
        index = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    Slot& slot = t.slots[index];
    slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
    slot.object = this;
    _id = {index, slot.generation};
    ++t.live;
}

Object::~Object() {
    Table& t = table();
    Slot& slot = t.slots[_id.index];
    slot.object = nullptr;
    // The generation moves on at once, so a handle taken before is stale even before the slot is reused.
    slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
    t.freeSlots.push_back(_id.index);
    --t.live;
}

Object* Object::Resolve(ObjectId id) {
    if (!id) return nullptr;
    Table& t = table();
    if (id.index >= t.slots.size()) return nullptr;
    const Slot& slot = t.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

size_t Object::LiveCount() { return table().live; }

}  // namespace fw
