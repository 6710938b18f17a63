#include <gtest/gtest.h>

#include "platform/object/Component.h"
#include "platform/object/TypeRegistry.h"

namespace {

class Lamp : public fw::Behaviour {};
class OtherLamp : public fw::Behaviour {};

// Registration runs before main, so a program with two types of one name stops at its start: in
// every build, since files would otherwise quietly make the second type where they name the first.
TEST(TypeRegistryDeathTest, ASecondTypeOfOneNameStopsTheProgram) {
    // Forked without exec: re-running the test program is not possible under an emulator (the ARM build).
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_DEATH(
        {
            fw::TypeRegistry::Register<Lamp>("Lamp");
            fw::TypeRegistry::Register<OtherLamp>("Lamp");
        },
        "two component types are registered as 'Lamp'");
}

}  // namespace
