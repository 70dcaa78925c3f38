#include "engine/store/KeyValueStore.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

namespace engine {

namespace {

// Bumped when the layout of kv changes; a file with another number is not ours to read.
constexpr int schemaVersion = 1;

// How long a call waits for another connection (a second game instance, a backup tool) to let go.
constexpr int busyTimeoutMs = 2000;

// The value column has no type, so each value keeps the SQLite type it was written with.
std::string CreateSchemaSql() {
    return "BEGIN;"
           "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID;"
           "PRAGMA user_version = " + std::to_string(schemaVersion) + ";"
           "COMMIT;";
}

// Resets a statement when a call is done with it, whichever way the call returns, so bound
// buffers are released and the statement is ready for the next call.
struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

bool IsDamage(int resultCode) {
    const int primary = resultCode & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A default string_view has no data pointer, which SQLite would bind as NULL, not as "".
const char* TextData(std::string_view text) {
    return text.data() != nullptr ? text.data() : "";
}

bool BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, TextData(text), text.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
}

std::string NumberJson(double value) {
    std::array<char, 32> digits;
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    return std::string(digits.data(), result.ptr);
}

std::string StringJson(std::string_view value) {
    return nlohmann::json(std::string(value)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    std::array<char, 32> text{};
    const size_t length = std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &parts);
    return std::string(text.data(), length);
}

bool CreateParentFolder(const std::string& path, std::string* reason) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (parent.empty()) {
        return true;
    }
    std::error_code error;
    std::filesystem::create_directories(parent, error);
    if (error) {
        *reason = "cannot create folder '" + parent.string() + "': " + error.message();
        return false;
    }
    return true;
}

// Runs a statement that returns no rows of interest.
int Execute(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

// Runs a single-row pragma and returns its first column as text.
int PragmaText(sqlite3* db, const char* sql, std::string* text) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const unsigned char* value = sqlite3_column_text(statement, 0);
            *text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            text->clear();
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return rc;
}

// Empty text when the file holds no tables yet; "ok" when it holds our layout; otherwise why not.
int DescribeLayout(sqlite3* db, std::string* layout) {
    std::string tableCount;
    int rc = PragmaText(db, "SELECT count(*) FROM sqlite_master", &tableCount);
    if (rc != SQLITE_OK || tableCount == "0") {
        layout->clear();
        return rc;
    }
    std::string version;
    std::string columns;
    rc = PragmaText(db, "PRAGMA user_version", &version);
    if (rc == SQLITE_OK) {
        rc = PragmaText(db, "SELECT group_concat(name || ':' || pk, ',') FROM pragma_table_info('kv')", &columns);
    }
    if (rc != SQLITE_OK) {
        return rc;
    }
    if (version != std::to_string(schemaVersion) || columns != "key:1,kind:0,value:0") {
        *layout = "unknown layout (version " + version + ", kv columns '" + columns + "')";
    } else {
        *layout = "ok";
    }
    return SQLITE_OK;
}

// Checks the file without writing to it, so a file moved aside keeps exactly the player's bytes.
// Returns a SQLite result code; sets *damage when the file reads but is no sound store of ours,
// and *empty when it holds no tables yet.
int CheckFile(sqlite3* db, std::string* damage, bool* empty) {
    std::string text;
    int rc = PragmaText(db, "PRAGMA quick_check", &text);
    if (rc == SQLITE_OK && text != "ok") {
        *damage = "quick check: " + text;
        return SQLITE_OK;
    }
    if (rc == SQLITE_OK) {
        rc = DescribeLayout(db, &text);
    }
    if (rc == SQLITE_OK && !text.empty() && text != "ok") {
        *damage = text;
    }
    *empty = rc == SQLITE_OK && text.empty();
    return rc;
}

// Sets the durability settings and gives an empty file its table; `mode` is the journal mode
// the file got.
int Configure(sqlite3* db, bool empty, std::string* mode) {
    int rc = PragmaText(db, "PRAGMA journal_mode = WAL", mode);
    if (rc == SQLITE_OK) {
        rc = Execute(db, "PRAGMA synchronous = FULL");
    }
    if (rc == SQLITE_OK && empty) {
        rc = Execute(db, CreateSchemaSql());
    }
    return rc;
}

}  // namespace

// Stored in the kind column, so a value read as the wrong kind is detected rather than coerced.
enum class KeyValueStore::Kind : int { Int = 1, Float = 2, String = 3 };

