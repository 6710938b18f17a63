#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/log/Log.h"

namespace {

// What a console sink wrote to its file, once every copy of the sink is gone.
std::string Written(void (*use)(const fw::Log::Sink&)) {
    std::FILE* file = std::tmpfile();
    use(fw::Log::ConsoleSink(file));
    std::rewind(file);
    std::string out;
    char buffer[256];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, file)) out.append(buffer, n);
    std::fclose(file);
    return out;
}

TEST(ConsoleLog, ARunOfIdenticalLinesIsWrittenOnceWithItsCount) {
    const std::string out = Written([](const fw::Log::Sink& sink) {
        for (int swing = 0; swing < 4; ++swing) sink(fw::LogLevel::Info, "Detected Heavy Vibration.");
        sink(fw::LogLevel::Info, "GAME WIN");
        sink(fw::LogLevel::Warning, "GAME WIN");  // another level is another line
        sink(fw::LogLevel::Error, "no scene");
        sink(fw::LogLevel::Error, "no scene");  // still counted when the sink goes
    });
    EXPECT_EQ(out,
              "Detected Heavy Vibration.\n"
              "  (repeated 3 more times)\n"
              "GAME WIN\n"
              "warning: GAME WIN\n"
              "error: no scene\n"
              "  (repeated 1 more time)\n");
}

// The consoles' least level for the length of a test.
class ConsoleLevelFor {
public:
    explicit ConsoleLevelFor(fw::LogLevel least) : _previous(fw::Log::SetConsoleLevel(least)) {}
    ~ConsoleLevelFor() { fw::Log::SetConsoleLevel(_previous); }
    ConsoleLevelFor(const ConsoleLevelFor&) = delete;
    ConsoleLevelFor& operator=(const ConsoleLevelFor&) = delete;

private:
    fw::LogLevel _previous;
};

TEST(ConsoleLog, LeavesOutTheLinesBelowItsLevelWithoutBreakingARun) {
    const ConsoleLevelFor warnings(fw::LogLevel::Warning);
    const std::string out = Written([](const fw::Log::Sink& sink) {
        sink(fw::LogLevel::Info, "GAME START");
        sink(fw::LogLevel::Warning, "no window could be opened");
        sink(fw::LogLevel::Info, "Enemy");  // left out, so the next warning is the same run
        sink(fw::LogLevel::Warning, "no window could be opened");
        sink(fw::LogLevel::Info, "no scene");
        sink(fw::LogLevel::Error, "no scene");
    });
    EXPECT_EQ(out,
              "warning: no window could be opened\n"
              "  (repeated 1 more time)\n"
              "error: no scene\n");
}

TEST(ConsoleLog, OtherSinksSeeEveryLineWhateverTheConsolesLevel) {
    const ConsoleLevelFor errorsOnly(fw::LogLevel::Error);
    fw::LogCapture log;
    for (int swing = 0; swing < 3; ++swing) fw::Log::Info("Detected {} Vibration.", "Heavy");
    fw::Log::Warning("no window could be opened");
    EXPECT_EQ(log.Count("Detected Heavy Vibration."), 3);
    ASSERT_EQ(log.lines().size(), 4u);
    EXPECT_EQ(log.lines().back().level, fw::LogLevel::Warning);
}

}  // namespace
