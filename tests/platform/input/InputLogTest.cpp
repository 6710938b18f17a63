#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/app/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputLog.h"
#include "platform/input/ScriptedInput.h"
#include "platform/math/Hash.h"
#include "support/EngineFixture.h"

namespace {

using fw::Input;
using fw::InputLog;
using fw::InputRecord;

class InputLogs : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Named by the test and the process, so that two checkouts testing at once do not share it.
        file = std::filesystem::temp_directory_path() /
               fmt::format("fw-input-log-{}-{}", ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                           ::getpid());
    }
    // Removing a file that does not exist is no error, so this also works after a test that has
    // already deleted it.
    void TearDown() override {
        std::filesystem::remove(file);
        EngineFixture::TearDown();
    }

    std::string Read() const {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The temporary stream is closed at the end of the statement, so the whole text is on disk
    // before a Load that follows.
    void Write(const std::string& text) const { std::ofstream(file, std::ios::binary | std::ios::trunc) << text; }

    std::filesystem::path file;
};

// Records three frames of touches of every kind, as the sources queue them.
InputLog RecordSomeFrames() {
    InputLog log;
    log.origin = {"7.1", "0123abcd", {{"scenes/game.json", 0x0123456789abcdefull}, {"data/ore.json", 1}}};
    log.seed = 42;
    log.scene = "game";
    log.preferences = {{"LEVEL", int32_t(2)}, {"MONEY", 12.3456789f}, {"tutorialKey_1", std::string("DONE")}};
    fw::InputRecorder recorder(log);
    fw::ScriptedInput::Press(glm::vec2(100.1f, 1.0f / 3.0f));
    fw::Engine::RunFrame(16667);
    recorder.AfterFrame(16667);
    fw::ScriptedInput::MoveTo(glm::vec2(140.7f, 80.25f));
    Input::QueueKey('b');
    Input::QueueMouseButton(1, true);
    fw::Engine::RunFrame(33000);
    recorder.AfterFrame(33000);
    fw::ScriptedInput::Release();
    fw::Engine::RunFrame(16667);
    recorder.AfterFrame(16667);
    Input::QueueFocus(false);
    fw::Engine::RunFrame(16667);
    recorder.AfterFrame(16667);
    log.endHash = 0xfedcba9876543210ull;
    return log;
}

TEST_F(InputLogs, ReadBackBitForBitAndReplayEachEventInTheFrameThatAppliedIt) {
    const InputLog recorded = RecordSomeFrames();
    ASSERT_EQ(recorded.events.size(), 6u);
    std::string error;
    ASSERT_TRUE(recorded.Save(file, error)) << error;

    const auto loaded = InputLog::Load(file, error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->origin.version, "7.1");
    EXPECT_EQ(loaded->origin.commit, "0123abcd");
    EXPECT_EQ(loaded->origin.assets, recorded.origin.assets);
    EXPECT_EQ(loaded->endHash, 0xfedcba9876543210ull);
    EXPECT_EQ(loaded->seed, 42u);
    EXPECT_EQ(loaded->scene, "game");
    EXPECT_EQ(loaded->frameMicros, (std::vector<int64_t>{16667, 33000, 16667, 16667}));
    ASSERT_EQ(loaded->preferences.size(), 3u);
    EXPECT_EQ(std::get<float>(loaded->preferences[1].value), 12.3456789f);
    EXPECT_EQ(std::get<std::string>(loaded->preferences[2].value), "DONE");
    ASSERT_EQ(loaded->events.size(), recorded.events.size());
    for (size_t i = 0; i < recorded.events.size(); ++i) {
        const InputRecord& a = recorded.events[i];
        const InputRecord& b = loaded->events[i];
        EXPECT_EQ(a.stage, b.stage);
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.pointer.kind, b.pointer.kind);
        EXPECT_EQ(a.pointer.source, b.pointer.source);
        EXPECT_EQ(a.pointer.position, b.pointer.position) << "event " << i;
        EXPECT_EQ(a.key, b.key);
        EXPECT_EQ(a.button, b.button);
        EXPECT_EQ(a.focused, b.focused);
    }

    // Played back, the second frame sees the drag, the key and the button that its Input stage applied.
    Input::Reset();
    fw::ScriptedInput::Reset();
    fw::InputReplay replay(*loaded);
    fw::Engine::RunFrame(replay.BeginFrame());
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, fw::TouchPhase::Began);
    EXPECT_EQ(replay.BeginFrame(), 33000);
    fw::Engine::RunFrame(33000);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(140.7f, 80.25f));
    EXPECT_TRUE(Input::GetKeyDown('b'));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    fw::Engine::RunFrame(replay.BeginFrame());
    EXPECT_EQ(Input::GetTouch(0).phase, fw::TouchPhase::Ended);
    EXPECT_TRUE(Input::hasFocus());
    fw::Engine::RunFrame(replay.BeginFrame());
    EXPECT_FALSE(Input::hasFocus());
    EXPECT_TRUE(replay.Done());
}