struct KeyValueStore::Statements {
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    sqlite3_stmt* keys = nullptr;

    ~Statements() {
        for (sqlite3_stmt* statement : {get, set, remove, removeAll, keys}) {
            sqlite3_finalize(statement);
        }
    }
};

KeyValueStore::KeyValueStore() = default;

KeyValueStore::~KeyValueStore() {
    Release();
}

KeyValueStore::KeyValueStore(KeyValueStore&& other) noexcept
    : _db(std::exchange(other._db, nullptr)),
      _statements(std::move(other._statements)),
      _path(std::move(other._path)),
      _persistent(std::exchange(other._persistent, false)),
      _observer(std::move(other._observer)),
      _reporter(std::move(other._reporter)) {}

KeyValueStore& KeyValueStore::operator=(KeyValueStore&& other) noexcept {
    if (this != &other) {
        Release();
        _db = std::exchange(other._db, nullptr);
        _statements = std::move(other._statements);
        _path = std::move(other._path);
        _persistent = std::exchange(other._persistent, false);
        _observer = std::move(other._observer);
        _reporter = std::move(other._reporter);
    }
    return *this;
}

std::string KeyValueStore::DefaultPath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/') {
        return std::string(dataHome) + "/quiver/store.db";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return std::string(home) + "/.local/share/quiver/store.db";
    }
    return "quiver-store.db";
}

bool KeyValueStore::Open(const std::string& path) {
    Close();
    _path = path;
    std::string reason;
    OpenResult result = CreateParentFolder(path, &reason) ? OpenFile(path, &reason) : OpenResult::Unusable;
    if (result == OpenResult::Damaged) {
        std::string asidePath;
        if (MoveAside(path, &asidePath)) {
            Warn(fmt::format("store '{}' was damaged ({}); moved it to '{}' and started a fresh store", path,
                             reason, asidePath));
            result = OpenFile(path, &reason);
        } else {
            reason += "; moving it aside failed too";
        }
    }
    if (result == OpenResult::Ok) {
        _persistent = true;
        return true;
    }
    Fail(fmt::format("store '{}' cannot be used ({}); progress is kept in memory and lost at exit", path, reason));
    OpenInMemory();
    return false;
}

void KeyValueStore::Close() {
    Release();
}

KeyValueStore::OpenResult KeyValueStore::OpenFile(const std::string& path, std::string* reason) {
    int rc = sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string damage;
    bool empty = false;
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(_db, 1);
        sqlite3_busy_timeout(_db, busyTimeoutMs);
        // Closing would otherwise fold the write-ahead log into a damaged file before it is
        // moved aside; the player's bytes stay as they were until the file checks out.
        sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        rc = CheckFile(_db, &damage, &empty);
    }
    if (rc == SQLITE_OK && damage.empty()) {
        sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    }
    if (rc == SQLITE_OK && damage.empty() && sqlite3_db_readonly(_db, "main") == 1) {
        *reason = "the file is read-only";
        Release();
        return OpenResult::Unusable;
    }
    if (rc == SQLITE_OK && damage.empty()) {
        std::string mode;
        rc = Configure(_db, empty, &mode);
        if (rc == SQLITE_OK && mode != "wal") {
            // Some file systems cannot share memory between processes; FULL sync still makes each
            // write durable, only slower.
            Warn(fmt::format("store '{}' runs without a write-ahead log (journal mode '{}')", path, mode));
        }
    }
    if (rc != SQLITE_OK || !damage.empty()) {
        const bool damaged = !damage.empty() || IsDamage(rc);
        *reason = !damage.empty() ? damage : (_db != nullptr ? sqlite3_errmsg(_db) : sqlite3_errstr(rc));
        Release();
        return damaged ? OpenResult::Damaged : OpenResult::Unusable;
    }
    return Prepare(reason) ? OpenResult::Ok : OpenResult::Unusable;
}

bool KeyValueStore::OpenInMemory() {
    std::string reason;
    int rc = sqlite3_open_v2(":memory:", &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        rc = Execute(_db, CreateSchemaSql());
    }
    if (rc == SQLITE_OK && Prepare(&reason)) {
        return true;
    }
    if (reason.empty()) {
        reason = _db != nullptr ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
    }
    // Nothing is left to fall back on; every call now does nothing and returns its default.
    Fail(fmt::format("store: even an in-memory store cannot be made ({}); progress is not kept", reason));
    Release();
    return false;
}

