/*
 * Keeps typed values under text keys in an SQLite table, and goes on working when the file is
 * locked, read-only or damaged. Writes are staged in _pending and reads look there before the
 * table, so a value that could not be saved yet is still seen. Commit writes everything staged in
 * one SQL transaction and then tells the observer; on failure the list stays for
 * RetryPendingWrites, Flush or Close to try again. Open falls back from the file to an in-memory
 * copy of it, then to an empty in-memory store. Statements are finalized before their connection
 * closes.
 */
#include "engine/store/KeyValueStore.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "engine/store/StoreFile.h"

namespace engine {

namespace {

// How long opening waits for another connection (a second game instance, a backup tool) to let go.
constexpr int openWaitMs = 2000;
// A write waits only briefly: the game must not stall, and a refused write is kept and tried again.
constexpr int writeWaitMs = 100;
// Closing is the last chance to save what still waits, and nothing else waits on it.
constexpr int closeWaitMs = 1000;

// Resets a statement when a call is done with it, whichever way the call returns, so bound
// buffers are released and the statement is ready for the next call.
struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

// A default string_view has no data pointer, which SQLite would bind as NULL, not as "".
const char* TextData(std::string_view text) {
    return text.data() != nullptr ? text.data() : "";
}

// SQLITE_STATIC means SQLite keeps the pointer and makes no copy, so the text must stay alive
// until the bindings are cleared. Callers pair this with a ResetOnExit in the same scope.
bool BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, TextData(text), text.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
}

std::string NumberJson(double value) {
    std::array<char, 32> digits;
    // Writes the shortest digits that read back as the same double, so 0.1 gives "0.1" and 1.0
    // gives "1". That form fits in 32 characters for any double, so the error code is not looked
    // at.
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    return std::string(digits.data(), result.ptr);
}

std::string StringJson(std::string_view value) {
    // Bytes that are not valid UTF-8 become the replacement character; the library's default is to
    // throw.
    return nlohmann::json(std::string(value)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

// Stored in the kind column, so a value read as the wrong kind is detected rather than coerced.
enum class KeyValueStore::Kind : int { Int = 1, Float = 2, String = 3 };

// Owns the prepared statements of one connection. They start as null and finalizing null does
// nothing, so a set that was only partly prepared can be destroyed too.
struct KeyValueStore::Statements {
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    sqlite3_stmt* keys = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;

    ~Statements() {
        for (sqlite3_stmt* statement : {get, set, remove, removeAll, keys, begin, commit, rollback}) {
            sqlite3_finalize(statement);
        }
    }
};

namespace {

// The index is the position in the value variant: 0 for int64_t, 1 for double, 2 for std::string.
// The names must keep that order.
const char* KindName(size_t valueIndex) {
    constexpr std::array<const char*, 3> names = {"int", "float", "string"};
    return names[valueIndex];
}

// No value stands for a deleted key and becomes the JSON null.
std::string ValueJson(const std::optional<std::variant<int64_t, double, std::string>>& value) {
    if (!value.has_value()) {
        return "null";
    }
    if (const auto* number = std::get_if<int64_t>(&*value)) {
        return std::to_string(*number);
    }
    if (const auto* number = std::get_if<double>(&*value)) {
        return NumberJson(*number);
    }
    return StringJson(std::get<std::string>(*value));
}

}  // namespace

// While the depth is above zero, writes only collect in _pending. Transactions may nest: with two
// open, closing the inner one takes the depth from 2 to 1 and saves nothing, and closing the outer
// one commits the writes of both together.
KeyValueStore::Transaction::Transaction(KeyValueStore& store) : _store(store) {
    ++_store._transactionDepth;
}

KeyValueStore::Transaction::~Transaction() {
    assert(_store._transactionDepth > 0 && "a store transaction outlived its store's session");
    if (--_store._transactionDepth == 0) {
        _store.CommitNow();
    }
}

KeyValueStore::KeyValueStore() = default;

KeyValueStore::~KeyValueStore() {
    Close();
}

KeyValueStore::KeyValueStore(KeyValueStore&& other) noexcept {
    MoveFrom(other);
}

KeyValueStore& KeyValueStore::operator=(KeyValueStore&& other) noexcept {
    if (this != &other) {
        Close();
        MoveFrom(other);
    }
    return *this;
}

// Takes over the other store's connection and waiting writes and leaves it closed. The members
// here are overwritten without being released, so this store must be new or already closed. An
// open Transaction holds a reference to the old object, which is why a move is refused then.
void KeyValueStore::MoveFrom(KeyValueStore& other) {
    assert(other._transactionDepth == 0 && "a store cannot move while a transaction is open");
    _db = std::exchange(other._db, nullptr);
    _statements = std::move(other._statements);
    _path = std::move(other._path);
    _mode = std::exchange(other._mode, Mode::Closed);
    _observer = std::move(other._observer);
    _reporter = std::move(other._reporter);
    _pending = std::move(other._pending);
    // A moved-from container may still hold elements, so it is emptied explicitly; otherwise the
    // closed store would appear to have writes waiting.
    other._pending.clear();
    _pendingDeleteAll = std::exchange(other._pendingDeleteAll, false);
    _stalled = std::exchange(other._stalled, false);
    _stallReason = std::move(other._stallReason);
    _framesSinceRetry = std::exchange(other._framesSinceRetry, 0);
    _warnedKeys = std::move(other._warnedKeys);
    other._warnedKeys.clear();
}

std::string KeyValueStore::DefaultPath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // Only an absolute path is accepted; a relative or empty value falls through to HOME.
    if (dataHome != nullptr && dataHome[0] == '/') {
        return std::string(dataHome) + "/quiver/store.db";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return std::string(home) + "/.local/share/quiver/store.db";
    }
    // With neither variable usable, the file goes in the working directory.
    return "quiver-store.db";
}

// Returns true when saved progress can be read, even if only from a copy that cannot be written
// back. False means the store starts empty in memory, or stays closed if that fails too; calls
// remain valid either way.
bool KeyValueStore::Open(const std::string& path) {
    Close();
    _path = path;
    std::string reason;
    OpenResult result = storefile::CreateParentFolder(path, &reason) ? OpenFile(path, &reason) : OpenResult::Unusable;
    if (result == OpenResult::Damaged) {
        std::string asidePath;
        std::string error;
        if (storefile::MoveAside(path, &asidePath, &error)) {
            Warn(fmt::format("store '{}' was damaged ({}); moved it to '{}' and started a fresh store", path, reason,
                         asidePath));
            // Tried once more only. If the fresh file fails as well, the code below decides with
            // the new result and reason.
            result = OpenFile(path, &reason);
        } else {
            Fail(fmt::format("store: {}", error));
            reason += "; moving it aside failed too";
        }
    }
    if (result == OpenResult::Ok) {
        _mode = Mode::File;
        return true;
    }
    // Progress that reads is played on from, whatever stops it being written; a damaged file is
    // left alone rather than read in part.
    std::error_code error;
    // Passing an error code keeps the file check from throwing, for example when the folder cannot
    // be entered.
    if (result == OpenResult::Unusable && std::filesystem::is_regular_file(path, error) && OpenReadOnlyCopy(path, &reason)) {
        _mode = Mode::ReadOnlyCopy;
        return true;
    }
    Fail(fmt::format("store '{}' cannot be used ({}); progress is kept in memory and lost at exit", path, reason));
    if (OpenInMemory(nullptr)) {
        _mode = Mode::Memory;
    }
    return false;
}

// Makes one last attempt to save, then lets go of the connection. It may be called on a store that
// was never opened, as both steps accept that state.
void KeyValueStore::Close() {
    assert(_transactionDepth == 0 && "a store cannot close while a transaction is open");
    if (HasPendingWrites() && !Commit(closeWaitMs)) {
        // A waiting DeleteAll is a flag and not a list entry, so it adds one to the count.
        Fail(fmt::format("store '{}': {} waiting writes could not be saved before closing ({}); they are lost", _path,
                   _pending.size() + (_pendingDeleteAll ? 1 : 0), _stallReason));
    }
    Release();
}

// Leaves a ready connection in _db only when it returns Ok; the other results release it. Damaged
// lets Open move the file aside, while Unusable covers causes such as a lock or missing rights,
// where the file may be fine and stays in place.
KeyValueStore::OpenResult KeyValueStore::OpenFile(const std::string& path, std::string* reason) {
    int rc = sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string damage;
    bool empty = false;
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(_db, 1);
        sqlite3_busy_timeout(_db, openWaitMs);
        // Closing would otherwise fold the write-ahead log into a damaged file before it is
        // moved aside; the player's bytes stay as they were until the file checks out.
        sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        rc = storefile::CheckFile(_db, &damage, &empty);
    }
    if (rc == SQLITE_OK && damage.empty()) {
        // The file checked out, so closing may fold the log in again.
        sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    }
    // SQLite opens a write-protected file read-only without an error even when asked for write
    // access, so this has to be checked separately.
    if (rc == SQLITE_OK && damage.empty() && sqlite3_db_readonly(_db, "main") == 1) {
        *reason = "the file is read-only";
        Release();
        return OpenResult::Unusable;
    }
    if (rc == SQLITE_OK && damage.empty()) {
        std::string mode;
        rc = storefile::Configure(_db, empty, &mode);
        if (rc == SQLITE_OK && mode != "wal") {
            // Some file systems cannot share memory between processes; FULL sync still makes each
            // write durable, only slower.
            Warn(fmt::format("store '{}' runs without a write-ahead log (journal mode '{}')", path, mode));
        }
    }
    if (rc != SQLITE_OK || !damage.empty()) {
        const bool damaged = !damage.empty() || storefile::IsDamage(rc);
        *reason = !damage.empty() ? damage : storefile::ErrorText(_db, rc);
        // The reason is built before this call, as the error text comes from the connection that
        // is released here.
        Release();
        return damaged ? OpenResult::Damaged : OpenResult::Unusable;
    }
    // Opening is done, so the long wait gives way to the short one used during play.
    sqlite3_busy_timeout(_db, writeWaitMs);
    return Prepare(reason) ? OpenResult::Ok : OpenResult::Unusable;
}

bool KeyValueStore::OpenReadOnlyCopy(const std::string& path, std::string* reason) {
    // A write-ahead-log file needs its -shm file, which a read-only folder may lack and not let
    // SQLite create; "immutable" reads the main file without it.
    sqlite3* file = nullptr;
    std::string damage;
    int rc = SQLITE_CANTOPEN;
    bool immutable = false;
    // The plain read-only mode comes first because it also sees the writes still in the log. The
    // immutable mode ignores the log and is used only if the first attempt fails.
    for (const char* options : {"mode=ro", "mode=ro&immutable=1"}) {
        const std::string uri = storefile::FileUri(path, options);
        rc = sqlite3_open_v2(uri.c_str(), &file, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        bool empty = false;
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(file, 1);
            sqlite3_busy_timeout(file, openWaitMs);
            rc = storefile::CheckFile(file, &damage, &empty);
        }
        // Damage reported with SQLITE_OK ends the loop too, since the second mode would read the
        // same main file.
        if (rc == SQLITE_OK) {
            break;
        }
        // SQLite can hand back a connection even when opening fails, so it is closed before the
        // next attempt.
        sqlite3_close_v2(file);
        file = nullptr;
        immutable = true;
    }
    if (rc != SQLITE_OK || !damage.empty()) {
        // A damaged file that cannot be moved aside is kept as it is, never read in part.
        Warn(fmt::format("store '{}' cannot be read either: {}", path, !damage.empty() ? damage : sqlite3_errstr(rc)));
        sqlite3_close_v2(file);
        return false;
    }
    // The copy is complete when this returns, so the file can be closed at once whether or not it
    // worked.
    const bool copied = OpenInMemory(file);
    sqlite3_close_v2(file);
    if (!copied) {
        return false;
    }
    const std::string why = storefile::WhyNotWritable(path);
    // True only when the first mode failed and the log has content, so the warning mentions lost
    // writes just when there may be some.
    const bool logUnread = immutable && storefile::FileHasBytes(path + "-wal");
    Warn(fmt::format("store '{}' cannot be written ({}); playing on from the saved progress, but progress made in this "
                 "run cannot be saved{}",
                 path, why.empty() ? *reason : why,
                 logUnread ? " (and the latest writes, still in its -wal file, cannot be read)" : ""));
    return true;
}

// Makes an empty store when `source` is null, otherwise a full copy of it. On success the
// connection and statements are ready, but the caller still sets _mode.
bool KeyValueStore::OpenInMemory(sqlite3* source) {
    std::string reason;
    int rc = sqlite3_open_v2(":memory:", &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK && source != nullptr) {
        // The whole file in one step, so the copy is one consistent moment of it.
        sqlite3_backup* backup = sqlite3_backup_init(_db, "main", source, "main");
        // A page count of -1 copies all that remains; success is reported as SQLITE_DONE, not
        // SQLITE_OK.
        rc = backup != nullptr ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(_db);
        const int finished = sqlite3_backup_finish(backup);
        // After a complete copy the result of finishing decides. A failed start or step keeps its
        // own code, which would otherwise be lost.
        rc = rc == SQLITE_DONE ? finished : rc;
    }
    std::string layout;
    if (rc == SQLITE_OK) {
        rc = storefile::DescribeLayout(_db, &layout);
    }
    // An empty layout means there are no tables yet, either in a new store or in a copy of an
    // empty file.
    if (rc == SQLITE_OK && layout.empty()) {
        rc = storefile::Execute(_db, storefile::CreateSchemaSql());
    }
    if (rc == SQLITE_OK && Prepare(&reason)) {
        return true;
    }
    // Prepare fills the reason itself and releases the connection, so an empty reason means an
    // earlier step failed.
    if (reason.empty()) {
        reason = _db != nullptr ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
    }
    // Nothing is left to fall back on; every call now does nothing and returns its default.
    Fail(fmt::format("store: even an in-memory store cannot be made ({}); progress is not kept", reason));
    Release();
    return false;
}

// Compiles every statement once for the life of the connection. They are gathered in a local
// object and become a member only when all succeed, so a non-null _statements tells the other
// methods that the store can be used.
bool KeyValueStore::Prepare(std::string* reason) {
    auto statements = std::make_unique<Statements>();
    const std::pair<sqlite3_stmt**, const char*> sources[] = {
        {&statements->get, "SELECT kind, value FROM kv WHERE key = ?1"},
        {&statements->set, "INSERT OR REPLACE INTO kv(key, kind, value) VALUES(?1, ?2, ?3)"},
        {&statements->remove, "DELETE FROM kv WHERE key = ?1"},
        {&statements->removeAll, "DELETE FROM kv"},
        {&statements->keys, "SELECT key FROM kv ORDER BY key"},
        // Immediate: the write lock is taken up front, so a locked file is found before any work.
        {&statements->begin, "BEGIN IMMEDIATE"},
        {&statements->commit, "COMMIT"},
        {&statements->rollback, "ROLLBACK"},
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

// Returns to the closed state and drops waiting writes, so anything worth saving must be committed
// first. The path, observer and reporter stay, which lets callbacks set before Open survive the
// Close inside it.
void KeyValueStore::Release() {
    _statements.reset();
    if (_db != nullptr) {
        // sqlite3_close refuses while a statement is still open, which is why _statements goes
        // first. The v2 call after a refusal lets SQLite finish closing once the last statement is
        // gone.
        if (sqlite3_close(_db) != SQLITE_OK) {
            Fail(fmt::format("store '{}': closing failed: {}", _path, sqlite3_errmsg(_db)));
            sqlite3_close_v2(_db);
        }
        _db = nullptr;
    }
    _mode = Mode::Closed;
    _pending.clear();
    _pendingDeleteAll = false;
    _stalled = false;
    _framesSinceRetry = 0;
    _warnedKeys.clear();
}

// Strict about the kind: a number saved with SetFloat, even 2.0, is not converted and reads as
// absent with a warning.
std::optional<int64_t> KeyValueStore::FindInt(std::string_view key) {
    Value value;
    const Presence presence = Read(key, &value);
    if (presence == Presence::Present && std::holds_alternative<int64_t>(value)) {
        return std::get<int64_t>(value);
    }
    if (presence != Presence::Absent) {
        WarnOtherKind(key, presence == Presence::Present ? KindName(value.index()) : "value of an unknown kind", "int");
    }
    return std::nullopt;
}

std::optional<double> KeyValueStore::FindFloat(std::string_view key) {
    Value value;
    const Presence presence = Read(key, &value);
    if (presence == Presence::Present && !std::holds_alternative<std::string>(value)) {
        const auto* number = std::get_if<double>(&value);
        // A stored int is widened, so 3 reads as 3.0 without a warning. Ints beyond 2^53 may be
        // rounded.
        return number != nullptr ? *number : static_cast<double>(std::get<int64_t>(value));
    }
    if (presence != Presence::Absent) {
        WarnOtherKind(key, presence == Presence::Present ? KindName(value.index()) : "value of an unknown kind", "float");
    }
    return std::nullopt;
}

std::optional<std::string> KeyValueStore::FindString(std::string_view key) {
    Value value;
    const Presence presence = Read(key, &value);
    if (presence == Presence::Present && std::holds_alternative<std::string>(value)) {
        return std::get<std::string>(std::move(value));
    }
    if (presence != Presence::Absent) {
        WarnOtherKind(key, presence == Presence::Present ? KindName(value.index()) : "value of an unknown kind", "string");
    }
    return std::nullopt;
}

int64_t KeyValueStore::GetInt(std::string_view key, int64_t defaultValue) {
    // The default also covers a value of another kind and a failed read, not just a missing key.
    return FindInt(key).value_or(defaultValue);
}

double KeyValueStore::GetFloat(std::string_view key, double defaultValue) {
    return FindFloat(key).value_or(defaultValue);
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) {
    std::optional<std::string> value = FindString(key);
    return value.has_value() ? std::move(*value) : std::string(defaultValue);
}

void KeyValueStore::SetInt(std::string_view key, int64_t value) {
    Stage(key, Value(value));
}

void KeyValueStore::SetFloat(std::string_view key, double value) {
    if (!std::isfinite(value)) {
        // SQLite would store NaN as NULL, and the trace and JSON have no infinities.
        Warn(fmt::format("store: refused to save {} under '{}': not a finite number", value, key));
        return;
    }
    Stage(key, Value(value));
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    Stage(key, Value(std::string(value)));
}

bool KeyValueStore::HasKey(std::string_view key) {
    Value value;
    // A value of a kind this code cannot read still counts as present, although the Find methods
    // return nothing for it.
    return Read(key, &value) != Presence::Absent;
}

void KeyValueStore::DeleteKey(std::string_view key) {
    // The missing value marks a deletion, which hides the stored row from reads even before it is
    // committed.
    Stage(key, std::nullopt);
}

void KeyValueStore::DeleteAll() {
    if (_statements == nullptr) {
        return;
    }
    // Writes staged earlier would be wiped anyway, so they are dropped. Those staged later are
    // applied after the wipe: set a, delete all, set b leaves only b.
    _pending.clear();
    _pendingDeleteAll = true;
    if (_transactionDepth == 0) {
        CommitNow();
    }
}

void KeyValueStore::Flush() {
    // Waiting writes go first so that they are part of what is folded in; with a wait of 0 a
    // locked file is given up on at once.
    if (_db == nullptr || _mode != Mode::File || !Commit(0)) {
        return;
    }
    // Copies the log into the main file and cuts the log to zero bytes. The writes are already
    // committed, so a failure here is only a warning.
    const int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Warn(fmt::format("store '{}': folding in the write-ahead log failed: {}", _path, sqlite3_errmsg(_db)));
    }
}

void KeyValueStore::RetryPendingWrites() {
    // The counter is raised last, so only calls with something waiting and no transaction open
    // count towards the interval.
    if (!HasPendingWrites() || _transactionDepth > 0 || ++_framesSinceRetry < retryIntervalFrames) {
        return;
    }
    _framesSinceRetry = 0;
    Commit(0);
}

void KeyValueStore::SetWriteObserver(WriteObserver observer) {
    _observer = std::move(observer);
}

void KeyValueStore::SetReporter(Reporter reporter) {
    _reporter = std::move(reporter);
}

// A reporter replaces the output to stderr. The problem's numeric value picks the level name, so
// the enum and the array must keep the same order.
void KeyValueStore::Report(Problem problem, std::string_view text) const {
    if (_reporter) {
        _reporter(problem, text);
        return;
    }
    constexpr std::array<const char*, 3> levels = {"note", "warning", "error"};
    fmt::print(stderr, "store {}: {}\n", levels[static_cast<size_t>(problem)], text);
}

// Layers what is waiting over what is stored: a staged write wins, then a waiting DeleteAll hides
// the whole table, and only then is the table asked.
KeyValueStore::Presence KeyValueStore::Read(std::string_view key, Value* value) {
    // Searched from the end: the last write of a key is the one that counts.
    for (auto write = _pending.rbegin(); write != _pending.rend(); ++write) {
        if (write->key == key) {
            if (!write->value.has_value()) {
                return Presence::Absent;
            }
            *value = *write->value;
            return Presence::Present;
        }
    }
    return _pendingDeleteAll ? Presence::Absent : ReadDatabase(key, value);
}

// The key is bound without a copy, which is fine as the statement is reset before this returns. A
// failed read is reported and then treated as absent, so callers fall back to their defaults.
KeyValueStore::Presence KeyValueStore::ReadDatabase(std::string_view key, Value* value) {
    if (_statements == nullptr) {
        return Presence::Absent;
    }
    sqlite3_stmt* statement = _statements->get;
    ResetOnExit reset{statement};
    const int rc = BindText(statement, 1, key) ? sqlite3_step(statement) : SQLITE_MISUSE;
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) {
            Fail(fmt::format("store '{}': reading '{}' failed: {}", _path, key, sqlite3_errmsg(_db)));
        }
        return Presence::Absent;
    }
    // The kind column and SQLite's own type must agree. Kind 1 with a text value matches no branch
    // and comes back as unknown instead of being converted.
    const auto kind = static_cast<Kind>(sqlite3_column_int(statement, 0));
    const int type = sqlite3_column_type(statement, 1);
    if (kind == Kind::Int && type == SQLITE_INTEGER) {
        *value = static_cast<int64_t>(sqlite3_column_int64(statement, 1));
    } else if (kind == Kind::Float && type == SQLITE_FLOAT) {
        *value = sqlite3_column_double(statement, 1);
    } else if (kind == Kind::String && type == SQLITE_TEXT) {
        // The text is fetched before its length, since the fetch may convert the value and change
        // the byte count. Using the length keeps zero bytes inside the string.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        *value = std::string(text != nullptr ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, 1)));
    } else {
        return Presence::UnknownKind;
    }
    return Presence::Present;
}

