#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;
using namespace std::literals;
using fw::PreferenceStore;

// Each test gets an empty folder of its own, removed afterwards.
class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "fw-prefs-XXXXXX").string();
        // mkdtemp writes the real name over the X's in the string's own buffer, so pattern has to
        // be a writable string and holds the folder's name only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // Only a name so far: nothing is created here, so a test can first put whatever it likes
        // at this path.
        file = dir / "prefs.sqlite";
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    fs::path file;
};

using PreferenceStoreTest = TempFolder;

// A file that is missing or can't be opened reads as an empty string, because the iterator on a
// failed stream equals the end iterator at once.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed before
// the function returns and a store opened next sees the full contents.
void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A connection of "another program" to the same file, left open for as long as the test needs it.
class RawConnection {
public:
    // sqlite3_open creates the database when the file is absent, which lets a test use this class
    // to build a foreign database from nothing.
    explicit RawConnection(const fs::path& path) { sqlite3_open(path.string().c_str(), &_db); }
    ~RawConnection() { sqlite3_close(_db); }
    // Takes several statements separated by semicolons. A failed assertion leaves only this
    // function, not the calling test, and prints the SQL.
    void Exec(const char* sql) { ASSERT_EQ(sqlite3_exec(_db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

private:
    sqlite3* _db = nullptr;
};

// Appends to the whole file name instead of adding a path component: prefs.sqlite with n = 1 gives
// prefs.sqlite.damaged-1 in the same folder.
fs::path Aside(const fs::path& path, int n) {
    fs::path aside = path;
    aside += ".damaged-" + std::to_string(n);
    return aside;
}

// Counts warnings whose text contains both paths. Passing the same path twice asks for lines that
// name just that one.
int WarningsNaming(const fw::LogCapture& capture, const fs::path& a, const fs::path& b) {
    int count = 0;
    for (const fw::LogLine& line : capture.lines())
        if (line.level == fw::LogLevel::Warning && line.text.find(a.string()) != std::string::npos &&
            line.text.find(b.string()) != std::string::npos)
            ++count;
    return count;
}

// ---------------------------------------------------------------------------------------------------------
// values

TEST_F(PreferenceStoreTest, ValuesSurviveClosingAndReopening) {
    {
        // The inner scope destroys this store before the next one opens, so the checks below can't
        // be answered from its memory.
        PreferenceStore store(file);
        EXPECT_FALSE(store.IsInMemory());
        store.SetInt("LEVEL", 7);
        // LEVEL is a prefix of this key, so the two values show that keys are matched whole.
        store.SetInt("LEVELTEXT", 8);
        store.SetInt("lowest", std::numeric_limits<int32_t>::min());
        store.SetInt("highest", std::numeric_limits<int32_t>::max());
        store.SetFloat("MONEY", 1234.5f);
        store.SetString("tutorialKey_1", "DONE");
        store.SetInt("LEVEL", 9);  // overwrites
    }
    PreferenceStore store(file);
    EXPECT_EQ(store.GetInt("LEVEL"), 9);
    EXPECT_EQ(store.GetInt("LEVELTEXT"), 8);
    EXPECT_EQ(store.GetInt("lowest"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store.GetInt("highest"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(store.GetFloat("MONEY"), 1234.5f);
    EXPECT_EQ(store.GetString("tutorialKey_1"), "DONE");
}

TEST_F(PreferenceStoreTest, FloatsComeBackBitForBit) {
    // Values that a careless round trip would change: negative zero, the smallest denormal, the
    // infinities, and 3.0f, a whole number that must still come back as a float. 16777217 is 2^24
    // + 1, one more than a float can hold exactly, so the literal itself is already 16777216.
    const std::vector<float> values = {0.1f,
                                       -0.0f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(),
                                       16777217.0f,
                                       3.0f};
    {
        PreferenceStore store(file);
        for (size_t i = 0; i < values.size(); ++i) store.SetFloat(std::to_string(i), values[i]);
        // SQLite turns a NaN bound as a double into NULL, so this value needs a check apart from
        // the ordinary numbers.
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    }
    PreferenceStore store(file);
    // Bits are compared because -0.0f == 0.0f would hide a lost sign. The default 42.0f isn't
    // among the values, so a missing key can't pass for a stored one.
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat(std::to_string(i), 42.0f)), std::bit_cast<uint32_t>(values[i]))
            << "value " << values[i];
    EXPECT_TRUE(std::isnan(store.GetFloat("nan", 42.0f)));
}

TEST_F(PreferenceStoreTest, AbsentKeysReadAsTheirDefaults) {
    PreferenceStore store(file);
    EXPECT_FALSE(store.HasKey("LEVEL"));
    EXPECT_EQ(store.GetInt("LEVEL"), 0);
    EXPECT_EQ(store.GetInt("LEVEL", -1), -1);
    EXPECT_EQ(store.GetFloat("MONEY"), 0.0f);
    EXPECT_EQ(store.GetFloat("MONEY", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("tutorialKey_1"), "");
    EXPECT_EQ(store.GetString("tutorialKey_1", "NOT YET"), "NOT YET");
}

TEST_F(PreferenceStoreTest, DeletedKeysAreAbsentAndStayDeleted) {
    {
        PreferenceStore store(file);
        store.SetInt("LEVEL", 3);
        store.SetFloat("MONEY", 10.0f);
        store.SetString("tutorialKey_1", "DONE");
        store.DeleteKey("MONEY");
        // Deleting a key that was never set must be harmless; the checks after it show that the
        // other keys are still there.
        store.DeleteKey("never set");
        EXPECT_TRUE(store.HasKey("LEVEL"));
        EXPECT_FALSE(store.HasKey("MONEY"));
        EXPECT_EQ(store.GetFloat("MONEY", -1.0f), -1.0f);
    }
    {
        // The second session shows that the single deletion reached the file, and then empties the
        // store. The third one, below, shows the same for DeleteAll and for the value set after
        // it.
        PreferenceStore store(file);
        EXPECT_FALSE(store.HasKey("MONEY"));
        EXPECT_EQ(store.GetInt("LEVEL"), 3);
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("LEVEL"));
        EXPECT_FALSE(store.HasKey("tutorialKey_1"));
        store.SetInt("LEVEL", 1);  // the store still takes values after being emptied
    }
    PreferenceStore store(file);
    EXPECT_FALSE(store.HasKey("tutorialKey_1"));
    EXPECT_EQ(store.GetInt("LEVEL"), 1);
}

TEST_F(PreferenceStoreTest, AKeyHasOneTypeAndReadingAnotherGivesTheDefault) {
    PreferenceStore store(file);
    // These values would convert easily: 2.5f could be cut to 2 and "5" parsed as 5. The defaults
    // expected below differ from both, so any silent conversion fails the test.
    store.SetFloat("MONEY", 2.5f);
    store.SetString("LEVEL", "5");
    store.SetInt("tutorialKey_1", 1);

    EXPECT_TRUE(store.HasKey("MONEY"));
    EXPECT_EQ(store.GetInt("MONEY", -1), -1);
    EXPECT_EQ(store.GetString("MONEY", "none"), "none");
    EXPECT_EQ(store.GetInt("LEVEL", -1), -1);
    EXPECT_EQ(store.GetFloat("LEVEL", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("tutorialKey_1", "none"), "none");
    EXPECT_EQ(store.GetFloat("tutorialKey_1", -1.0f), -1.0f);

    // Setting a key with another type replaces the old value and its type.
    store.SetInt("MONEY", 3);
    // The new type takes over the key entirely: the old 2.5f isn't kept beside the integer, so the
    // float read falls back to its default.
    EXPECT_EQ(store.GetInt("MONEY", -1), 3);
    EXPECT_EQ(store.GetFloat("MONEY", -1.0f), -1.0f);
}

TEST_F(PreferenceStoreTest, KeysWithAnyCharactersAreStoredExactlyAndKeptApart) {
    // A key's index is also the value stored under it. Entries 0 and 1 are the same empty key, one
    // from a literal and one from a null view. The sv suffix keeps the zero byte inside "a\0b"
    // (index 8); if the key were cut there, it would collide with "a" (index 9) and read back as
    // 9.
    const std::vector<std::string_view> keys = {
        ""sv,      std::string_view(), "it's"sv,  "say \"hi\""sv, "'); DROP TABLE prefs; --"sv,
        "%_*?"sv,  "ключ"sv,           "🔑 鍵"sv,  "a\0b"sv,       "a"sv,
        "LEVEL"sv, "level"sv,          "LEVEL "sv};
    const std::string value = "unicode \"quoted\" 'text' ✓ with a \0 inside"s;
    {
        PreferenceStore store(file);
        // Starts at 1 so that the empty key is written once, through the null view, and then read
        // back through the literal at index 0.
        for (size_t i = 1; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int32_t>(i));
        store.SetString("value", value);
    }
    PreferenceStore store(file);
    // A null string_view is the empty key, not an absent one.
    EXPECT_EQ(store.GetInt(keys[0], -1), 1);
    for (size_t i = 1; i < keys.size(); ++i)
        EXPECT_EQ(store.GetInt(keys[i], -1), static_cast<int32_t>(i)) << "key '" << keys[i] << "'";
    EXPECT_EQ(store.GetString("value"), value);
    // The part after the zero byte must not turn up as a key of its own.
    EXPECT_FALSE(store.HasKey("b"));
}

// The child process stops dead right after the writes, as a crash would: no destructor, no checkpoint.
TEST_F(PreferenceStoreTest, AWriteIsKeptEvenWhenTheGameDiesRightAfterIt) {
    // The parent has no store open at this point, which matters because a SQLite connection must
    // not be carried across a fork.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Allocated and never deleted, so its destructor doesn't run; _exit then also skips exit
        // handlers. The exit code tells the parent whether the values really went to a file: 1
        // means the store was only in memory.
        auto* store = new PreferenceStore(file);
        store->SetInt("LEVEL", 4);
        store->SetString("tutorialKey_1", "DONE");
        _exit(store->IsInMemory() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    PreferenceStore store(file);
    EXPECT_EQ(store.GetInt("LEVEL"), 4);
    EXPECT_EQ(store.GetString("tutorialKey_1"), "DONE");
}

// Another program (or a damaged file) can store any 64-bit integer or double under a key the game reads.
TEST_F(PreferenceStoreTest, NumbersBeyondTheGamesTypesReadAsTheNearestValueWithOneWarningAKey) {
    { PreferenceStore created(file); }
    {
        RawConnection other(file);
        other.Exec("INSERT INTO prefs VALUES ('LEVEL', 1099511627778), ('low', -1099511627776), "
                   "('MONEY', 1e300), ('debt', -1e300), ('fits', 2147483647)");
    }
    fw::LogCapture capture;
    PreferenceStore store(file);
    for (int read = 0; read < 2; ++read) {
        EXPECT_EQ(store.GetInt("LEVEL"), std::numeric_limits<int32_t>::max());
        EXPECT_EQ(store.GetInt("low"), std::numeric_limits<int32_t>::min());
        EXPECT_EQ(store.GetFloat("MONEY"), std::numeric_limits<float>::max());
        EXPECT_EQ(store.GetFloat("debt"), -std::numeric_limits<float>::max());
        EXPECT_EQ(store.GetInt("fits"), std::numeric_limits<int32_t>::max());
    }
    ASSERT_EQ(capture.lines().size(), 4u);
    for (const char* key : {"'LEVEL' holds 1099511627778", "'low'", "'MONEY'", "'debt'"})
        EXPECT_TRUE(capture.Contains(key)) << key;
    const auto entries = store.Entries();  // what a replay starts from reads the same
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(std::get<int32_t>(entries[0].value), std::numeric_limits<int32_t>::max());  // "LEVEL"
}

// The child process dies inside the batch, between its two writes, as a crash would.
TEST_F(PreferenceStoreTest, ABatchIsKeptWholeOrNotAtAll) {
    for (const bool dies : {true, false}) {
        SCOPED_TRACE(dies ? "killed inside the batch" : "the batch ends");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto* store = new PreferenceStore(file);
            store->Batch([&] {
                store->SetInt("LEVEL", store->GetInt("LEVEL") + 1);
                if (dies) kill(getpid(), SIGKILL);
                store->SetInt("LEVELTEXT", store->GetInt("LEVELTEXT") + 1);
            });
            _exit(store->IsInMemory() ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_EQ(WIFSIGNALED(status), dies);

        PreferenceStore store(file);
        EXPECT_EQ(store.GetInt("LEVEL"), dies ? 0 : 1);
        EXPECT_EQ(store.GetInt("LEVELTEXT"), dies ? 0 : 1);
    }
}

// ---------------------------------------------------------------------------------------------------------
// damaged and unreachable stores

void MakeStoreWithValues(const fs::path& path) {
    // Sixteen values of 1000 characters make 16000 bytes of text alone, more than the 3 * 4096 =
    // 12288 bytes that the overwriting case below needs. The store is closed on return, before a
    // caller touches the file.
    PreferenceStore store(path);
    for (int32_t i = 0; i < 16; ++i) store.SetString("key " + std::to_string(i), std::string(1000, 'x'));
}

TEST_F(PreferenceStoreTest, AnUnusableFileIsSetAsideWithAWarningAndPlayGoesOnWithDefaults) {
    // One way of producing an unusable file. The name serves both as the file's name and as the
    // trace printed with a failure.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const std::vector<Case> cases = {
        {"random bytes",
         [](const fs::path& path) {
             // The fixed seed gives the same bytes on each run, so a failure can be repeated.
             std::mt19937 random(7);
             std::string bytes(8192, '\0');
             for (char& byte : bytes) byte = static_cast<char>(random());
             WriteBytes(path, bytes);
         }},
        {"a text file", [](const fs::path& path) { WriteBytes(path, "LEVEL=3\nMONEY=12.5\n"); }},
        {"a short text file", [](const fs::path& path) { WriteBytes(path, "x"); }},
        {"another program's database",
         [](const fs::path& path) {
             // This is a valid SQLite database with someone else's table in it, so being readable
             // isn't enough for a file to be accepted. The temporary connection closes at the end
             // of the statement, before the store opens the file.
             RawConnection(path).Exec(
                 "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
         }},
        {"a store with overwritten pages",
         [](const fs::path& path) {
             MakeStoreWithValues(path);
             std::string bytes = ReadBytes(path);
             ASSERT_GT(bytes.size(), 3u * 4096u);
             // Overwrites bytes 4096 to 12287 and leaves the first 4096 alone, so the file still
             // begins with a proper SQLite header and the damage lies further in.
             std::fill(bytes.begin() + 4096, bytes.begin() + 3 * 4096, '\x5a');
             WriteBytes(path, bytes);
         }},
        {"a store cut short",
         [](const fs::path& path) {
             MakeStoreWithValues(path);
             // The extra 100 bytes make the cut fall inside a page: with 4096-byte pages, a file
             // of 24576 bytes would shrink to 12388, which is 3 pages and 100 bytes.
             fs::resize_file(path, fs::file_size(path) / 2 + 100);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A path for each case keeps them apart, so the file set aside has number 1 every time.
        const fs::path path = dir / (std::string(c.name) + ".sqlite");
        c.make(path);
        // Read before the store opens, as the reference for checking that the file set aside is
        // byte for byte the same.
        const std::string original = ReadBytes(path);
        fw::LogCapture capture;
        {
            PreferenceStore store(path);
            // A damaged file doesn't push the store into memory: it gets a fresh file at the same
            // path. "key 1" was present in the two damaged stores, so its absence shows that
            // nothing is salvaged from them.
            EXPECT_FALSE(store.IsInMemory());
            EXPECT_FALSE(store.HasKey("LEVEL"));
            EXPECT_FALSE(store.HasKey("key 1"));
            EXPECT_EQ(store.GetInt("LEVEL", -1), -1);
            store.SetInt("LEVEL", 2);
        }
        EXPECT_EQ(WarningsNaming(capture, path, Aside(path, 1)), 1);
        EXPECT_EQ(ReadBytes(Aside(path, 1)), original);

        // The fresh store is a good one: it keeps its values and opens without complaint.
        capture.Clear();
        EXPECT_EQ(PreferenceStore(path).GetInt("LEVEL"), 2);
        EXPECT_TRUE(capture.lines().empty());
    }
}

TEST_F(PreferenceStoreTest, EachDamagedOpenSetsAsideAFileOfItsOwn) {
    fw::LogCapture capture;
    WriteBytes(file, "first damaged file");
    // Braces are needed: with parentheses this statement would declare a variable called file
    // instead of opening a store. The temporary opens and closes within the statement.
    PreferenceStore{file};
    // Overwrites the fresh store that the first opening left here, so the second opening meets
    // damage again and must pick a number not yet taken.
    WriteBytes(file, "second damaged file");
    PreferenceStore{file};

    EXPECT_EQ(ReadBytes(Aside(file, 1)), "first damaged file");
    EXPECT_EQ(ReadBytes(Aside(file, 2)), "second damaged file");
    EXPECT_EQ(WarningsNaming(capture, file, Aside(file, 2)), 1);
}

TEST_F(PreferenceStoreTest, AnEmptyFileBecomesTheStoreInPlace) {
    // SQLite treats a file of zero bytes as a new, empty database, so unlike the one-byte text
    // file above it needs no setting aside and no warning.
    WriteBytes(file, "");  // as left by a crash while the store was first being created
    fw::LogCapture capture;
    {
        PreferenceStore store(file);
        EXPECT_FALSE(store.IsInMemory());
        store.SetInt("LEVEL", 5);
    }
    EXPECT_EQ(PreferenceStore(file).GetInt("LEVEL"), 5);
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_FALSE(fs::exists(Aside(file, 1)));
}

TEST_F(PreferenceStoreTest, WithNowhereToKeepAFileTheStoreLivesInMemory) {
    // A regular file where a folder is needed makes the path impossible even for root, which
    // folder permissions would not do.
    WriteBytes(dir / "not-a-folder", "");
    const fs::path unreachable = dir / "not-a-folder" / "prefs.sqlite";
    fw::LogCapture capture;
    PreferenceStore store(unreachable);

    EXPECT_TRUE(store.IsInMemory());
    // The store still reports the path it was asked for, although nothing is kept there.
    EXPECT_EQ(store.path(), unreachable);
    EXPECT_EQ(WarningsNaming(capture, unreachable, unreachable), 1);
    store.SetInt("LEVEL", 3);
    store.SetString("tutorialKey_1", "DONE");
    EXPECT_EQ(store.GetInt("LEVEL"), 3);
    EXPECT_EQ(store.GetString("tutorialKey_1"), "DONE");
}

// Everything under `root` (names, kinds, and the size and a hash of each file's bytes): what "nothing on
// disk changed" means.
std::string Listing(const fs::path& root) {
    std::string out;
    std::vector<fs::path> paths;
    for (const auto& entry : fs::recursive_directory_iterator(root)) paths.push_back(entry.path());
    // Directory iteration has no guaranteed order; sorting makes two listings of the same tree
    // compare equal.
    std::sort(paths.begin(), paths.end());
    for (const fs::path& path : paths) {
        // Looks at a link itself and not at its target, so a link to a device is listed as a link
        // and the device is never read.
        const auto type = fs::symlink_status(path).type();
        out += fs::relative(path, root).string() + " " + std::to_string(int(type));
        // Only regular files are read: opening a pipe for reading would wait for a writer.
        if (type == fs::file_type::regular) {
            const std::string bytes = ReadBytes(path);
            out += fmt::format(" {} bytes, hash {:x}", bytes.size(), std::hash<std::string>{}(bytes));
        }
        out += "\n";
    }
    return out;
}

// Opens a store at `path` and plays with it: the store must say it lives in memory, warn once, naming the
// path and `why`, and keep values for the session.
void ExpectPlayInMemory(const fs::path& path, std::string_view why) {
    fw::LogCapture capture;
    PreferenceStore store(path);
    EXPECT_TRUE(store.IsInMemory());
    // Stops here if the count is wrong, because the text check below indexes the first line.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(WarningsNaming(capture, path, path), 1);
    EXPECT_NE(capture.lines()[0].text.find(why), std::string::npos) << capture.lines()[0].text;
    store.SetInt("LEVEL", 3);
    EXPECT_EQ(store.GetInt("LEVEL"), 3);
    // Still one line after a write and a read: the warning comes at opening and isn't repeated
    // with use.
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST_F(PreferenceStoreTest, APathThatIsNotAFileIsLeftAsItIsAndPlayGoesOnInMemory) {
    const fs::path folder = dir / "folder.sqlite";
    fs::create_directory(folder);
    WriteBytes(folder / "holiday.jpg", "someone's photo");
    const fs::path pipe = dir / "pipe.sqlite";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Through a link, so that a store that went wrong could only ever move the link, never the device.
    const fs::path device = dir / "device.sqlite";
    fs::create_symlink("/dev/null", device);
    // Taken after the folder, pipe and link are in place, so the final comparison covers them and
    // also the photo inside the folder.
    const std::string before = Listing(dir);

    ExpectPlayInMemory(folder, "a folder, not a file");
    ExpectPlayInMemory(pipe, "a pipe, not a file");  // and no wait for a writer
    ExpectPlayInMemory(device, "a device, not a file");
    EXPECT_EQ(Listing(dir), before);
}

// Runs `body` in a child process as a user without rights to the test's files (root reads anything, so
// under root the child takes the "nobody" user's ids first); the child's exit code is returned.
int AsAnotherUser(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        // The group must change first, since a process that has given up root may no longer change
        // it. Code 100 keeps this failure apart from the body's own result.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
        // _exit keeps the child from returning into the test runner and carrying on with the
        // remaining tests as a second process.
        _exit(body());
    }
    int status = 0;
    // -1 covers a failed fork, a failed wait and a child ended by a signal, none of which yields
    // an exit code.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST_F(PreferenceStoreTest, AGoodStoreOutOfReachIsLeftAsItIsAndPlayGoesOnInMemory) {
    {
        PreferenceStore store(file);
        store.SetInt("LEVEL", 7);
    }
    // The folder is the player's to write in (a store could be set aside there); only the file is closed.
    fs::permissions(dir, fs::perms::all);
    // With no permission bits even the owner can't open the file, so without root the child needs
    // no other user. Root would ignore the bits, hence the change of ids.
    fs::permissions(file, fs::perms::none);
    // Without root the listing can't read the closed file and records 0 bytes for it; the value
    // read at the end of the test then vouches for its contents.
    const std::string before = Listing(dir);

    // Failures recorded in the child stay in the child's memory, so they are passed to the parent
    // as an exit code.
    const int code = AsAnotherUser([this] {
        ExpectPlayInMemory(file, file.string());
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(code, 0) << "the child's failures are printed above (100: it could not change user)";

    EXPECT_EQ(Listing(dir), before);
    // Access has to be restored before the last check can open the file as a store again.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(PreferenceStore(file).GetInt("LEVEL"), 7);
}

TEST_F(PreferenceStoreTest, AFailedWriteMovesTheStoreToMemoryKeepingItsValues) {
    PreferenceStore store(file);
    store.SetInt("LEVEL", 1);
    store.SetString("tutorialKey_1", "DONE");
    fw::LogCapture capture;
    {
        RawConnection other(file);
        other.Exec("BEGIN IMMEDIATE");  // takes the file's only write lock
        // This write meets the lock and fails, which moves the store to memory with the new value
        // 2. The next one goes straight to memory, so a single warning is expected for both.
        store.SetInt("LEVEL", 2);
        store.SetFloat("MONEY", 3.5f);
        other.Exec("ROLLBACK");
    }
    // The lock is gone by now, yet the store stays in memory. The string set before the failure is
    // still readable, so earlier values were carried over.
    EXPECT_TRUE(store.IsInMemory());
    EXPECT_EQ(store.GetInt("LEVEL"), 2);
    EXPECT_EQ(store.GetFloat("MONEY"), 3.5f);
    EXPECT_EQ(store.GetString("tutorialKey_1"), "DONE");
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(WarningsNaming(capture, file, file), 1);

    PreferenceStore reopened(file);  // the file keeps what it held before the failure
    EXPECT_EQ(reopened.GetInt("LEVEL"), 1);
    EXPECT_FALSE(reopened.HasKey("MONEY"));
}

// ---------------------------------------------------------------------------------------------------------
// PlayerPrefs

class PlayerPrefsTest : public TempFolder {
protected:
    // The base runs first because dir must exist before the variable can point into it. Closing
    // last drops any store still open from before, so the next use opens one under the new folder.
    void SetUp() override {
        TempFolder::SetUp();
        if (const char* xdg = std::getenv("XDG_DATA_HOME")) _savedXdg = xdg;
        setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        fw::PlayerPrefs::Close();
    }
    // Undoes SetUp in reverse: the store is closed before its folder is removed, and the variable
    // is restored in between.
    void TearDown() override {
        fw::PlayerPrefs::Close();
        if (_savedXdg)
            setenv("XDG_DATA_HOME", _savedXdg->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        TempFolder::TearDown();
    }

private:
    // Empty means the variable was not set, which TearDown restores by unsetting it, not by
    // setting an empty value. It is a copy because setenv may invalidate the pointer from getenv.
    std::optional<std::string> _savedXdg;
};

TEST_F(PlayerPrefsTest, FirstUseOpensThePrefsFileInTheUserDataFolder) {
    // No Open comes first, and neither the data folder nor the one below it exists yet, so this
    // call has to create both along with the file.
    fw::PlayerPrefs::SetInt("LEVEL", 4);
    const fs::path expected = dir / "data" / "fencewright" / "prefs.sqlite";
    EXPECT_EQ(fw::PlayerPrefs::Store().path(), expected);
    EXPECT_TRUE(fs::exists(expected));

    // Dropping the current store makes the next read open the default file again, so the 4 comes
    // from disk.
    fw::PlayerPrefs::Close();
    EXPECT_EQ(fw::PlayerPrefs::GetInt("LEVEL"), 4);
}

TEST_F(PlayerPrefsTest, OpenReplacesTheCurrentStore) {
    fw::PlayerPrefs::Open(dir / "a.sqlite");
    fw::PlayerPrefs::SetFloat("MONEY", 12.5f);
    fw::PlayerPrefs::Open(dir / "b.sqlite");
    EXPECT_FALSE(fw::PlayerPrefs::HasKey("MONEY"));
    fw::PlayerPrefs::OpenInMemory();
    EXPECT_TRUE(fw::PlayerPrefs::Store().IsInMemory());
    EXPECT_FALSE(fw::PlayerPrefs::HasKey("MONEY"));
    // Going back to the first file shows that replacing a store closes it without losing its
    // values: 12.5 is there again after b.sqlite and the memory store hid it.
    fw::PlayerPrefs::Open(dir / "a.sqlite");
    EXPECT_EQ(fw::PlayerPrefs::GetFloat("MONEY"), 12.5f);
    EXPECT_FALSE(fs::exists(dir / "data"));  // an explicit file never touches the default one
}

}  // namespace