bool KeyValueStore::Prepare(std::string* reason) {
    auto statements = std::make_unique<Statements>();
    const std::pair<sqlite3_stmt**, const char*> sources[] = {
        {&statements->get, "SELECT kind, value FROM kv WHERE key = ?1"},
        {&statements->set, "INSERT OR REPLACE INTO kv(key, kind, value) VALUES(?1, ?2, ?3)"},
        {&statements->remove, "DELETE FROM kv WHERE key = ?1"},
        {&statements->removeAll, "DELETE FROM kv"},
        {&statements->keys, "SELECT key FROM kv ORDER BY key"},
    };
    for (const auto& [statement, sql] : sources) {
        const int rc = sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
        if (rc != SQLITE_OK) {
            *reason = std::string("preparing '") + sql + "': " + sqlite3_errmsg(_db);
            statements.reset();  // statements go before the connection they belong to
            Release();
            return false;
        }
    }
    _statements = std::move(statements);
    return true;
}

bool KeyValueStore::MoveAside(const std::string& path, std::string* asidePath) {
    const std::string base = path + ".corrupt-" + UtcStamp();
    std::error_code error;
    *asidePath = base;
    for (int attempt = 2; std::filesystem::exists(*asidePath, error); ++attempt) {
        *asidePath = base + "-" + std::to_string(attempt);
    }
    std::filesystem::rename(path, *asidePath, error);
    if (error) {
        Fail(fmt::format("store: cannot move '{}' to '{}': {}", path, *asidePath, error.message()));
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string companion = path + suffix;
        if (!std::filesystem::exists(companion, error)) {
            continue;
        }
        std::filesystem::rename(companion, *asidePath + suffix, error);
        // A write-ahead log left behind would be replayed into the fresh store.
        if (error && !std::filesystem::remove(companion, error)) {
            Fail(fmt::format("store: cannot move or remove '{}': {}", companion, error.message()));
            return false;
        }
    }
    return true;
}

void KeyValueStore::Release() {
    _statements.reset();
    if (_db != nullptr) {
        if (sqlite3_close(_db) != SQLITE_OK) {
            Fail(fmt::format("store '{}': closing failed: {}", _path, sqlite3_errmsg(_db)));
            sqlite3_close_v2(_db);
        }
        _db = nullptr;
    }
    _persistent = false;
}

int64_t KeyValueStore::GetInt(std::string_view key, int64_t defaultValue) {
    std::optional<int64_t> value;
    Find(key, [&value](Kind kind, sqlite3_stmt* row) {
        if (kind == Kind::Int && sqlite3_column_type(row, 1) == SQLITE_INTEGER) {
            value = sqlite3_column_int64(row, 1);
        }
    });
    return value.value_or(defaultValue);
}

double KeyValueStore::GetFloat(std::string_view key, double defaultValue) {
    std::optional<double> value;
    Find(key, [&value](Kind kind, sqlite3_stmt* row) {
        const int type = sqlite3_column_type(row, 1);
        if ((kind == Kind::Float && type == SQLITE_FLOAT) || (kind == Kind::Int && type == SQLITE_INTEGER)) {
            value = sqlite3_column_double(row, 1);
        }
    });
    return value.value_or(defaultValue);
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) {
    std::optional<std::string> value;
    Find(key, [&value](Kind kind, sqlite3_stmt* row) {
        if (kind == Kind::String && sqlite3_column_type(row, 1) == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
            value.emplace(text != nullptr ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, 1)));
        }
    });
    return value.has_value() ? std::move(*value) : std::string(defaultValue);
}

void KeyValueStore::SetInt(std::string_view key, int64_t value) {
    if (_statements == nullptr) {
        return;
    }
    sqlite3_stmt* statement = _statements->set;
    ResetOnExit reset{statement};
    const bool bound = BindText(statement, 1, key) && sqlite3_bind_int(statement, 2, static_cast<int>(Kind::Int)) == SQLITE_OK &&
                       sqlite3_bind_int64(statement, 3, value) == SQLITE_OK;
    if (Step(statement, bound, "writing", key)) {
        Notify(key, [value] { return std::to_string(value); });
    }
}

