#pragma once
// Base of the manager-like components. `T::Instance()` returns the cached instance, searching the active
// scene again when the cache is empty or its component was destroyed: the first one on an active object,
// in scene order, enabled or not and woken or not (a client asking in its Awake finds a manager that
// comes later in the file). It creates nothing and logs nothing: with no such component it returns nullptr.

#include <mutex>

#include "platform/object/Scene.h"

namespace fw {

template <class T>
class Singleton : public Behaviour {
public:
    static T* Instance() {
        // The lookup is guarded per concrete type, although every caller runs on the main loop.
        std::lock_guard<std::mutex> guard(_lock);
        T* instance = _instance.Get();
        if (!instance) {
            Scene* scene = SceneManager::ActiveScene();
            instance = scene ? scene->FindObjectOfType<T>() : nullptr;
            _instance = Ref<T>(instance);
        }
        return instance;
    }

private:
    static inline std::mutex _lock;
    static inline Ref<T> _instance;
};

}  // namespace fw
