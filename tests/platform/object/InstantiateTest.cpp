/*
 * Checks what Instantiate carries from a template to its copy: the tag, the enabled state and the
 * fields named in Reflect. References to something inside the template must lead to the matching
 * part of the copy, while references to the outside stay as they are. Templates are detached
 * objects whose components do not wake; the copy wakes as it enters the scene.
 */
#include <gtest/gtest.h>

#include "platform/object/Scene.h"
#include "platform/object/TypeRegistry.h"
#include "support/EngineFixture.h"

namespace {

class Linker : public fw::Behaviour {
public:
    float speed = 1.0f;
    fw::Ref<fw::Transform> target;          // points inside or outside the template
    std::vector<fw::Ref<Linker>> peers;
    int awakeCount = 0;
    int runtimeOnly = 0;                     // not a designer field: a copy starts from the default

    void Awake() override { ++awakeCount; }

    // A field has to be named here to reach a copy. The references are listed as well, so that
    // they can be redirected.
    template <class T>
    static void Reflect(fw::TypeBuilder<T>& type) {
        type.Field("speed", &Linker::speed).Field("target", &Linker::target).Field("peers", &Linker::peers);
    }
};

using Instantiation = EngineFixture;

}  // namespace

FW_REGISTER_COMPONENT(Linker)

TEST_F(Instantiation, CopiesFieldsAndRemapsReferencesInsideTheTemplateOnly) {
    fw::GameObject& outside = scene().CreateObject("outside");

    auto templ = fw::GameObject::CreateDetached("enemy");
    templ->tag = "Enemy";
    fw::GameObject& socket = templ->CreateChild("socket");
    socket.transform().localPosition = {0, 1, 0};
    Linker& root = templ->AddComponent<Linker>();
    Linker& child = socket.AddComponent<Linker>();
    root.speed = 4.0f;
    root.target = &socket.transform();
    root.peers = {&child};
    child.target = &outside.transform();
    child.SetEnabled(false);
    root.runtimeOnly = 9;
    EXPECT_EQ(root.awakeCount, 0);  // a template never wakes

    // Given a component, Instantiate copies its whole object and returns the matching component of
    // the copy. The quaternion takes w first, so this one means no rotation.
    Linker& copy = fw::Instantiate(root, glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
    fw::GameObject& copyObject = copy.gameObject();
    EXPECT_NE(&copyObject, templ.get());
    EXPECT_EQ(copyObject.tag, "Enemy");
    EXPECT_EQ(copy.speed, 4.0f);
    EXPECT_EQ(copy.runtimeOnly, 0);
    EXPECT_EQ(copy.awakeCount, 1);
    ASSERT_TRUE(copy.target);
    EXPECT_EQ(&copy.target->gameObject(), copyObject.transform().Find("socket") ? &copyObject.transform().Find("socket")->gameObject() : nullptr);
    // The socket sits at local x = 0 under a root at x = 5. A reference still leading to the
    // template would give 0.
    EXPECT_NEAR(copy.target->position().x, 5.0f, 1e-5f);
    ASSERT_EQ(copy.peers.size(), 1u);
    Linker* copiedChild = copy.peers[0].Get();
    ASSERT_NE(copiedChild, nullptr);
    EXPECT_NE(copiedChild, &child);
    EXPECT_FALSE(copiedChild->enabled());
    EXPECT_EQ(copiedChild->target.Get(), &outside.transform());  // outside references stay
    EXPECT_EQ(root.target.Get(), &socket.transform());           // the template is untouched
}

TEST_F(Instantiation, UnderAParentTheCopyKeepsItsLocalPose) {
    fw::GameObject& parent = scene().CreateObject("parent");
    parent.transform().localPosition = {10, 0, 0};
    auto templ = fw::GameObject::CreateDetached("item");
    templ->transform().localPosition = {1, 0, 0};
    fw::GameObject& copy = fw::Instantiate(*templ, &parent.transform());
    EXPECT_EQ(copy.parent(), &parent);
    // The local x of 1 is kept under a parent at 10, so 10 + 1 = 11. Keeping the world pose would
    // have given 1.
    EXPECT_NEAR(copy.transform().position().x, 11.0f, 1e-5f);
}