TEST_F(InputLogs, RefuseADamagedFileOrOneOfAnotherFormatSayingWhich) {
    std::string error;
    ASSERT_TRUE(RecordSomeFrames().Save(file, error));
    const std::string good = Read();
    struct Case {
        std::string text;
        const char* expected;
    };
    std::string flipped = good;
    const size_t seed = flipped.find("\"seed\":42");
    ASSERT_NE(seed, std::string::npos);
    flipped.replace(seed, 9, "\"seed\":43");
    const Case cases[] = {
        {good.substr(0, good.size() / 2), "is not a fencewright replay file, or it is cut short"},
        {flipped, "is damaged: its content does not match its checksum"},
        {"{\"format\": \"something else\"}", "is not a fencewright replay file"},
        {"{\"format\": [\"fencewright input log\"]}", "is not a fencewright replay file"},
        {"", "is not a fencewright replay file"},
    };
    for (const Case& c : cases) {
        Write(c.text);
        EXPECT_FALSE(InputLog::Load(file, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }

    std::filesystem::remove(file);
    EXPECT_FALSE(InputLog::Load(file, error));
    EXPECT_NE(error.find("cannot read the replay file"), std::string::npos) << error;
}

// A file with a right checksum but a shape the game never writes, as another program could write it:
// refused as damaged, never a crash, a cast of a number that does not fit, or memory for a made-up count.
TEST_F(InputLogs, RefuseASignedFileWhoseFieldsDoNotFitSayingWhich) {
    std::string error;
    ASSERT_TRUE(RecordSomeFrames().Save(file, error));
    const nlohmann::json good = nlohmann::json::parse(Read());
    auto signedWith = [&](const std::function<void(nlohmann::json&)>& change) {
        nlohmann::json content = good;
        content.erase("checksum");
        change(content);
        content["checksum"] = fmt::format("{:016x}", fw::Fnv1a(content.dump()));
        return content.dump();
    };
    struct Case {
        std::string text;
        const char* expected;
    };
    const Case cases[] = {
        {signedWith([](nlohmann::json& c) { c["frames"] = {{16667, int64_t(1) << 40}}; }), "more than 432000 frames"},
        {signedWith([](nlohmann::json& c) { c["frames"] = {{16667, 432000}, {16667, 1}}; }), "more than 432000 frames"},
        {signedWith([](nlohmann::json& c) { c["seed"] = int64_t(1) << 32; }), "'4294967296' where a whole number"},
        {signedWith([](nlohmann::json& c) { c["preferences"][0][2] = 1e300; }), "'1e+300' where a whole number"},
        {signedWith([](nlohmann::json& c) { c["preferences"][1][2] = -1e300; }), "where a number of a float's range"},
        {signedWith([](nlohmann::json& c) { c["events"][0][3] = 1e39; }), "where a number of a float's range"},
        {signedWith([](nlohmann::json& c) { c["events"][0][0] = 0.5; }), "'0.5' where a whole number"},
        {signedWith([](nlohmann::json& c) { c["events"][0][2] = "mouse"; }), "'\"mouse\"' where a whole number"},
        {signedWith([](nlohmann::json& c) { c["formatVersion"] = 1; }),
         "is of format version 1; this game reads format version 2 only"},
        {signedWith([](nlohmann::json& c) { c["formatVersion"] = "2"; }), "is of format version \"2\";"},
        {signedWith([](nlohmann::json& c) { c.erase("formatVersion"); }), "is of format version (none);"},
        {signedWith([](nlohmann::json& c) { c["endHash"] = "12345"; }), "'\"12345\"' where 16 hex digits belong"},
        {signedWith([](nlohmann::json& c) { c["assets"][0][1] = "-123456789abcdef"; }), "where 16 hex digits"},
        {signedWith([](nlohmann::json& c) { c["assets"][0][0] = c["assets"][1][0]; }),
         "the asset file 'scenes/game.json' listed twice"},
        {signedWith([](nlohmann::json& c) { c.erase("commit"); }), "is damaged"},
        // Nesting far deeper than a log's, which would overflow the stack as its checksum is worked out.
        {"{\"format\": \"fencewright input log\", \"deep\": " + std::string(200000, '[') + std::string(200000, ']') + "}",
         "is not a fencewright replay file"},
    };
    for (const Case& c : cases) {
        Write(c.text);
        EXPECT_FALSE(InputLog::Load(file, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

// What is no file is never opened (a pipe would wait for a writer, /dev/zero never ends) and a file
// larger than a log may be is never read; nor is a run too long for a log written, or a log written
// into a pipe.
TEST_F(InputLogs, ReadAndWriteOnlyFilesOfTheSizeALogMayHave) {
    std::string error;
    const std::filesystem::path pipe = file.string() + ".pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::filesystem::path folder = file.string() + ".folder";
    std::filesystem::create_directory(folder);
    struct Case {
        std::filesystem::path path;
        const char* expected;
    };
    const Case cases[] = {
        {"/dev/zero", "': a device, not a file"},
        {pipe, "': a pipe, not a file"},
        {folder, "': a folder, not a file"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(InputLog::Load(c.path, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    Write("");
    std::filesystem::resize_file(file, InputLog::MaxBytes + 1);  // sparse: no disk taken
    EXPECT_FALSE(InputLog::Load(file, error));
    EXPECT_NE(error.find("is 67108865 bytes, more than the 67108864 a touch log may have"), std::string::npos) << error;

    InputLog log = RecordSomeFrames();
    EXPECT_FALSE(log.Save(pipe, error));
    EXPECT_NE(error.find("': a pipe, not a file"), std::string::npos) << error;
    log.frameMicros.resize(size_t(InputLog::MaxFrames) + 1, 16667);
    EXPECT_FALSE(log.Save(file, error));
    EXPECT_NE(error.find("the run is too long for a touch log (432001 frames"), std::string::npos) << error;
    // A log whose folder is not there yet is written into a new one, as a screenshot is.
    log.frameMicros.resize(3);
    const std::filesystem::path nested = folder / "new" / "run.log";
    EXPECT_TRUE(log.Save(nested, error)) << error;
    EXPECT_TRUE(InputLog::Load(nested, error)) << error;
    std::filesystem::remove(pipe);
    std::filesystem::remove_all(folder);
}

// What a replay's build and asset files have that its recording's did not, named file by file.
TEST(RunOrigins, NameTheBuildAndEachAssetFileThatDiffers) {
    const fw::RunOrigin recorded{"7.1", "aaaa", {{"a.json", 1}, {"b.json", 2}, {"c.json", 3}}};
    struct Case {
        fw::RunOrigin replayed;
        std::string expected;
    };
    std::map<std::string, uint64_t> many;
    for (int i = 0; i < 10; ++i) many.emplace(fmt::format("n{}.json", i), i);
    const Case cases[] = {
        {recorded, ""},
        {{"7.1", "bbbb", recorded.assets}, "another build (7.1 at commit aaaa; this is 7.1 at commit bbbb)"},
        {{"7.2", "aaaa", recorded.assets}, "another build (7.1 at commit aaaa; this is 7.2 at commit aaaa)"},
        {{"7.1", "aaaa", {{"a.json", 1}, {"b.json", 5}, {"d.json", 4}}},
         "other asset files: b.json (changed), c.json (not read this time), d.json (not read by the recording)"},
        {{"7.1", "cccc", {{"a.json", 1}, {"b.json", 2}, {"c.json", 9}}},
         "another build (7.1 at commit aaaa; this is 7.1 at commit cccc) and other asset files: c.json (changed)"},
        {{"7.1", "aaaa", many},
         "other asset files: a.json (not read this time), b.json (not read this time), c.json (not read this time), "
         "n0.json (not read by the recording), n1.json (not read by the recording), n2.json (not read by the "
         "recording), n3.json (not read by the recording), n4.json (not read by the recording) and 5 more"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.replayed.DifferencesFrom(recorded), c.expected);
}

}  // namespace
