/*
 * Registers three components and two data assets through macros at namespace scope.
 */
#include "ExampleTypes.h"

FW_REGISTER_COMPONENT(example::ExampleItem)
FW_REGISTER_COMPONENT(example::ExampleSpawner)
FW_REGISTER_COMPONENT(example::ExampleProbe)
FW_REGISTER_ASSET(example::ExampleOreData)
FW_REGISTER_ASSET(example::ExampleLevelData)
