#include "platform/ui/EventSystem.h"

#include <vector>

#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace fw {
namespace {

struct Press {
    bool held = false;
    PointerEventData data;
    // Both targets are Refs resolved again at each use, because handlers may destroy objects while
    // the finger is down.
    Ref<GameObject> pressTarget;
    Ref<GameObject> dragTarget;
};

Press& press() {
    static Press p;
    return p;
}

template <class Handler>
bool HasHandler(const GameObject& object) {
    for (const auto& component : object.components())
        if (dynamic_cast<Handler*>(component.get()) && component->isActiveAndEnabled()) return true;
    return false;
}

// The object that handles this kind of event for a hit on `object`: it or its nearest ancestor with an
// enabled handler.
template <class Handler>
GameObject* HandlerObject(GameObject* object) {
    for (GameObject* o = object; o; o = o->parent())
        if (HasHandler<Handler>(*o)) return o;
    return nullptr;
}

template <class Handler>
void Execute(const Ref<GameObject>& target, PointerEventData& data, void (Handler::*event)(PointerEventData&)) {
    GameObject* object = target.Get();
    if (!object) return;
    // Taken first: a handler may add or remove components of its object.
    std::vector<Ref<Component>> receivers;
    for (const auto& component : object->components())
        if (dynamic_cast<Handler*>(component.get())) receivers.emplace_back(component.get());
    for (const Ref<Component>& receiver : receivers) {
        Component* component = receiver.Get();
        // Checked again just before each call, since an earlier receiver may have destroyed or
        // disabled this one.
        if (component && component->isActiveAndEnabled()) (dynamic_cast<Handler*>(component)->*event)(data);
    }
}

GameObject* ObjectUnder(glm::vec2 screenPoint) {
    Graphic* hit = EventSystem::Raycast(screenPoint);
    return hit ? &hit->gameObject() : nullptr;
}

void Begin(const Touch& touch) {
    Press& p = press();
    // Starts from a blank press so that no target or delta of the previous one carries over.
    p = Press{};
    p.held = true;
    p.data.position = touch.position;
    p.data.pressPosition = touch.position;
    p.data.pointerId = touch.fingerId;
    GameObject* over = ObjectUnder(touch.position);
    p.pressTarget = HandlerObject<IPointerDownHandler>(over);
    p.dragTarget = HandlerObject<IDragHandler>(over);
    Execute<IPointerDownHandler>(p.pressTarget, p.data, &IPointerDownHandler::OnPointerDown);
    // Lets a control that only handles clicks, such as Button, take the press. Without this End
    // would have no target to compare the lift with, and it would never be clicked.
    if (!p.pressTarget) p.pressTarget = HandlerObject<IPointerClickHandler>(over);
}

void Drag(glm::vec2 position) {
    Press& p = press();
    // Taken before position is overwritten: a move from (100, 200) to (110, 195) gives (10, -5),
    // the step since the last event and not since the press began.
    p.data.delta = position - p.data.position;
    p.data.position = position;
    Execute<IDragHandler>(p.dragTarget, p.data, &IDragHandler::OnDrag);
}

// A contact the platform cancelled (the window lost its focus: a call, the home button) releases its
// press but clicks nothing: a finger resting on START when a call comes must not start the level.
void End(glm::vec2 position, bool canClick) {
    Press& p = press();
    p.data.delta = position - p.data.position;
    p.data.position = position;
    // The press is over before its handlers run: what they read of the event system sees no press.
    const Press closing = p;
    p = Press{};
    PointerEventData data = closing.data;
    Execute<IPointerUpHandler>(closing.pressTarget, data, &IPointerUpHandler::OnPointerUp);
    GameObject* pressed = closing.pressTarget.Get();
    if (canClick && pressed && HandlerObject<IPointerClickHandler>(ObjectUnder(position)) == pressed)
        Execute<IPointerClickHandler>(closing.pressTarget, data, &IPointerClickHandler::OnPointerClick);
}

}  // namespace

void EventSystem::Update() {
    Press& p = press();
    if (p.held) {
        bool found = false;
        for (int32_t i = 0; i < Input::touchCount() && !found; ++i) {
            const Touch touch = Input::GetTouch(i);
            if (touch.fingerId != p.data.pointerId) continue;
            found = true;
            if (touch.phase == TouchPhase::Moved) Drag(touch.position);
            else if (touch.phase == TouchPhase::Ended) End(touch.position, true);
            else if (touch.phase == TouchPhase::Canceled) End(touch.position, false);
        }
        // A contact that vanished without ending still closes its press where it was last seen.
        if (!found) End(p.data.position, true);
    }
    if (!p.held && Input::touchCount() > 0) {
        const Touch first = Input::GetTouch(0);
        if (first.phase == TouchPhase::Began) Begin(first);
    }
}

Graphic* EventSystem::Raycast(glm::vec2 screenPoint) {
    static std::vector<Graphic*> graphics;
    graphics.clear();
    Canvas::CollectGraphics(graphics);
    // The list is in drawing order, so walking it backwards makes the first hit the top-most.
    // Graphics that are not raycast targets are passed over and do not block what lies beneath.
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* graphic = *it;
        if (!graphic->raycastTarget) continue;
        const RectTransform* rect = graphic->rectTransform();
        Canvas* canvas = graphic->canvas();
        if (!rect || !canvas) continue;
        const Camera* camera = canvas->eventCamera();
        if (canvas->rootCanvas()->renderMode == RenderMode::WorldSpace && !camera) continue;
        if (RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, camera)) return graphic;
    }
    return nullptr;
}

GameObject* EventSystem::pressedObject() { return press().pressTarget.Get(); }

void EventSystem::Reset() { press() = Press{}; }

}  // namespace fw