void KeyValueStore::WarnOtherKind(std::string_view key, std::string_view stored, std::string_view asked) {
    // Once per key: a setting read every frame must not flood the log.
    if (std::find(_warnedKeys.begin(), _warnedKeys.end(), key) != _warnedKeys.end()) {
        return;
    }
    // The key alone is remembered, so a later read as yet another kind stays silent too. Release
    // clears the list.
    _warnedKeys.emplace_back(key);
    Warn(fmt::format("store '{}': '{}' holds a {} where a {} is read; it reads as absent and stays stored until written",
                 _path, key, stored, asked));
}

// Every set and delete passes through here. Outside a transaction it tries to save at once; if
// that fails the write stays in _pending, where Read finds it.
void KeyValueStore::Stage(std::string_view key, std::optional<Value> value) {
    if (_statements == nullptr) {
        return;
    }
    // Keeps at most one write per key, with the newest last: a=1, b=2, a=3 leaves b=2, a=3. A long
    // stall therefore grows the list by distinct keys and not by calls.
    std::erase_if(_pending, [key](const PendingWrite& write) { return write.key == key; });
    _pending.push_back({std::string(key), std::move(value)});
    if (_transactionDepth == 0) {
        CommitNow();
    }
}

// The result is not needed: a refused write stays in the list and ReportStall has already spoken.
void KeyValueStore::CommitNow() {
    // Once the file has refused, the game does not wait on it again for every write.
    Commit(_stalled ? 0 : writeWaitMs);
}

