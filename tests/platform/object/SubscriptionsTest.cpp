#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/event/Subscriptions.h"
#include "support/EngineFixture.h"

namespace {

std::vector<std::string> heard;
fw::Event<int> Ticked;

// An event held by a component, as a model's frame events are.
class Emitter : public fw::Behaviour {
public:
    fw::Event<> OnFrame;
};

class Subscriber : public fw::Behaviour {
public:
    fw::Ref<Emitter> emitter;

    void OnEnable() override { _subscriptions.Add(Ticked, this, &Subscriber::OnTick); }
    void OnDisable() override { _subscriptions.Clear(); }

    // An operation that waits for one frame of the emitter.
    void Wait() { _subscriptions.Add(emitter->OnFrame, this, &Subscriber::OnFrame); }
    void OnTick(int v) { heard.push_back("tick " + std::to_string(v)); }
    void OnFrame() {
        heard.push_back("frame");
        _subscriptions.Remove(emitter->OnFrame, this, &Subscriber::OnFrame);
    }
    const fw::Subscriptions& subscriptions() const { return _subscriptions; }

private:
    fw::Subscriptions _subscriptions;
};

class SubscriptionsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        heard.clear();
        Ticked.Clear();
    }
};

}  // namespace

TEST_F(SubscriptionsTest, DisablingRemovesWhatEnablingAddedAndReEnablingAddsItOnce) {
    auto& s = scene().CreateObject("s").AddComponent<Subscriber>();
    EXPECT_EQ(Ticked.Count(), 1u);
    for (int i = 0; i < 3; ++i) {
        s.SetEnabled(false);
        EXPECT_EQ(Ticked.Count(), 0u);
        s.SetEnabled(true);
    }
    Ticked.Invoke(4);
    EXPECT_EQ(heard, (std::vector<std::string>{"tick 4"}));
}

TEST_F(SubscriptionsTest, ASubscriptionOfAnOperationEndsWithItOrWithTheComponent) {
    auto& e = scene().CreateObject("e").AddComponent<Emitter>();
    auto& s = scene().CreateObject("s").AddComponent<Subscriber>();
    s.emitter = &e;

    s.Wait();
    e.OnFrame.Invoke();
    e.OnFrame.Invoke();  // the handler removed itself
    EXPECT_EQ(heard, (std::vector<std::string>{"frame"}));
    EXPECT_EQ(e.OnFrame.Count(), 0u);
    EXPECT_EQ(s.subscriptions().Count(), 1u);  // only the tick is left

    // Disabled while it waits: the wait goes with the rest.
    s.Wait();
    s.SetEnabled(false);
    EXPECT_EQ(e.OnFrame.Count(), 0u);
    EXPECT_EQ(Ticked.Count(), 0u);
}

TEST_F(SubscriptionsTest, AnEventWhoseHolderIsGoneIsLeftAlone) {
    auto& e = scene().CreateObject("e").AddComponent<Emitter>();
    auto& s = scene().CreateObject("s").AddComponent<Subscriber>();
    s.emitter = &e;
    s.Wait();
    fw::DestroyImmediate(&e.gameObject());
    // The emitter's event died with it; clearing must not reach into it (AddressSanitizer would say).
    s.SetEnabled(false);
    EXPECT_EQ(s.subscriptions().Count(), 0u);
}

TEST_F(SubscriptionsTest, ACopyStartsWithoutSubscriptions) {
    fw::Subscriptions original;
    auto& s = scene().CreateObject("s").AddComponent<Subscriber>();
    original.Add(Ticked, &s, &Subscriber::OnTick);
    fw::Subscriptions copy = original;
    EXPECT_EQ(copy.Count(), 0u);
    original.Clear();
    EXPECT_EQ(Ticked.Count(), 1u);  // the component's own stays
}
