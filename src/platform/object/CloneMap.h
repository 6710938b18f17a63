#pragma once

#include <unordered_map>

#include "platform/object/Object.h"

namespace fw {

// Old id -> new id, for the objects and components of a copied hierarchy.
class CloneMap {
public:
    void Add(ObjectId from, ObjectId to) { _ids[from.Key()] = to; }
    // The copy of `id`, or `id` itself when it points outside the copied hierarchy.
    ObjectId Map(ObjectId id) const {
        auto it = _ids.find(id.Key());
        return it == _ids.end() ? id : it->second;
    }

private:
    std::unordered_map<uint64_t, ObjectId> _ids;
};

}  // namespace fw
