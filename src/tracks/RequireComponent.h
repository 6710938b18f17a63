#pragma once
// The component of type T on an object, added when the object has none: a generator brings its path
// and road components with it.

#include "platform/object/GameObject.h"

template <class T> T& RequireComponent(fw::GameObject& object) {
    if (T* found = object.GetComponent<T>()) return *found;
    return object.AddComponent<T>();
}
