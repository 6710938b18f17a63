/*
 * Checks that an Event calls its handlers in order and copes with handlers that unsubscribe or
 * destroy another listener while Invoke is still running. Handlers append to one shared list, so
 * comparing that list also catches calls that should not have happened. Make hands each listener a
 * pointer to the fixture's event, which lets a handler change the very event that is calling it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/event/Event.h"
#include "support/EngineFixture.h"

namespace {

// Outlives the single test, so the fixture empties it in SetUp.
std::vector<std::string> calls;

class Listener : public fw::Behaviour {
public:
    std::string label;
    fw::Event<int>* event = nullptr;
    Listener* victim = nullptr;

    void OnValue(int v) { calls.push_back(label + ":" + std::to_string(v)); }
    void OnOther(int v) { calls.push_back(label + "-other:" + std::to_string(v)); }
    void RemoveVictim(int) {
        calls.push_back(label + ":removes");
        event->Remove(victim, &Listener::OnValue);
    }
    // The victim's subscription is left in place on purpose: Invoke itself has to notice that the
    // owner is gone.
    void DestroyVictim(int) {
        calls.push_back(label + ":destroys");
        fw::DestroyImmediate(&victim->gameObject());
    }
};

class Events : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        calls.clear();
    }
    Listener& Make(const std::string& label) {
        auto& l = scene().CreateObject(label).AddComponent<Listener>();
        l.label = label;
        l.event = &event;
        return l;
    }
    fw::Event<int> event;
};

}  // namespace

TEST_F(Events, InvokingWithoutHandlersDoesNothing) {
    event.Invoke(1);
    EXPECT_EQ(event.Count(), 0u);
}

TEST_F(Events, HandlersRunInSubscriptionOrderAndRemoveMatchesByIdentity) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    event.Add(&b, &Listener::OnValue);
    event.Add(&a, &Listener::OnValue);
    event.Add(&a, &Listener::OnOther);
    event.Remove(&a, &Listener::OnValue);  // only this pair goes; a's other handler stays
    event.Invoke(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"b:7", "a-other:7"}));
}

TEST_F(Events, AHandlerRemovedDuringInvocationIsNotCalledAfterwards) {
    Listener& remover = Make("r");
    Listener& victim = Make("v");
    remover.victim = &victim;
    event.Add(&remover, &Listener::RemoveVictim);
    event.Add(&victim, &Listener::OnValue);
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"r:removes"}));
    // The one left is the remover's own subscription.
    EXPECT_EQ(event.Count(), 1u);
}

TEST_F(Events, AnOwnerDestroyedDuringInvocationIsSkipped) {
    Listener& killer = Make("k");
    Listener& victim = Make("v");
    killer.victim = &victim;
    event.Add(&killer, &Listener::DestroyVictim);
    event.Add(&victim, &Listener::OnValue);
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"k:destroys"}));
    // The dead owner's subscription is gone for good.
    EXPECT_EQ(event.Count(), 1u);
}

TEST_F(Events, ACopiedComponentDoesNotCarryItsOriginalsSubscriptions) {
    // Taken while the event is empty, this copy shows that a later Add does not reach it. The
    // second copy, taken after the Add, shows that copying drops the handlers.
    fw::Event<int> copy = event;
    Listener& a = Make("a");
    event.Add(&a, &Listener::OnValue);
    fw::Event<int> later = event;
    EXPECT_EQ(copy.Count(), 0u);
    EXPECT_EQ(later.Count(), 0u);
}
