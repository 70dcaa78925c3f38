#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The game's saved progress (levels, coins, settings) as typed key-value pairs in one SQLite file.
//
// Durability: every Set and Delete is committed in WAL mode with synchronous=FULL before the call
// returns, so its effect survives the process being killed at any later moment (and a power cut).
// Writes that belong together are made inside a Transaction and committed as one: the file holds
// all of them or none. There is nothing to save at exit.
//
// Robustness: the store never throws and never stops the game, and it never writes over progress
// it could not read.
// - A file that is not a database, fails the quick check or has a foreign layout is renamed to
//   "<path>.corrupt-<UTC time>" (its -wal and -shm files along with it) and a fresh store replaces
//   it, with a warning.
// - A file that reads but cannot be written (read-only file, folder or file system, a full disk)
//   is read into memory: the game plays on from the saved progress, the file is left as it is,
//   writes last for the session, and a warning says so once, with the reason.
// - When the location cannot be read at all, the store lives in memory for the session, with an
//   error.
// - A write the file refuses while running (another program holds it locked, the disk filled up)
//   waits at most a tenth of a second, is kept and read back as written, and is committed again
//   at the next write, at Flush, every few frames through RetryPendingWrites and at Close. A
//   warning says once that writes are waiting, and a report again when they are saved (or an
//   error when they are lost at Close).
//
// Reads: a value of another kind than the one asked for (a newer version's text where a number
// was kept) reads as absent, with one warning per key; it stays stored until it is written.
//
// Problems go to the reporter (SetReporter); the engine's store reports to the log.
//
// Keys are arbitrary bytes (usually UTF-8), including the empty key. Each value has a kind: int,
// float or string. Owned by the engine, used from one thread. Movable (never while a Transaction
// is open), not copyable.
class KeyValueStore {
public:
    // Called after each write or delete reaches the store (committed to the file, or kept in
    // memory by a store that cannot save) with the key and the new value as JSON text (a number,
    // a string, or null for a delete). A transaction's writes are heard when it commits, in the
    // order last written; writes waiting for a locked file are heard once they are saved.
    using WriteObserver = std::function<void(std::string_view key, std::string_view valueAsJson)>;
    // Hears every problem the store meets, as a whole sentence naming the file. A warning leaves
    // the store working as asked (a damaged file replaced, a refused value, writes kept waiting or
    // for the session only); an error means a call had no effect or progress is not kept;
    // Resolved says a problem reported before is over (the writes that waited are saved). With no
    // reporter they go to stderr.
    enum class Problem { Resolved, Warning, Error };
    using Reporter = std::function<void(Problem problem, std::string_view text)>;

    // Groups the writes made while it lives into one commit. Reads see the writes at once; the
    // file sees all of them when the outermost Transaction ends, and none if the process dies
    // before. Nesting is safe: an inner Transaction joins the outer one. Must end before the store
    // is closed, moved or destroyed.
    class Transaction {
    public:
        explicit Transaction(KeyValueStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        KeyValueStore& _store;
    };

    KeyValueStore();
    ~KeyValueStore();
    KeyValueStore(KeyValueStore&&) noexcept;
    KeyValueStore& operator=(KeyValueStore&&) noexcept;
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // $XDG_DATA_HOME/quiver/store.db when XDG_DATA_HOME is an absolute path, otherwise
    // $HOME/.local/share/quiver/store.db, otherwise "quiver-store.db" in the working folder.
    // Platforms with their own data folder pass a path of their choosing to Open instead.
    static std::string DefaultPath();

    // Opens (creating folders and file as needed) the store at path, closing any store already
    // open. Returns false only when nothing could be read from path and the store fell back to an
    // empty store in memory; the store works in every case.
    bool Open(const std::string& path);
    // Commits any waiting writes (reporting those that cannot be saved) and closes the store; later
    // calls do nothing and return defaults until the next Open.
    void Close();

    // True when writes reach the file at Path().
    bool IsPersistent() const { return _mode == Mode::File; }
    // True when the saved progress was read from Path() but nothing can be written there: writes
    // last for this session only.
    bool IsReadOnly() const { return _mode == Mode::ReadOnlyCopy; }
    // The path given to the last Open, also when the store fell back to memory.
    const std::string& Path() const { return _path; }

