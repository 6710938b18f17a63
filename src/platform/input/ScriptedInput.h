#pragma once
// One finger driven by code, for tests and the autoplay player. Each call queues a pointer event that
// the next Input stage applies, exactly as if a person had touched the screen there; positions are
// pixels with the origin at the bottom-left.

#include <cstdint>

#include <glm/glm.hpp>

namespace fw {

class ScriptedInput {
public:
    static constexpr int64_t Source = INT64_MIN + 1;

    static void Press(glm::vec2 position);
    static void MoveTo(glm::vec2 position);   // drags while pressed, hovers the mouse otherwise
    static void Release();                    // lifts the finger where it last was
    static bool IsPressed();
    static glm::vec2 position();

    // Back to released at the origin (between tests). Events already queued stay: Input::Reset drops them.
    static void Reset();
};

}  // namespace fw