void KeyValueStore::SetFloat(std::string_view key, double value) {
    if (_statements == nullptr) {
        return;
    }
    if (!std::isfinite(value)) {
        // SQLite would store NaN as NULL, and the trace and JSON have no infinities.
        Warn(fmt::format("store: refused to save {} under '{}': not a finite number", value, key));
        return;
    }
    sqlite3_stmt* statement = _statements->set;
    ResetOnExit reset{statement};
    const bool bound = BindText(statement, 1, key) && sqlite3_bind_int(statement, 2, static_cast<int>(Kind::Float)) == SQLITE_OK &&
                       sqlite3_bind_double(statement, 3, value) == SQLITE_OK;
    if (Step(statement, bound, "writing", key)) {
        Notify(key, [value] { return NumberJson(value); });
    }
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    if (_statements == nullptr) {
        return;
    }
    sqlite3_stmt* statement = _statements->set;
    ResetOnExit reset{statement};
    const bool bound = BindText(statement, 1, key) &&
                       sqlite3_bind_int(statement, 2, static_cast<int>(Kind::String)) == SQLITE_OK &&
                       BindText(statement, 3, value);
    if (Step(statement, bound, "writing", key)) {
        Notify(key, [value] { return StringJson(value); });
    }
}

bool KeyValueStore::HasKey(std::string_view key) {
    bool found = false;
    Find(key, [&found](Kind, sqlite3_stmt*) { found = true; });
    return found;
}

void KeyValueStore::DeleteKey(std::string_view key) {
    if (_statements == nullptr) {
        return;
    }
    sqlite3_stmt* statement = _statements->remove;
    ResetOnExit reset{statement};
    if (Step(statement, BindText(statement, 1, key), "deleting", key) && sqlite3_changes(_db) > 0) {
        Notify(key, [] { return std::string("null"); });
    }
}

void KeyValueStore::DeleteAll() {
    if (_statements == nullptr) {
        return;
    }
    // The observer hears of each removed key, so the keys are read before they are gone.
    std::vector<std::string> keys;
    if (_observer) {
        sqlite3_stmt* listing = _statements->keys;
        ResetOnExit reset{listing};
        while (sqlite3_step(listing) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(listing, 0));
            keys.emplace_back(text != nullptr ? text : "", static_cast<size_t>(sqlite3_column_bytes(listing, 0)));
        }
    }
    sqlite3_stmt* statement = _statements->removeAll;
    ResetOnExit reset{statement};
    if (!Step(statement, true, "deleting", "(every key)")) {
        return;
    }
    for (const std::string& key : keys) {
        Notify(key, [] { return std::string("null"); });
    }
}

void KeyValueStore::Flush() {
    if (_db == nullptr || !_persistent) {
        return;
    }
    const int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Warn(fmt::format("store '{}': folding in the write-ahead log failed: {}", _path, sqlite3_errmsg(_db)));
    }
}

void KeyValueStore::SetWriteObserver(WriteObserver observer) {
    _observer = std::move(observer);
}

void KeyValueStore::SetReporter(Reporter reporter) {
    _reporter = std::move(reporter);
}

void KeyValueStore::Report(Problem problem, std::string_view text) const {
    if (_reporter) {
        _reporter(problem, text);
    } else {
        fmt::print(stderr, "store {}: {}\n", problem == Problem::Warning ? "warning" : "error", text);
    }
}

void KeyValueStore::Find(std::string_view key, const std::function<void(Kind, sqlite3_stmt*)>& onRow) {
    if (_statements == nullptr) {
        return;
    }
    sqlite3_stmt* statement = _statements->get;
    ResetOnExit reset{statement};
    if (!BindText(statement, 1, key)) {
        Fail(fmt::format("store '{}': reading '{}' failed: {}", _path, key, sqlite3_errmsg(_db)));
        return;
    }
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        onRow(static_cast<Kind>(sqlite3_column_int(statement, 0)), statement);
    } else if (rc != SQLITE_DONE) {
        Fail(fmt::format("store '{}': reading '{}' failed: {}", _path, key, sqlite3_errmsg(_db)));
    }
}

bool KeyValueStore::Step(sqlite3_stmt* statement, bool bound, std::string_view action, std::string_view key) {
    if (bound && sqlite3_step(statement) == SQLITE_DONE) {
        return true;
    }
    Fail(fmt::format("store '{}': {} '{}' failed: {}", _path, action, key, sqlite3_errmsg(_db)));
    return false;
}

void KeyValueStore::Notify(std::string_view key, const std::function<std::string()>& valueAsJson) {
    // The JSON text is only made when someone listens.
    if (_observer) {
        _observer(key, valueAsJson());
    }
}

}  // namespace engine
