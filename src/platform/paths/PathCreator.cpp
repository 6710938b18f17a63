/*
 * Both getters go through Refresh(), which compares the public fields with copies kept from the
 * last build, so neither can hand out a path or revision that is stale.
 */
#include "platform/paths/PathCreator.h"

namespace fw {

const VertexPath& PathCreator::path() const {
    Refresh();
    return _path;
}

int64_t PathCreator::Revision() const {
    Refresh();
    return _revision;
}

void PathCreator::Refresh() const {
    if (_revision > 0 && _builtFrom == bezierPath && _builtAngleError == maxAngleError) return;
    _path = VertexPath(bezierPath, maxAngleError, &transform());
    _builtFrom = bezierPath;
    _builtAngleError = maxAngleError;
    ++_revision;
}

}  // namespace fw

FW_REGISTER_COMPONENT(fw::PathCreator)
