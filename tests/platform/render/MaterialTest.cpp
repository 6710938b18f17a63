/*
 * Checks the values a material gives its shader and how a mesh renderer moves from its designer
 * fields to a material instance of its own. Until the instance is asked for, drawing uses the
 * fields; from then on it uses the instance, and the fields stay as they were.
 */
#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "support/EngineFixture.h"

namespace {

TEST(WireMaterial, GrowRevealsTheWireBetweenSixAndSevenAndAHalfTenths) {
    struct Case {
        float grow;
        float reveal;
    };
    // The reveal is (grow - 0.6) / 0.15 held between 0 and 1: 0.675 gives 0.075 / 0.15 = 0.5.
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.6f, 0.0f}, Case{0.675f, 0.5f}, Case{0.75f, 1.0f}, Case{1.0f, 1.0f}}) {
        fw::Material wire("wire", glm::vec4(1.0f));
        wire.SetFloat("_Grow", c.grow);
        EXPECT_NEAR(wire.WireReveal(), c.reveal, 1e-5f) << c.grow;
    }
    EXPECT_FLOAT_EQ(fw::Material("wire", glm::vec4(1.0f)).WireReveal(), 1.0f);  // unset: fully laid
    EXPECT_FLOAT_EQ(fw::Material().GetFloat("_Grow"), 0.0f);
}

class RendererMaterial : public EngineFixture {};

TEST_F(RendererMaterial, TheInstanceStartsFromTheDesignerFieldsAndIsTheOneDrawn) {
    auto& renderer = scene().CreateObject("wire").AddComponent<fw::MeshRenderer>();
    renderer.shader = "wire";
    renderer.color = {1.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(renderer.drawnMaterial().color, renderer.color);  // no instance yet: the fields

    fw::Material& material = renderer.material();
    EXPECT_EQ(material.shader, "wire");
    EXPECT_EQ(material.color, renderer.color);
    material.SetFloat("_Grow", 0.7f);
    material.color = {0.0f, 0.0f, 1.0f, 1.0f};
    // Later calls return the same instance, so a reference kept by gameplay goes on changing what
    // is drawn.
    EXPECT_EQ(&renderer.material(), &material);
    EXPECT_FLOAT_EQ(renderer.drawnMaterial().GetFloat("_Grow"), 0.7f);
    EXPECT_EQ(renderer.drawnMaterial().color, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));

    // A copy starts again from the designer fields.
    fw::MeshRenderer& copy = fw::Instantiate(renderer);
    EXPECT_EQ(copy.shader, "wire");
    // The copy has neither the 0.7 nor the blue set on the instance: it reads the wire's starting
    // value 1 and the red field.
    EXPECT_FLOAT_EQ(copy.material().GetFloat("_Grow"), 1.0f);
    EXPECT_EQ(copy.material().color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(RendererMaterial, WorldBoundsFollowTheTransform) {
    auto& go = scene().CreateObject("post");
    go.transform().localPosition = {2.0f, 1.0f, 0.0f};
    go.transform().localScale = {1.0f, 2.0f, 4.0f};
    auto& renderer = go.AddComponent<fw::MeshRenderer>();
    // The unit box reaches 0.5 each way, so the scale makes it (0.5, 1, 2) around (2, 1, 0).
    const fw::MeshBounds b = renderer.worldBounds();
    EXPECT_EQ(b.min, glm::vec3(1.5f, 0.0f, -2.0f));
    EXPECT_EQ(b.max, glm::vec3(2.5f, 2.0f, 2.0f));
}

}  // namespace
