#include "platform/prefs/PlayerPrefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <system_error>
#include <utility>

#include "platform/files/Paths.h"
#include "platform/log/Log.h"

namespace fw {
namespace {

constexpr const char* MemoryName = ":memory:";

// Marks a file as this game's store, so that any other SQLite file at the path reads as foreign.
constexpr int32_t ApplicationId = 0x46575046;  // "FWPF"
constexpr int32_t SchemaVersion = 1;

// The value column declares no type on purpose: SQLite then keeps each value in the storage class it
// was written with (integer, real or text), and that storage class is the key's type.
std::string CreateSchema() {
    return fmt::format(
        "BEGIN;"
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value);"
        "PRAGMA application_id = {};"
        "PRAGMA user_version = {};"
        "COMMIT;",
        ApplicationId, SchemaVersion);
}

// Indexed by PreferenceStore::Query.
constexpr std::array<const char*, 5> QueryTexts = {
    "SELECT value FROM prefs WHERE key = ?1",
    "INSERT OR REPLACE INTO prefs(key, value) VALUES (?1, ?2)",
    "SELECT 1 FROM prefs WHERE key = ?1",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
};

// A process holding the file locked is another copy of the game; waiting longer would stall a frame.
constexpr int BusyTimeoutMilliseconds = 250;

// The files SQLite keeps beside a store: they belong to it, and a stale one must not meet a fresh store.
constexpr std::array<const char*, 3> CompanionSuffixes = {"-wal", "-shm", "-journal"};

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

bool Taken(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::symlink_status(file, error).type() != std::filesystem::file_type::not_found;
}

// SQLite reads a file shorter than a page as an empty database and would write a store over it, so a
// file that does not begin with SQLite's header is turned away before SQLite sees it. A file that cannot
// be read passes, for SQLite to say why.
bool BeginsLikeSQLite(const std::filesystem::path& file) {
    constexpr std::string_view Header("SQLite format 3\0", 16);
    std::ifstream in(file, std::ios::binary);
    if (!in) return true;
    std::string start(Header.size(), '\0');
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    start.resize(static_cast<size_t>(in.gcount()));
    return start.empty() || start == Header;
}

// Renames the file (and its companions) to the first free "<file>.damaged-<n>"; an older set-aside file
// is never overwritten, since it may hold the only copy of someone's progress.
std::filesystem::path SetAside(const std::filesystem::path& file, std::error_code& error) {
    std::filesystem::path aside;
    for (int32_t n = 1;; ++n) {
        aside = WithSuffix(file, fmt::format(".damaged-{}", n));
        bool free = !Taken(aside);
        for (const char* suffix : CompanionSuffixes) free = free && !Taken(WithSuffix(aside, suffix));
        if (free) break;
    }
    std::filesystem::rename(file, aside, error);
    if (error) return {};
    for (const char* suffix : CompanionSuffixes) {
        std::error_code ignored;  // a companion that cannot move only costs the fresh store its first open
        if (Taken(WithSuffix(file, suffix)))
            std::filesystem::rename(WithSuffix(file, suffix), WithSuffix(aside, suffix), ignored);
    }
    return aside;
}

// Runs one statement and gives the first column of its first row as text (empty when there is none).
int QueryText(sqlite3* db, const char* sql, std::string& text) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    text.clear();
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            if (bytes) text.assign(bytes, static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
        }
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc;
}

