#pragma once
// Preferences: integer, float and string values by key, kept in one SQLite file.
//
//   PreferenceStore   one file; every Set or Delete is its own committed transaction, so a crash loses
//                     nothing that was set before it
//   PlayerPrefs       the process-wide store the game uses (static facade over one PreferenceStore)
//
// Each key holds one value of one type. Setting a key replaces its value and its type; reading it as
// another type gives the default, as if the key were absent (HasKey still says it is there). Keys are
// any bytes, compared exactly (case-sensitive). A stored number is read at the width it was stored
// with: one beyond what an int32_t or a float holds (another program's write, a damaged file) reads as
// the nearest value that fits, with one warning for the key.
//
// Batch groups writes that only make sense together into one transaction: a crash in the middle
// keeps either all of them or none.
//
// Writes are durable in the write-ahead log beside the file; Flush moves that log into the file itself
// and empties it, so the store is whole in its one file when the app leaves the screen and the system
// may end it without a word.
//
// Nothing here stops play: a file that is itself a damaged store is set aside as "<file>.damaged-<n>"
// with a warning and a fresh store takes its place. A path that cannot be opened (a folder, a device, a
// pipe, a file without permission) is left as it is; then, as when a write to the file fails, the store
// carries on in memory for the rest of the session (one warning). Main thread only.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace fw {

// One stored key with its value, as it was written.
struct PreferenceEntry {
    std::string key;
    std::variant<int32_t, float, std::string> value;
};

class PreferenceStore {
public:
    // Opens the file, creating it when missing. The path ":memory:" (SQLite's own name for it) gives a
    // store that lives in memory only.
    explicit PreferenceStore(std::filesystem::path file);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // reading
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    bool HasKey(std::string_view key) const;
    // Everything stored, by key (a replay starts from the store its recording started from).
    std::vector<PreferenceEntry> Entries() const;

    // writing
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Runs `writes` (calls of the setters above) as one transaction. Batches nest: the outermost commits.
    void Batch(const std::function<void()>& writes);
    // Writes the log into the file (nothing for a store in memory or inside a batch).
    void Flush();

    // The file asked for, even when the store had to fall back to memory.
    const std::filesystem::path& path() const { return _path; }
    bool IsInMemory() const { return _inMemory; }

private:
    enum class Query : int32_t { Get, Set, Has, Delete, DeleteAll };
    static constexpr size_t QueryCount = 5;
    // Why a store could not be opened: the file is bad (set it aside) or only out of reach for now.
    enum class Outcome : int32_t { Ready, Damaged, Unavailable };
    using Bind = std::function<int(sqlite3_stmt*)>;  // binds a statement's parameters; returns an SQLite code
    using Row = std::function<void(sqlite3_stmt*)>;  // reads the row a statement stepped to

    // opening
    Outcome Connect(const std::string& name, std::string& why);
    Outcome OpenConnection(const std::string& name, std::string& why);
    Outcome PrepareStore(std::string& why);
    Outcome Failure(int rc, std::string& why) const;
    void ConnectInMemory();
    void MoveToMemory(std::string_view why);
    void FinalizeStatements();
    void Disconnect();

    // statements
    int Run(Query query, const Bind& bind, const Row* row) const;
    void Read(Query query, std::string_view key, const Row& row) const;
    void Write(Query query, const Bind& bind);
    void ReportMended(std::string_view key, std::string_view stored, std::string_view read) const;

    std::filesystem::path _path;
    sqlite3* _db = nullptr;
    std::array<sqlite3_stmt*, QueryCount> _statements{};  // prepared once, reset after every use
    bool _inMemory = false;
    mutable bool _readFailureReported = false;
    bool _writeFailureReported = false;
    mutable std::vector<std::string> _mendedKeys;  // each warned about once
    int32_t _batchDepth = 0;
};

class PlayerPrefs {
public:
    static void Open(const std::filesystem::path& file);  // closes the current store first
    static void OpenInMemory();
    static void Close();
    // The current store; opens Paths::UserDataDir() / "prefs.sqlite" when none is open.
    static PreferenceStore& Store();

    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static bool HasKey(std::string_view key);

    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Batch(const std::function<void()>& writes);
    // Flushes the current store; opens none.
    static void Flush();
};

}  // namespace fw