    // The stored value, or nothing when the key is missing or holds another kind.
    std::optional<int64_t> FindInt(std::string_view key);
    // An int value is converted, since a number saved without a fraction is still a number.
    std::optional<double> FindFloat(std::string_view key);
    // Numbers are not converted to text.
    std::optional<std::string> FindString(std::string_view key);

    // The same reads with a default for nothing.
    int64_t GetInt(std::string_view key, int64_t defaultValue = 0);
    double GetFloat(std::string_view key, double defaultValue = 0);
    std::string GetString(std::string_view key, std::string_view defaultValue = "");

    // Each replaces any value of any kind under key.
    void SetInt(std::string_view key, int64_t value);
    // NaN and infinities are refused with a warning and leave the stored value unchanged.
    void SetFloat(std::string_view key, double value);
    void SetString(std::string_view key, std::string_view value);

    // True for a value of any kind, also one of a kind this version does not know.
    bool HasKey(std::string_view key);
    // The observer hears of a delete only when a value was actually removed.
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Saves waiting writes, then folds the write-ahead log into the main file. Writes are already
    // durable without it; this only keeps the -wal file small (call at quiet moments, e.g. after a
    // level).
    void Flush();

    // True while writes refused by the file wait to be committed.
    bool HasPendingWrites() const { return !_pending.empty() || _pendingDeleteAll; }
    // Called once a frame (the engine does, at the end of the frame): every
    // retryIntervalFrames calls, tries without waiting to commit the writes that wait. Costs
    // nothing when none wait.
    void RetryPendingWrites();
    static constexpr int retryIntervalFrames = 30;

    void SetWriteObserver(WriteObserver observer);
    void SetReporter(Reporter reporter);

private:
    struct Statements;
    enum class OpenResult { Ok, Damaged, Unusable };
    enum class Mode { Closed, File, ReadOnlyCopy, Memory };
    enum class Kind : int;
    using Value = std::variant<int64_t, double, std::string>;
    enum class Presence { Absent, Present, UnknownKind };

    // A write not yet committed; no value means a delete.
    struct PendingWrite {
        std::string key;
        std::optional<Value> value;
    };

    OpenResult OpenFile(const std::string& path, std::string* reason);
    bool OpenReadOnlyCopy(const std::string& path, std::string* reason);
    bool OpenInMemory(sqlite3* source);
    bool Prepare(std::string* reason);
    void Release();
    void MoveFrom(KeyValueStore& other);

    // The value under key as the game sees it: waiting writes first, then the database.
    Presence Read(std::string_view key, Value* value);
    Presence ReadDatabase(std::string_view key, Value* value);
    void WarnOtherKind(std::string_view key, std::string_view stored, std::string_view asked);

    // Queues a write and, outside a transaction, commits it.
    void Stage(std::string_view key, std::optional<Value> value);
    // Commits every waiting write in one transaction, waiting up to waitMs for a lock. On failure
    // the writes stay waiting and the first failure of a run of them is reported.
    bool Commit(int waitMs);
    void CommitNow();
    // Inside the open transaction: DeleteAll's delete, then every waiting write in order.
    bool WriteWaiting(std::vector<std::string>* removedKeys, std::vector<char>* changed);
    // Rolls back a failed commit and reports the first failure of a run of them.
    void ReportStall();
    bool Apply(const PendingWrite& write, bool* changed);
    bool Run(sqlite3_stmt* statement);
    void Notify(std::string_view key, const std::function<std::string()>& valueAsJson);
    void Report(Problem problem, std::string_view text) const;
    void Warn(std::string_view text) const { Report(Problem::Warning, text); }
    void Fail(std::string_view text) const { Report(Problem::Error, text); }

    sqlite3* _db = nullptr;
    std::unique_ptr<Statements> _statements;
    std::string _path;
    Mode _mode = Mode::Closed;
    WriteObserver _observer;
    Reporter _reporter;
    std::vector<PendingWrite> _pending;
    bool _pendingDeleteAll = false;
    int _transactionDepth = 0;
    bool _stalled = false;
    std::string _stallReason;
    int _framesSinceRetry = 0;
    std::vector<std::string> _warnedKeys;
};

}  // namespace engine
