#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/log/Log.h"

namespace fw {
namespace {

constexpr int32_t ButtonCount = 3;

// The list holds at most one contact per source. An ended contact stays in it until the next
// Update, so its last touch can be read.
struct Contact {
    int64_t source = 0;
    Touch touch;
    glm::vec2 frameStart{0.0f};  // where it was when the frame began, for deltaPosition
};

// A queued event: a pointer event, a press / release of button 1 or 2, or the focus going or coming.
struct Queued {
    enum class Kind : int32_t { Pointer, Button, Focus };
    Kind kind = Kind::Pointer;
    PointerEvent pointer;
    int32_t button = 0;
    bool down = false;  // Button: pressed; Focus: the window has the focus
};

struct Buttons {
    std::array<bool, ButtonCount> held{};
    std::array<bool, ButtonCount> down{};
    std::array<bool, ButtonCount> up{};
};

struct State {
    std::vector<Queued> queue;
    std::vector<Contact> contacts;
    std::optional<int64_t> primary;
    glm::vec2 mouse{0.0f};
    glm::vec2 mouseDelta{0.0f};
    Buttons buttons;
    int32_t width = Input::DefaultScreenWidth;
    int32_t height = Input::DefaultScreenHeight;
    std::set<std::string, std::less<>> reportedAxes;
    std::string queuedKeys;  // went down since the last Input stage
    std::string keysDown;    // went down before this frame's Input stage
    int64_t stages = 0;
    bool focused = true;
    std::function<void(const InputRecord&)> listener;
};

// Built on first use, so it is ready even for a call made during static initialization.
State& state() {
    static State s;
    return s;
}

bool IsOver(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

// Contacts that ended this frame are skipped. The pointer goes into the vector, so it must not be
// used after an insertion.
Contact* FindContact(int64_t source) {
    for (Contact& c : state().contacts)
        if (c.source == source && !IsOver(c.touch.phase)) return &c;
    return nullptr;
}

// With ids 0 and 2 in the list this gives 1. A contact that ended this frame still occupies its
// id.
int32_t FreeFingerId() {
    int32_t id = 0;
    for (;;) {
        const bool taken = std::any_of(state().contacts.begin(), state().contacts.end(),
                                       [id](const Contact& c) { return c.touch.fingerId == id; });
        if (!taken) return id;
        ++id;
    }
}

// The index is not checked here: callers pass 0 or a button that QueueMouseButton has validated. A
// press and release in one frame leave down and up both true and held false.
void PressButton(int32_t button) {
    Buttons& b = state().buttons;
    b.held[button] = true;
    b.down[button] = true;
}

void ReleaseButton(int32_t button) {
    Buttons& b = state().buttons;
    b.held[button] = false;
    b.up[button] = true;
}

// Applies one pointer event to this frame's contacts. Returns false when the event would give its
// contact a second phase change in this frame: the caller keeps it for the next frame.
bool Apply(const PointerEvent& e) {
    State& s = state();
    Contact* contact = FindContact(e.source);
    const bool isPrimary = s.primary && *s.primary == e.source;
    switch (e.kind) {
    case PointerEvent::Kind::Down: {
        if (contact) return true;  // a repeated down changes nothing
        // The new down waits until Update has erased the ended contact, so readers see the old
        // touch end before the next begins.
        const bool endedThisFrame = std::any_of(s.contacts.begin(), s.contacts.end(),
                                                [&](const Contact& c) { return c.source == e.source; });
        if (endedThisFrame) return false;
        Contact fresh;
        fresh.source = e.source;
        fresh.touch = Touch{FreeFingerId(), e.position, glm::vec2(0.0f), TouchPhase::Began};
        fresh.frameStart = e.position;
        s.contacts.push_back(fresh);
        if (!s.primary) {
            s.primary = e.source;
            s.mouse = e.position;
            PressButton(0);
        }
        return true;
    }
    case PointerEvent::Kind::Move:
        if (!contact) {
            // A drag that began outside the window moves the mouse like hovering does.
            if (!s.primary) s.mouse = e.position;
            return true;
        }
        // Applying the move now would overwrite Began before anyone read it. For a down, move and
        // up queued together, the first Update applies the down and the second applies the other
        // two, so that frame reads Ended.
        if (contact->touch.phase == TouchPhase::Began) return false;
        contact->touch.position = e.position;
        // Measured from the start of the frame, so several moves add up: from x 10 to 14 to 17
        // gives 7, and a move out and back gives Stationary.
        contact->touch.deltaPosition = e.position - contact->frameStart;
        contact->touch.phase =
            contact->touch.deltaPosition == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
        if (isPrimary) s.mouse = e.position;
        return true;
    case PointerEvent::Kind::Up:
    case PointerEvent::Kind::Cancel:
        if (!contact) return true;
        if (contact->touch.phase == TouchPhase::Began) return false;
        contact->touch.position = e.position;
        contact->touch.deltaPosition = e.position - contact->frameStart;
        contact->touch.phase = e.kind == PointerEvent::Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
        if (isPrimary) {
            s.mouse = e.position;
            s.primary.reset();
            ReleaseButton(0);
        }
        return true;
    case PointerEvent::Kind::Hover:
        if (!s.primary) s.mouse = e.position;
        return true;
    }
    return true;
}

bool ValidButton(int32_t button) { return button >= 0 && button < ButtonCount; }

}  // namespace

int32_t Input::touchCount() { return int32_t(state().contacts.size()); }

Touch Input::GetTouch(int32_t index) {
    const auto& contacts = state().contacts;
    assert(index >= 0 && index < int32_t(contacts.size()) && "GetTouch index out of range");
    // Reached with a bad index when asserts are compiled out; the default touch has phase Began.
    if (index < 0 || index >= int32_t(contacts.size())) return Touch{};
    return contacts[size_t(index)].touch;
}

glm::vec2 Input::mousePosition() { return state().mouse; }

bool Input::GetMouseButton(int32_t button) { return ValidButton(button) && state().buttons.held[size_t(button)]; }
bool Input::GetMouseButtonDown(int32_t button) {
    return ValidButton(button) && state().buttons.down[size_t(button)];
}
bool Input::GetMouseButtonUp(int32_t button) { return ValidButton(button) && state().buttons.up[size_t(button)]; }

float Input::GetAxis(std::string_view name) {
    // A movement of 30 pixels reads as 3.
    if (name == "Mouse X") return state().mouseDelta.x * PointerAxisScale;
    if (name == "Mouse Y") return state().mouseDelta.y * PointerAxisScale;
    if (state().reportedAxes.emplace(name).second) Log::Warning("Input: there is no axis named \"{}\"", name);
    return 0.0f;
}

bool Input::GetKeyDown(char key) { return state().keysDown.find(key) != std::string::npos; }

bool Input::hasFocus() { return state().focused; }

int32_t Input::screenWidth() { return state().width; }
int32_t Input::screenHeight() { return state().height; }

void Input::SetScreenSize(int32_t width, int32_t height) {
    // Kept at 1 or more, so a division by the screen size never meets zero.
    state().width = std::max(width, 1);
    state().height = std::max(height, 1);
}

void Input::QueuePointer(const PointerEvent& event) {
    State& s = state();
    s.queue.push_back(Queued{Queued::Kind::Pointer, event, 0, false});
    if (s.listener) s.listener(InputRecord{s.stages, InputRecord::Kind::Pointer, event, 0, false, 0});
}

void Input::QueueMouseButton(int32_t button, bool down) {
    if (!ValidButton(button)) return;
    State& s = state();
    s.queue.push_back(Queued{Queued::Kind::Button, PointerEvent{}, button, down});
    if (s.listener) s.listener(InputRecord{s.stages, InputRecord::Kind::Button, PointerEvent{}, button, down, 0});
}

void Input::QueueKey(char key) {
    State& s = state();
    s.queuedKeys.push_back(key);
    if (s.listener) s.listener(InputRecord{s.stages, InputRecord::Kind::Key, PointerEvent{}, 0, false, key});
}

void Input::QueueFocus(bool focused) {
    State& s = state();
    s.queue.push_back(Queued{Queued::Kind::Focus, PointerEvent{}, 0, focused});
    if (s.listener) s.listener(InputRecord{s.stages, InputRecord::Kind::Focus, PointerEvent{}, 0, false, 0, focused});
}

void Input::Queue(const InputRecord& record) {
    switch (record.kind) {
    case InputRecord::Kind::Pointer: QueuePointer(record.pointer); break;
    case InputRecord::Kind::Button: QueueMouseButton(record.button, record.down); break;
    case InputRecord::Kind::Key: QueueKey(record.key); break;
    case InputRecord::Kind::Focus: QueueFocus(record.focused); break;
    }
}

void Input::SetListener(std::function<void(const InputRecord&)> listener) { state().listener = std::move(listener); }

int64_t Input::stageCount() { return state().stages; }

void Input::Update() {
    State& s = state();
    ++s.stages;
    s.keysDown.clear();
    s.keysDown.swap(s.queuedKeys);

    // 1. Contacts that ended last frame are gone; the rest start the frame at rest.
    std::erase_if(s.contacts, [](const Contact& c) { return IsOver(c.touch.phase); });
    for (Contact& c : s.contacts) {
        c.frameStart = c.touch.position;
        c.touch.deltaPosition = glm::vec2(0.0f);
        c.touch.phase = TouchPhase::Stationary;
    }
    s.buttons.down = {};
    s.buttons.up = {};
    const glm::vec2 mouseBefore = s.mouse;

    // 2. Apply the queue in order. Once one event of a contact waits for the next frame, every later
    //    event of that contact waits too, so its events are never reordered.
    std::vector<Queued> pending;
    pending.swap(s.queue);
    std::set<int64_t> waiting;
    auto applyPointer = [&](const Queued& q) {
        if (waiting.contains(q.pointer.source) || !Apply(q.pointer)) {
            waiting.insert(q.pointer.source);
            s.queue.push_back(q);
        }
    };
    for (const Queued& q : pending) {
        switch (q.kind) {
        case Queued::Kind::Button:
            if (q.down) PressButton(q.button);
            else ReleaseButton(q.button);
            break;
        case Queued::Kind::Focus:
            if (s.focused && !q.down) {
                // A contact that began this frame is cancelled on the next, like any second change.
                std::vector<Queued> cancels;
                for (const Contact& c : s.contacts)
                    if (!IsOver(c.touch.phase))
                        cancels.push_back(Queued{Queued::Kind::Pointer,
                                                 PointerEvent{PointerEvent::Kind::Cancel, c.source, c.touch.position}});
                for (const Queued& cancel : cancels) applyPointer(cancel);
                for (int32_t button = 1; button < ButtonCount; ++button)
                    if (s.buttons.held[size_t(button)]) ReleaseButton(button);
            }
            s.focused = q.down;
            break;
        case Queued::Kind::Pointer: applyPointer(q); break;
        }
    }

    // 3. The pointer axes.
    s.mouseDelta = s.mouse - mouseBefore;
}

void Input::Reset() {
    State& s = state();
    s.queue.clear();
    s.contacts.clear();
    s.primary.reset();
    s.mouse = glm::vec2(0.0f);
    s.mouseDelta = glm::vec2(0.0f);
    s.buttons = Buttons{};
    s.queuedKeys.clear();
    s.keysDown.clear();
    s.stages = 0;
    s.focused = true;
    s.listener = nullptr;
}

}  // namespace fw
