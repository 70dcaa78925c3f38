#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The game's saved progress (levels, coins, settings) as typed key-value pairs in one SQLite file.
//
// Durability: every Set and Delete is its own committed transaction in WAL mode with
// synchronous=FULL, so once a call returns its effect survives the process being killed at any
// later moment (and a power cut). There is nothing to save at exit.
//
// Robustness: the store never throws and never stops the game. A file that is not a database,
// fails the quick check or has a foreign layout is renamed to "<path>.corrupt-<UTC time>" (its
// -wal and -shm files along with it) and a fresh store replaces it, with a warning. When the
// location cannot be written at all, the store lives in memory for the session, with an error.
// Errors while running are reported and the call has no effect. Problems go to the reporter
// (SetReporter); the engine's store reports to the log.
//
// Keys are arbitrary bytes (usually UTF-8), including the empty key. Each value has a kind: int,
// float or string. Owned by the engine, used from one thread. Movable, not copyable.
class KeyValueStore {
public:
    // Called after each successful write or delete with the key and the new value as JSON text
    // (a number, a string, or null for a delete).
    using WriteObserver = std::function<void(std::string_view key, std::string_view valueAsJson)>;
    // Hears every problem the store meets, as a whole sentence naming the file. A warning leaves
    // the store working as asked (a damaged file replaced, a refused value); an error means a
    // call had no effect or progress is not kept. With no reporter they go to stderr.
    enum class Problem { Warning, Error };
    using Reporter = std::function<void(Problem problem, std::string_view text)>;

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
    // open. Returns false only when the location cannot be used and the store fell back to memory;
    // the store works in either case.
    bool Open(const std::string& path);
    // Closes the store; later calls do nothing and return defaults until the next Open.
    void Close();

    // True when writes reach the file at Path().
    bool IsPersistent() const { return _persistent; }
    // The path given to the last Open, also when the store fell back to memory.
    const std::string& Path() const { return _path; }

    // The stored value, or defaultValue when the key is missing or holds another kind.
    int64_t GetInt(std::string_view key, int64_t defaultValue = 0);
    // An int value is converted, since a number saved without a fraction is still a number;
    // a string value gives defaultValue.
    double GetFloat(std::string_view key, double defaultValue = 0);
    // Numbers are not converted to text: a non-string value gives defaultValue.
    std::string GetString(std::string_view key, std::string_view defaultValue = "");

    // Each replaces any value of any kind under key.
    void SetInt(std::string_view key, int64_t value);
    // NaN and infinities are refused with a warning and leave the stored value unchanged.
    void SetFloat(std::string_view key, double value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key);
    // The observer hears of a delete only when a value was actually removed.
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Folds the write-ahead log into the main file. Writes are already durable without it; this
    // only keeps the -wal file small (call at quiet moments, e.g. after a level).
    void Flush();

    void SetWriteObserver(WriteObserver observer);
    void SetReporter(Reporter reporter);

private:
    struct Statements;
    enum class OpenResult { Ok, Damaged, Unusable };
    enum class Kind : int;

    OpenResult OpenFile(const std::string& path, std::string* reason);
    bool OpenInMemory();
    bool Prepare(std::string* reason);
    bool MoveAside(const std::string& path, std::string* asidePath);
    void Release();

    // Looks key up and calls onRow with the row (kind, value) when it exists.
    void Find(std::string_view key, const std::function<void(Kind, sqlite3_stmt*)>& onRow);
    // Runs a bound write statement; reports and returns false when binding or running failed.
    bool Step(sqlite3_stmt* statement, bool bound, std::string_view action, std::string_view key);
    void Notify(std::string_view key, const std::function<std::string()>& valueAsJson);
    void Report(Problem problem, std::string_view text) const;
    void Warn(std::string_view text) const { Report(Problem::Warning, text); }
    void Fail(std::string_view text) const { Report(Problem::Error, text); }

    sqlite3* _db = nullptr;
    std::unique_ptr<Statements> _statements;
    std::string _path;
    bool _persistent = false;
    WriteObserver _observer;
    Reporter _reporter;
};

}  // namespace engine