// The stored integer at its full width, saturated into an int32_t; `mended` says whether it had to be.
int32_t NarrowInt(sqlite3_int64 stored, bool& mended) {
    const auto narrowed = static_cast<int32_t>(std::clamp<sqlite3_int64>(
        stored, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    mended = narrowed != stored;
    return narrowed;
}

// The stored double saturated into a float; infinities and NaN pass as they are.
float NarrowFloat(double stored, bool& mended) {
    constexpr double Largest = std::numeric_limits<float>::max();
    const double narrowed = std::isfinite(stored) ? std::clamp(stored, -Largest, Largest) : stored;
    mended = narrowed != stored;
    return static_cast<float>(narrowed);
}

// A null data pointer would bind SQL NULL, which is not the empty text an empty string_view means.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// opening

PreferenceStore::PreferenceStore(std::filesystem::path file) : _path(std::move(file)) {
    if (_path == MemoryName) {
        ConnectInMemory();
        return;
    }
    const std::string name = _path.string();
    const bool existed = Taken(_path);
    // A folder, a device or a pipe at the path is never set aside: whatever it is, it is not a damaged
    // store, and a folder may hold anything. It is not opened either (a pipe would wait for a writer).
    std::error_code unseen;  // a path that cannot be looked at is left for SQLite to say why
    std::string why = std::filesystem::exists(_path, unseen) ? Paths::WhyNotAFile(_path) : "";
    Outcome outcome = Outcome::Unavailable;
    if (why.empty()) {
        why = "it is not an SQLite database";
        outcome = existed && !BeginsLikeSQLite(_path) ? Outcome::Damaged : Connect(name, why);
    }
    if (outcome == Outcome::Ready) return;

    if (outcome == Outcome::Damaged && existed) {
        std::error_code error;
        const std::filesystem::path aside = SetAside(_path, error);
        if (error) {
            why = fmt::format("{}, and it cannot be set aside: {}", why, error.message());
        } else {
            Log::Warning(
                "preferences: '{}' is not a usable store ({}); set it aside as '{}' and starting from defaults", name,
                why, aside.string());
            if (Connect(name, why) == Outcome::Ready) return;
        }
    }
    Log::Warning("preferences: cannot keep a store at '{}' ({}); preferences last only until the game quits", name,
                 why);
    ConnectInMemory();
}

PreferenceStore::~PreferenceStore() {
    Disconnect();
}

PreferenceStore::Outcome PreferenceStore::Connect(const std::string& name, std::string& why) {
    Outcome outcome = OpenConnection(name, why);
    if (outcome == Outcome::Ready) outcome = PrepareStore(why);
    if (outcome != Outcome::Ready) Disconnect();
    return outcome;
}

PreferenceStore::Outcome PreferenceStore::OpenConnection(const std::string& name, std::string& why) {
    const int rc = sqlite3_open_v2(name.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Failure(rc, why);
    sqlite3_busy_timeout(_db, BusyTimeoutMilliseconds);
    return Outcome::Ready;
}

// Checks the file before anything writes to it, so that a file set aside keeps its bytes as found.
PreferenceStore::Outcome PreferenceStore::PrepareStore(std::string& why) {
    std::string check, applicationId, version, tables;
    // 1. Is it an SQLite database, and an intact one? (Reading a file of other bytes fails here.)
    int rc = QueryText(_db, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK) return Failure(rc, why);
    if (check != "ok") {
        std::replace(check.begin(), check.end(), '\n', ' ');  // keeps the warning on one log line
        why = fmt::format("it fails the integrity check: {}", check);
        return Outcome::Damaged;
    }
    // 2. Is it ours? An empty database (a new file, or one cut off while being created) is made ours.
    if ((rc = QueryText(_db, "PRAGMA application_id", applicationId)) != SQLITE_OK ||
        (rc = QueryText(_db, "PRAGMA user_version", version)) != SQLITE_OK ||
        (rc = QueryText(_db, "SELECT count(*) FROM sqlite_master", tables)) != SQLITE_OK)
        return Failure(rc, why);
    if (tables == "0" && applicationId == "0") {
        if ((rc = sqlite3_exec(_db, CreateSchema().c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK)
            return Failure(rc, why);
    } else if (applicationId != std::to_string(ApplicationId)) {
        why = "it was not written by this game";
        return Outcome::Damaged;
    } else if (version != std::to_string(SchemaVersion)) {
        why = fmt::format("its layout is version {}, this game reads version {}", version, SchemaVersion);
        return Outcome::Damaged;
    }
    // 3. Durability: each write is committed to the write-ahead log and synced before Set returns.
    std::string mode;
    if ((rc = QueryText(_db, "PRAGMA journal_mode = WAL", mode)) != SQLITE_OK ||
        (rc = sqlite3_exec(_db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return Failure(rc, why);
    // 4. The statements, prepared once; a table of the wrong shape fails here.
    for (size_t i = 0; i < QueryCount; ++i) {
        rc = sqlite3_prepare_v3(_db, QueryTexts[i], -1, SQLITE_PREPARE_PERSISTENT, &_statements[i], nullptr);
        if (rc != SQLITE_OK) {
            why = sqlite3_errmsg(_db);
            return Outcome::Damaged;
        }
    }
    return Outcome::Ready;
}

// Only these say that the file itself is bad. Anything else (cannot open: no permission, busy, disk full,
// an I/O error) may pass, and setting a good store aside for it would throw the player's progress away.
PreferenceStore::Outcome PreferenceStore::Failure(int rc, std::string& why) const {
    why = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Outcome::Damaged : Outcome::Unavailable;
}

void PreferenceStore::ConnectInMemory() {
    _inMemory = true;
    std::string why;
    if (Connect(MemoryName, why) != Outcome::Ready)
        Log::Error("preferences: cannot even keep them in memory ({}); every read gives its default", why);
}

// Copies what the file holds into a memory store, so that reads stay consistent with the writes made
// after the file stopped taking them.
void PreferenceStore::MoveToMemory(std::string_view why) {
    Log::Warning("preferences: cannot write to '{}' ({}); from now on changes last only until the game quits",
                 _path.string(), why);
    FinalizeStatements();
    sqlite3* file = std::exchange(_db, nullptr);
    ConnectInMemory();

    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(file, "SELECT key, value FROM prefs", -1, &rows, nullptr) == SQLITE_OK) {
        while (sqlite3_step(rows) == SQLITE_ROW) {
            Run(
                Query::Set,
                [rows](sqlite3_stmt* set) {
                    const int rc = sqlite3_bind_value(set, 1, sqlite3_column_value(rows, 0));
                    return rc != SQLITE_OK ? rc : sqlite3_bind_value(set, 2, sqlite3_column_value(rows, 1));
                },
                nullptr);
        }
    }
    sqlite3_finalize(rows);
    sqlite3_close(file);
}

void PreferenceStore::FinalizeStatements() {
    for (sqlite3_stmt*& statement : _statements) sqlite3_finalize(std::exchange(statement, nullptr));
}

void PreferenceStore::Disconnect() {
    FinalizeStatements();
    sqlite3_close(std::exchange(_db, nullptr));
}

// ---------------------------------------------------------------------------------------------------------
// statements

int PreferenceStore::Run(Query query, const Bind& bind, const Row* row) const {
    sqlite3_stmt* statement = _statements[static_cast<size_t>(query)];
    if (!statement) return SQLITE_MISUSE;  // no store at all; ConnectInMemory said so
    int rc = bind(statement);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW && row) (*row)(statement);
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);  // bound text points into the caller's string
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void PreferenceStore::Read(Query query, std::string_view key, const Row& row) const {
    const int rc = Run(
        query, [key](sqlite3_stmt* statement) { return BindText(statement, 1, key); }, &row);
    if (rc == SQLITE_OK || _readFailureReported) return;
    _readFailureReported = true;
    Log::Warning("preferences: cannot read from '{}' ({}); reading defaults instead", _path.string(),
                 _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc));
}

void PreferenceStore::Write(Query query, const Bind& bind) {
    int rc = Run(query, bind, nullptr);
    if (rc == SQLITE_OK) return;
    if (!_inMemory) {
        MoveToMemory(_db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc));
        if ((rc = Run(query, bind, nullptr)) == SQLITE_OK) return;
    }
    if (_writeFailureReported) return;
    _writeFailureReported = true;
    Log::Warning("preferences: cannot write even in memory ({}); changes are dropped",
                 _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc));
}

// ---------------------------------------------------------------------------------------------------------
// reading

int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
    int32_t result = defaultValue;
    Read(Query::Get, key, [&](sqlite3_stmt* statement) {
        if (sqlite3_column_type(statement, 0) != SQLITE_INTEGER) return;
        const sqlite3_int64 stored = sqlite3_column_int64(statement, 0);
        bool mended = false;
        result = NarrowInt(stored, mended);
        if (mended) ReportMended(key, std::to_string(stored), std::to_string(result));
    });
    return result;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    float result = defaultValue;
    Read(Query::Get, key, [&](sqlite3_stmt* statement) {
        const int type = sqlite3_column_type(statement, 0);
        if (type == SQLITE_FLOAT) {
            const double stored = sqlite3_column_double(statement, 0);
            bool mended = false;
            result = NarrowFloat(stored, mended);
            if (mended) ReportMended(key, fmt::format("{}", stored), fmt::format("{}", result));
        }
        // SQLite stores a NaN as NULL, and nothing else we write is NULL.
        if (type == SQLITE_NULL) result = std::numeric_limits<float>::quiet_NaN();
    });
    return result;
}

void PreferenceStore::ReportMended(std::string_view key, std::string_view stored, std::string_view read) const {
    if (std::find(_mendedKeys.begin(), _mendedKeys.end(), key) != _mendedKeys.end()) return;
    _mendedKeys.emplace_back(key);
    Log::Warning("preferences: '{}' holds {}, more than the game keeps there; reading it as {}", key, stored,
                 read);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::string result(defaultValue);
    Read(Query::Get, key, [&result](sqlite3_stmt* statement) {
        if (sqlite3_column_type(statement, 0) != SQLITE_TEXT) return;
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        result.assign(bytes, static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
    });
    return result;
}

bool PreferenceStore::HasKey(std::string_view key) const {
    bool found = false;
    Read(Query::Has, key, [&found](sqlite3_stmt*) { found = true; });
    return found;
}

// ---------------------------------------------------------------------------------------------------------
// writing

void PreferenceStore::SetInt(std::string_view key, int32_t value) {
    Write(Query::Set, [key, value](sqlite3_stmt* statement) {
        const int rc = BindText(statement, 1, key);
        return rc != SQLITE_OK ? rc : sqlite3_bind_int(statement, 2, value);
    });
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    Write(Query::Set, [key, value](sqlite3_stmt* statement) {
        const int rc = BindText(statement, 1, key);
        return rc != SQLITE_OK ? rc : sqlite3_bind_double(statement, 2, static_cast<double>(value));
    });
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Write(Query::Set, [key, value](sqlite3_stmt* statement) {
        const int rc = BindText(statement, 1, key);
        return rc != SQLITE_OK ? rc : BindText(statement, 2, value);
    });
}

void PreferenceStore::DeleteKey(std::string_view key) {
    Write(Query::Delete, [key](sqlite3_stmt* statement) { return BindText(statement, 1, key); });
}

std::vector<PreferenceEntry> PreferenceStore::Entries() const {
    std::vector<PreferenceEntry> entries;
    if (!_db) return entries;
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(_db, "SELECT key, value FROM prefs ORDER BY key", -1, &rows, nullptr) == SQLITE_OK) {
        while (sqlite3_step(rows) == SQLITE_ROW) {
            bool mended = false;
            const auto* key = static_cast<const char*>(sqlite3_column_blob(rows, 0));
            PreferenceEntry entry{std::string(key ? key : "", size_t(sqlite3_column_bytes(rows, 0))), 0};
            switch (sqlite3_column_type(rows, 1)) {
            // Narrowed as the getters narrow, so a replay starts from the values the recording read.
            case SQLITE_INTEGER: entry.value = NarrowInt(sqlite3_column_int64(rows, 1), mended); break;
            case SQLITE_FLOAT: entry.value = NarrowFloat(sqlite3_column_double(rows, 1), mended); break;
            default: {
                const auto* text = static_cast<const char*>(sqlite3_column_blob(rows, 1));
                entry.value = std::string(text ? text : "", size_t(sqlite3_column_bytes(rows, 1)));
            }
            }
            entries.push_back(std::move(entry));
        }
    }
    sqlite3_finalize(rows);
    return entries;
}

void PreferenceStore::DeleteAll() {
    Write(Query::DeleteAll, [](sqlite3_stmt*) { return SQLITE_OK; });
}

// A store that cannot begin a transaction (none could be opened, or a batch is already open) takes the
// writes one by one. A write or the commit failing moves the store to memory with the batch's writes
// (the copy reads through the open transaction) while the file rolls back as it closes: reads stay
// consistent, and the file keeps its state from before the batch.
void PreferenceStore::Batch(const std::function<void()>& writes) {
    sqlite3* const db = _db;
    const bool began =
        db && _batchDepth == 0 && sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    ++_batchDepth;
    writes();
    --_batchDepth;
    if (!began || _db != db) return;
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return;
    const std::string why = sqlite3_errmsg(db);
    if (!_inMemory) {
        MoveToMemory(why);
        return;
    }
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (std::exchange(_writeFailureReported, true)) return;
    Log::Warning("preferences: cannot write even in memory ({}); changes are dropped", why);
}

// A busy or failing checkpoint loses nothing: the log keeps every write and the next open replays it.
void PreferenceStore::Flush() {
    if (!_db || _inMemory || _batchDepth > 0) return;
    sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

// ---------------------------------------------------------------------------------------------------------
// PlayerPrefs

namespace {

std::unique_ptr<PreferenceStore>& CurrentStore() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

}  // namespace

// The old store closes before the new one opens: reopening the same file then sees everything written.
void PlayerPrefs::Open(const std::filesystem::path& file) {
    CurrentStore().reset();
    CurrentStore() = std::make_unique<PreferenceStore>(file);
}

void PlayerPrefs::OpenInMemory() {
    Open(MemoryName);
}

void PlayerPrefs::Close() {
    CurrentStore().reset();
}

PreferenceStore& PlayerPrefs::Store() {
    if (!CurrentStore()) Open(Paths::UserDataDir() / "prefs.sqlite");
    return *CurrentStore();
}

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) {
    return Store().GetInt(key, defaultValue);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}

void PlayerPrefs::SetInt(std::string_view key, int32_t value) {
    Store().SetInt(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
}
void PlayerPrefs::Batch(const std::function<void()>& writes) {
    Store().Batch(writes);
}
void PlayerPrefs::Flush() {
    if (CurrentStore()) CurrentStore()->Flush();
}

}  // namespace fw