// Saves everything waiting or nothing, and returns true when nothing is left to save. `waitMs` is
// how long SQLite may wait for a lock held by another connection.
bool KeyValueStore::Commit(int waitMs) {
    if (!HasPendingWrites()) {
        return true;
    }
    if (_statements == nullptr) {
        return false;
    }
    sqlite3_busy_timeout(_db, waitMs);
    std::vector<std::string> removedKeys;
    std::vector<char> changed(_pending.size(), 0);
    // The chain stops at the first failure, so COMMIT runs only after every write has succeeded.
    const bool ok = Run(_statements->begin) && WriteWaiting(&removedKeys, &changed) && Run(_statements->commit);
    sqlite3_busy_timeout(_db, writeWaitMs);
    if (!ok) {
        ReportStall();
        return false;
    }
    // The list is emptied before the observer is called, so a write made from inside the observer
    // lands in a new list and not in the one being walked.
    const std::vector<PendingWrite> committed = std::exchange(_pending, {});
    _pendingDeleteAll = false;
    if (std::exchange(_stalled, false)) {
        Report(Problem::Resolved, fmt::format("store '{}': the writes that waited are saved", _path));
    }
    // Removals are told before the new writes, in the order they were applied: a key wiped and
    // then set again is heard as null and then as its value.
    for (const std::string& key : removedKeys) {
        Notify(key, [] { return std::string("null"); });
    }
    for (size_t i = 0; i < committed.size(); ++i) {
        // Deleting a key that had no row is not announced. After a DeleteAll this also keeps a
        // deleted key from being told twice, since the wipe has already removed its row.
        if (committed[i].value.has_value() || changed[i] != 0) {
            Notify(committed[i].key, [&write = committed[i]] { return ValueJson(write.value); });
        }
    }
    return true;
}

