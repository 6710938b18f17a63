// Crash safety of the preference store: the game is killed (SIGKILL, so nothing of it runs on the way
// out) at a random moment while it saves, 200 times over one file. After every kill the store must open
// and hold, for every key, a value at least as recent as the last one the game reported committed.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <utility>

#include "platform/log/Log.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t Kills = 200;
// How long the game saves before it is killed, from its first commit: up to some hundred commits.
constexpr int32_t LongestSaveMicros = 10'000;
constexpr std::array<const char*, 4> IntKeys = {"LEVEL", "_currentMoney", "tutorialStep", "upgrades"};
constexpr const char* StringKey = "lastSave";

// One report per committed save: "<counter>\n", written after the save returned. A pipe write this
// short is atomic, so a kill leaves whole reports only.
[[noreturn]] void Save(const fs::path& file, int reports) {
    fw::Log::SetSink([](fw::LogLevel, std::string_view) {});
    fw::PlayerPrefs::Open(file);
    if (fw::PlayerPrefs::Store().IsInMemory()) _exit(2);
    for (int32_t counter = fw::PlayerPrefs::GetInt(IntKeys[0]) + 1;; ++counter) {
        for (const char* key : IntKeys) fw::PlayerPrefs::SetInt(key, counter);
        fw::PlayerPrefs::SetString(StringKey, std::to_string(counter));
        const std::string report = std::to_string(counter) + "\n";
        if (write(reports, report.data(), report.size()) != ssize_t(report.size())) _exit(3);
    }
}

// Appends what the child reported until `untilNewline` finds a whole report, or else until it is dead.
void ReadReports(int reports, std::string& text, bool untilNewline) {
    std::array<char, 4096> buffer{};
    while (!(untilNewline && text.find('\n') != std::string::npos)) {
        const ssize_t n = read(reports, buffer.data(), buffer.size());
        if (n <= 0) return;
        text.append(buffer.data(), size_t(n));
    }
}

// A child still running when a check fails is killed and reaped, not left saving.
struct ChildProcess {
    pid_t pid = -1;
    ~ChildProcess() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
};

// The last counter in the reports.
int32_t LastReport(const std::string& text) {
    const size_t end = text.rfind('\n');
    const size_t start = text.rfind('\n', end - 1);
    return std::stoi(text.substr(start == std::string::npos ? 0 : start + 1, end));
}

TEST(PreferenceCrashSafety, AfterEveryKillTheStoreHoldsWhatTheGameLastReportedCommitted) {
    std::string pattern = (fs::temp_directory_path() / "fw-crash-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const fs::path file = dir / "prefs.sqlite";
    std::mt19937 random(18);
    std::uniform_int_distribution<int32_t> saving(0, LongestSaveMicros);

    int32_t committed = 0;  // the last counter reported, over all the runs so far
    for (int32_t kill = 0; kill < Kills && !HasFailure(); ++kill) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        ChildProcess child{fork()};
        ASSERT_GE(child.pid, 0);
        if (child.pid == 0) {
            close(pipeEnds[0]);
            Save(file, pipeEnds[1]);
        }
        close(pipeEnds[1]);
        std::string reports;
        ReadReports(pipeEnds[0], reports, true);
        ASSERT_NE(reports.find('\n'), std::string::npos) << "the game stopped before its first save, kill " << kill;
        usleep(useconds_t(saving(random)));
        ASSERT_EQ(::kill(child.pid, SIGKILL), 0);
        int status = 0;
        ASSERT_GT(waitpid(std::exchange(child.pid, -1), &status, 0), 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process stopped by itself, status " << status;
        ReadReports(pipeEnds[0], reports, false);
        close(pipeEnds[0]);
        const int32_t reported = LastReport(reports);
        ASSERT_GT(reported, committed) << "the game saved an older value than it had saved before";
        committed = reported;

        fw::LogCapture log;
        fw::PreferenceStore store(file);
        ASSERT_FALSE(store.IsInMemory()) << "kill " << kill;
        for (const char* key : IntKeys)
            ASSERT_GE(store.GetInt(key, 0), committed) << "key " << key << " after kill " << kill;
        ASSERT_GE(std::stoi(store.GetString(StringKey, "0")), committed) << "after kill " << kill;
        EXPECT_TRUE(log.lines().empty()) << "kill " << kill << ": " << log.lines().front().text;
        EXPECT_FALSE(fs::exists(file.string() + ".damaged-1")) << "the store was set aside after kill " << kill;
    }
    fs::remove_all(dir);
}

}  // namespace
