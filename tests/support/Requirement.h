#pragma once
// What a test needs from the machine (a GL context, the font, a fixture file). On a developer's machine
// a test that cannot get it skips, saying why; in CI (CI=true) it fails instead, since a skip there would
// leave the renderer or the text untested while the run stays green.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace fw::test {

inline bool InCi() {
    const char* ci = std::getenv("CI");
    return ci && std::string_view(ci) == "true";
}

}  // namespace fw::test

// Use where GTEST_SKIP would go: in a test body or a fixture's SetUp (it returns from either).
#define FW_REQUIRE(condition, why)                                                          \
    do {                                                                                    \
        if (!(condition)) {                                                                 \
            if (::fw::test::InCi()) GTEST_FAIL() << why << " (required in CI)";             \
            GTEST_SKIP() << why;                                                            \
        }                                                                                   \
    } while (false)