// Must run between BEGIN and COMMIT. It changes neither _pending nor the flag, so after a rollback
// the same work can be repeated in full.
bool KeyValueStore::WriteWaiting(std::vector<std::string>* removedKeys, std::vector<char>* changed) {
    // The observer hears of each key DeleteAll removes, so those are read inside the transaction.
    if (_pendingDeleteAll && _observer) {
        sqlite3_stmt* listing = _statements->keys;
        ResetOnExit reset{listing};
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(listing)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(listing, 0));
            removedKeys->emplace_back(text != nullptr ? text : "", static_cast<size_t>(sqlite3_column_bytes(listing, 0)));
        }
        // Any other end means the listing broke off, and going on would leave keys unannounced.
        if (rc != SQLITE_DONE) {
            return false;
        }
    }
    // The wipe comes before the staged writes, which were all made after DeleteAll was called.
    if (_pendingDeleteAll && !Run(_statements->removeAll)) {
        return false;
    }
    for (size_t i = 0; i < _pending.size(); ++i) {
        bool removed = false;
        if (!Apply(_pending[i], &removed)) {
            return false;
        }
        (*changed)[i] = removed ? 1 : 0;
    }
    return true;
}

void KeyValueStore::ReportStall() {
    // Read before the rollback, which would replace the connection's last error with its own
    // result.
    const int code = sqlite3_extended_errcode(_db);
    // The low byte of an extended code is the primary one: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
    // 0xFF is 5, SQLITE_BUSY.
    const bool locked = (code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED;
    _stallReason = locked ? "locked by another program" : "saving failed (" + storefile::ErrorText(_db, code) + ")";
    // Zero means a transaction is still open. If BEGIN itself failed, or SQLite has already rolled
    // back, there is nothing to undo.
    if (sqlite3_get_autocommit(_db) == 0) {
        Run(_statements->rollback);
    }
    // Warns once per stall, however many retries fail; a successful Commit clears the flag.
    if (!_stalled) {
        _stalled = true;
        Warn(fmt::format("store '{}': {}; the unsaved writes are kept for this run and saved as soon as it can be written",
                     _path, _stallReason));
    }
}

// Writes one staged entry inside the open transaction. `changed` is set only for a deletion that
// removed a row; for a set it stays false, as Commit announces those anyway.
bool KeyValueStore::Apply(const PendingWrite& write, bool* changed) {
    *changed = false;
    if (!write.value.has_value()) {
        sqlite3_stmt* statement = _statements->remove;
        ResetOnExit reset{statement};
        const bool ok = BindText(statement, 1, write.key) && sqlite3_step(statement) == SQLITE_DONE;
        *changed = ok && sqlite3_changes(_db) > 0;
        return ok;
    }
    sqlite3_stmt* statement = _statements->set;
    ResetOnExit reset{statement};
    const Value& value = *write.value;
    // The variant's index plus 1 gives the stored kind: int64_t is 0 + 1 = 1 and std::string is 2
    // + 1 = 3. Reordering the variant or Kind would misread files saved earlier.
    const auto kind = static_cast<int>(value.index()) + static_cast<int>(Kind::Int);
    bool bound = BindText(statement, 1, write.key) && sqlite3_bind_int(statement, 2, kind) == SQLITE_OK;
    if (const auto* number = std::get_if<int64_t>(&value)) {
        bound = bound && sqlite3_bind_int64(statement, 3, *number) == SQLITE_OK;
    } else if (const auto* real = std::get_if<double>(&value)) {
        bound = bound && sqlite3_bind_double(statement, 3, *real) == SQLITE_OK;
    } else {
        bound = bound && BindText(statement, 3, std::get<std::string>(value));
    }
    // A failed bind skips the step, so no row is written with a missing value.
    return bound && sqlite3_step(statement) == SQLITE_DONE;
}

// For statements that take no parameters and return no rows. The reset comes after a failure as
// well, so that the statement can run again on the next attempt.
bool KeyValueStore::Run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE;
}

void KeyValueStore::Notify(std::string_view key, const std::function<std::string()>& valueAsJson) {
    // The JSON text is only made when someone listens.
    if (_observer) {
        _observer(key, valueAsJson());
    }
}

}  // namespace engine
