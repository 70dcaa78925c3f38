/*
 * Exercises a key-value store kept in an SQLite file, from plain round trips to files that are
 * damaged, read-only, locked or on a full disk. The stores report problems to the log, the fixture
 * keeps the trace in memory, and tests count and read the log lines from there. What really
 * reached the disk is judged from outside, through separate SQLite connections that can also plant
 * data beforehand. Two scope guards change the whole process, one its file size limit and one its
 * effective user, so the order in which they and the store are destroyed matters. A second fixture
 * puts back the environment variables that the default path depends on.
 */
#include "engine/store/KeyValueStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <regex>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "tests/engine/TempFolder.h"

using engine::KeyValueStore;
using engine::Log;
using engine::Trace;
using engine::test::TempFolder;

namespace {

// A store that reports its problems to the log, as the engine's does, so that tests read them
// from the trace.
KeyValueStore LoggingStore() {
    KeyValueStore store;
    // Set before the caller opens the store, so that problems found while opening are logged too.
    // The lambda captures nothing, so it stays valid when the store is returned or moved.
    store.SetReporter([](KeyValueStore::Problem problem, std::string_view text) {
        switch (problem) {
            case KeyValueStore::Problem::Resolved: Log::Info("{}", text); break;
            case KeyValueStore::Problem::Warning: Log::Warning("{}", text); break;
            case KeyValueStore::Problem::Error: Log::Error("{}", text); break;
        }
    });
    return store;
}

// Gives a test its own folder, a store path in it and an empty in-memory trace. The number of log
// lines is part of what tests check, so lines left by an earlier test would spoil the counts.
class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        Trace::ClearLines();
        Trace::KeepInMemory(true);
        // Only the path is chosen here. The store has to create the folder itself when it opens,
        // while RunSql creates it on its own for tests that plant a file first.
        _path = _folder.File("save/store.db");
    }
    void TearDown() override {
        Trace::KeepInMemory(false);
        Trace::ClearLines();
        Log::SetQuiet(false);
    }

    // Texts of the log lines of one level traced so far.
    static std::vector<std::string> Logged(const std::string& level) {
        std::vector<std::string> texts;
        for (const std::string& line : Trace::Lines()) {
            // The trace holds other events besides log lines, so a line counts only when its
            // source is the log and its level matches. Texts come back in the order they were
            // traced.
            const nlohmann::json fact = Trace::Parse(line);
            if (fact["source"] == "Log" && fact["level"] == level) {
                texts.push_back(fact["text"]);
            }
        }
        return texts;
    }

    // Names of the files in the store's folder.
    std::vector<std::string> FolderFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(_path).parent_path())) {
            names.push_back(entry.path().filename().string());
        }
        // A directory iterator gives no fixed order, so the names are sorted to make the result
        // repeatable.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Runs SQL on the store file through a connection of its own, as another program would.
    // With keepLog the -wal file is left as a killed process would leave it.
    void RunSql(const std::string& sql, bool keepLog = false) const {
        std::filesystem::create_directories(std::filesystem::path(_path).parent_path());
        sqlite3* db = nullptr;
        // Opening creates the file if it is absent, which lets a test plant a database before any
        // store has touched it. A failed assertion leaves only this helper; the calling test goes
        // on.
        ASSERT_EQ(sqlite3_open(_path.c_str(), &db), SQLITE_OK);
        // SQLite normally folds the -wal file into the database and removes it when the last
        // connection closes. Switching that off leaves the newest commits in the log alone, and it
        // must be done before the close below.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, keepLog ? 1 : 0, nullptr);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    // The first column of the first row of a query on the store file, through another connection.
    std::string SqlText(const std::string& sql) const {
        sqlite3* db = nullptr;
        std::string text;
        // Read-only, so that looking at the file cannot create or change it. Another connection
        // sees committed data only, which is how tests tell a saved write from one that is still
        // waiting. If the open fails or there is no row, the result is an empty text.
        if (sqlite3_open_v2(_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_exec(
                db, sql.c_str(),
                [](void* out, int, char** values, char**) {
                    *static_cast<std::string*>(out) = values[0] != nullptr ? values[0] : "NULL";
                    // A nonzero result makes sqlite3_exec stop after this row, so later rows
                    // cannot overwrite the text.
                    return 1;
                },
                &text, nullptr);
        }
        sqlite3_close(db);
        return text;
    }

    TempFolder _folder;
    std::string _path;
};

// Far longer than a database page of 4096 bytes, so the value has to be spread over several pages.
const std::string longText(100000, 'q');

}  // namespace

TEST_F(KeyValueStoreTest, EveryKindSurvivesReopen) {
    // The two limits show that the full 64-bit range is kept: a detour through a double would
    // already lose digits above 2^53.
    const std::vector<std::pair<std::string, int64_t>> ints = {
        {"zero", 0}, {"coins", 1250}, {"min", std::numeric_limits<int64_t>::min()}, {"max", std::numeric_limits<int64_t>::max()}};
    // Compared exactly after reopening. 0.1 and 1/3 have no finite binary form, so storing them as
    // text with too few digits would show, and 5e-324 is the smallest double above zero, which
    // rounding could turn into 0.
    const std::vector<std::pair<std::string, double>> floats = {
        {"volume", 0.1}, {"third", 1.0 / 3.0}, {"tiny", 5e-324}, {"huge", 1e308}, {"negative", -2.5}};
    // The literal is split before "bin" because a hex escape takes in as many hex digits as
    // follow, and b is one of them. The value with a NUL needs its length of 3, or it would end
    // after the a.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"empty", ""}, {"name", "R\xC3\xB6" "bin \xF0\x9F\x8F\xB9"}, {"nul", std::string("a\0b", 3)}, {"long", longText}};
    {
        KeyValueStore store = LoggingStore();
        ASSERT_TRUE(store.Open(_path));
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.Path(), _path);
        for (const auto& [key, value] : ints) store.SetInt(key, value);
        for (const auto& [key, value] : floats) store.SetFloat(key, value);
        for (const auto& [key, value] : strings) store.SetString(key, value);
        // A later write of another kind replaces the value and its kind.
        store.SetInt("changes", 3);
        store.SetString("changes", "three");
    }
    // The first store was closed at the end of its block, so what is read now comes from the file.
    // The defaults passed below, 7 and "default", differ from the stored values, so a lost key
    // cannot pass for a kept one.
    KeyValueStore store = LoggingStore();
    ASSERT_TRUE(store.Open(_path));
    for (const auto& [key, value] : ints) EXPECT_EQ(store.GetInt(key, 7), value) << key;
    for (const auto& [key, value] : floats) EXPECT_EQ(store.GetFloat(key, 7), value) << key;
    for (const auto& [key, value] : strings) EXPECT_EQ(store.GetString(key, "default"), value) << key;
    EXPECT_EQ(store.GetString("changes"), "three");
    EXPECT_TRUE(Logged("warning").empty());
    EXPECT_TRUE(Logged("error").empty());
}

TEST_F(KeyValueStoreTest, OtherKindsReadAsAbsentWithOneWarningPerKeyAndStay) {
    {
        KeyValueStore store = LoggingStore();
        ASSERT_TRUE(store.Open(_path));
        store.SetInt("int", 7);
        store.SetFloat("float", 2.5);
        store.SetString("string", "12");
    }
    // A later version may keep a kind this one does not know.
    RunSql("INSERT INTO kv VALUES('future', 4, x'0102');");
    KeyValueStore store = LoggingStore();
    ASSERT_TRUE(store.Open(_path));

    struct Case {
        const char* key;
        std::optional<int64_t> asInt;
        std::optional<double> asFloat;
        std::optional<std::string> asString;
        bool present;
    };
    // Ints read as floats convert; nothing else does.
    const Case cases[] = {
        {"int", 7, 7.0, std::nullopt, true},
        {"float", std::nullopt, 2.5, std::nullopt, true},
        {"string", std::nullopt, std::nullopt, "12", true},
        {"future", std::nullopt, std::nullopt, std::nullopt, true},
        {"missing", std::nullopt, std::nullopt, std::nullopt, false},
    };
    // The second pass repeats the reads that already warned, so a warning given per read instead
    // of per key would raise the count checked below.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.key);
            EXPECT_EQ(store.FindInt(c.key), c.asInt);
            EXPECT_EQ(store.FindFloat(c.key), c.asFloat);
            EXPECT_EQ(store.FindString(c.key), c.asString);
            EXPECT_EQ(store.GetInt(c.key, -1), c.asInt.value_or(-1));
            EXPECT_EQ(store.GetFloat(c.key, -1.5), c.asFloat.value_or(-1.5));
            EXPECT_EQ(store.GetString(c.key, "default"), c.asString.value_or("default"));
            EXPECT_EQ(store.HasKey(c.key), c.present);
        }
    }
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetFloat("missing"), 0.0);
    EXPECT_EQ(store.GetString("missing"), "");

    // One warning for each key read as another kind, however often it is read.
    const std::vector<std::string> warnings = Logged("warning");
    // Four keys, not five: "int" warns when read as a string, "float" and "string" when read as
    // either other kind, "future" on any typed read. A missing key is no mismatch and stays
    // silent.
    ASSERT_EQ(warnings.size(), 4u);
    for (const char* key : {"'int'", "'float'", "'string'", "'future'"}) {
        EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                                [key](const std::string& text) { return text.find(key) != std::string::npos; }),
                  1)
            << key;
    }
    // Reading wrote nothing back.
    store.Close();
    // The stored kinds are 1 for ints, 2 for floats and 3 for strings. SQLite's hex() works on the
    // text of a number, so 7 gives 37, and the string "12" gives 3132. Sorting by key fixes the
    // order in which the rows are joined.
    EXPECT_EQ(SqlText("SELECT group_concat(key || '=' || kind || ':' || hex(value), ' ') FROM (SELECT * FROM kv ORDER BY key)"),
              "float=2:" + SqlText("SELECT hex(2.5)") + " future=4:0102 int=1:" + SqlText("SELECT hex(7)") + " string=3:3132");
}

TEST_F(KeyValueStoreTest, KeysAndValuesThatLookLikeSqlRoundTrip) {
    const std::vector<std::string> texts = {
        "'); DROP TABLE kv; --",
        "\" OR 1=1 --",
        "a;b;c",
        "%_*?",
        "key with spaces",
        "\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8F\xB9",
        "",
        std::string("a\0b", 3),
    };
    {
        KeyValueStore store = LoggingStore();
        ASSERT_TRUE(store.Open(_path));
        for (size_t i = 0; i < texts.size(); ++i) {
            // Pairs the texts in mirror order, so that each serves once as a key and once as a
            // value. With eight texts, the first key gets the text at index 7 and the last key the
            // one at index 0.
            store.SetString(texts[i], texts[texts.size() - 1 - i]);
        }
        // Written after the key "a\0b". If that key were cut at its NUL, both would be the same
        // row, and this write would replace the text stored there.
        store.SetInt("a", 1);
    }
    KeyValueStore store = LoggingStore();
    ASSERT_TRUE(store.Open(_path));
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(store.GetString(texts[i], "missing"), texts[texts.size() - 1 - i]) << i;
    }
    // A default string_view is the empty key, not a NULL one.
    EXPECT_EQ(store.GetString(std::string_view{}, "missing"), texts[1]);
    // A key with a NUL inside is not cut short at the NUL.
    EXPECT_EQ(store.GetInt("a"), 1);

    // If the key were pasted into the statement, this delete could drop the table or fail. The
    // checks after it show that only the named key went away.
    store.DeleteKey("'); DROP TABLE kv; --");
    EXPECT_FALSE(store.HasKey("'); DROP TABLE kv; --"));
    EXPECT_TRUE(store.HasKey("a;b;c"));
    EXPECT_TRUE(Logged("error").empty());
}

TEST_F(KeyValueStoreTest, WriteSurvivesKill) {
    // Carries the counts from child to parent. A count enters the pipe only after SetInt has
    // returned, so whatever the parent reads is a write the store has already reported as done.
    int acknowledgements[2];
    ASSERT_EQ(pipe(acknowledgements), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child writes as fast as it can and tells the parent after each write returned.
        close(acknowledgements[0]);
        KeyValueStore store = LoggingStore();
        if (!store.Open(_path)) {
            // _exit skips destructors and exit handlers. The child has a copy of the fixture, and
            // unwinding it normally could remove the temporary folder that the parent still uses.
            _exit(1);
        }
        store.SetString("first", "kept");
        for (int64_t count = 1;; ++count) {
            store.SetInt("count", count);
            if (write(acknowledgements[1], &count, sizeof count) != sizeof count) {
                _exit(2);
            }
        }
    }
    // While the parent held a write end of its own, read would never see the end of the pipe, and
    // a child that died early would leave the parent waiting forever.
    close(acknowledgements[1]);
    int64_t acknowledged = 0;
    // The counts arrive as 1, 2, 3 and so on, so the loop ends with acknowledged at 25. By then
    // the child may be well ahead.
    while (acknowledged < 25) {
        ASSERT_EQ(read(acknowledgements[0], &acknowledged, sizeof acknowledged), static_cast<ssize_t>(sizeof acknowledged))
            << "the child stopped before writing";
    }
    // Killed in the middle of its writing loop, between or during writes.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(acknowledgements[0]);
    // The child must have died from the signal. A normal exit would mean that it failed by itself
    // and that no write was interrupted.
    ASSERT_TRUE(WIFSIGNALED(status));

    KeyValueStore store = LoggingStore();
    ASSERT_TRUE(store.Open(_path));
    EXPECT_EQ(store.GetString("first"), "kept");
    // At least, not equal: the child goes on writing after the last count read here, and counts
    // left in the pipe are not looked at.
    EXPECT_GE(store.GetInt("count"), acknowledged);
    EXPECT_TRUE(Logged("warning").empty()) << "the killed store must not look damaged";
}

TEST_F(KeyValueStoreTest, DamagedFileIsMovedAsideAndStoreStartsFresh) {
    struct Case {
        const char* name;
        std::function<void()> damage;
    };
    // The damage gets harder to notice from case to case: no database at all, a valid database
    // with other tables, a kv table with the expected version but wrong columns, and finally a
    // right layout whose data pages are broken. Version and table name alone are thus not enough
    // to accept a file.
    const Case cases[] = {
        {"not a database",
         [this] {
             std::string garbage;
             while (garbage.size() < 8192) garbage += "this is not a database at all. ";
             std::filesystem::create_directories(std::filesystem::path(_path).parent_path());
             TempFolder::Write(_path, garbage);
             // A log beside the garbage, so that this case also checks that the -wal file moves
             // along.
             TempFolder::Write(_path + "-wal", "stale log");
         }},
        {"foreign tables", [this] { RunSql("CREATE TABLE scores(name, points); INSERT INTO scores VALUES('x', 1);"); }},
        {"wrong kv columns", [this] { RunSql("CREATE TABLE kv(a, b); PRAGMA user_version = 1;"); }},
        {"damaged pages",
         [this] {
             {
                 // The inner block closes the store before the file is read, so that the rows are
                 // in the database file itself and not just in its log.
                 KeyValueStore store = LoggingStore();
                 store.Open(_path);
                 for (int i = 0; i < 300; ++i) store.SetString("level" + std::to_string(i), std::string(100, 'L'));
             }
             std::string bytes = TempFolder::Read(_path);
             ASSERT_GT(bytes.size(), 4u * 4096);
             // Overwrites bytes 8192 to 16383, the third and fourth blocks of 4096 bytes, and
             // leaves the header and the first two blocks intact. The file still looks like a
             // proper database at its start, so the damage shows only when its pages are examined.
             // The pattern is fixed (0xA5, then 0xBA), which makes each run the same.
             for (size_t i = 2 * 4096; i < 4 * 4096; ++i) bytes[i] = static_cast<char>(0xA5 ^ (i * 31));
             TempFolder::Write(_path, bytes);
         }},
        {"damaged pages with a live log",
         [this] {
             // Written as a killed game leaves it: recent writes only in the -wal file.
             RunSql("PRAGMA journal_mode = WAL;"
                    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID;"
                    "PRAGMA user_version = 1;"
                    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299)"
                    "  INSERT INTO kv SELECT 'level' || printf('%03d', i), 3, printf('%.100c', 'L') FROM n;"
                    "PRAGMA wal_checkpoint(TRUNCATE);",
                    true);
             // The checkpoint above moved the 300 rows into the database file and emptied the log.
             // This row is then committed to the log alone, and keepLog stops the close from
             // folding it in.
             RunSql("INSERT INTO kv VALUES('zzz', 1, 1);", true);
             ASSERT_GT(std::filesystem::file_size(_path + "-wal"), 0u);
             std::string bytes = TempFolder::Read(_path);
             for (size_t i = 2 * 4096; i < 4 * 4096; ++i) bytes[i] = static_cast<char>(0xA5 ^ (i * 31));
             TempFolder::Write(_path, bytes);
         }},
    };
    // Matched against whole names, so a moved log, whose name has -wal at the end, is not counted
    // as a second database.
    const std::regex asideName(R"(store\.db\.corrupt-\d{8}T\d{6}Z)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases share one path. Without a clean folder, the file set aside by the previous case
        // would be counted again.
        std::filesystem::remove_all(std::filesystem::path(_path).parent_path());
        Trace::ClearLines();
        c.damage();
        // Read after the damage and before the open, because these are the bytes that have to turn
        // up unchanged under the new name.
        const std::string original = TempFolder::Read(_path);
        const std::string originalWal = TempFolder::Read(_path + "-wal");

        KeyValueStore store = LoggingStore();
        EXPECT_TRUE(store.Open(_path));
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_FALSE(store.HasKey("level0"));
        store.SetInt("coins", 5);

        std::vector<std::string> aside;
        for (const std::string& name : FolderFiles()) {
            if (std::regex_match(name, asideName)) aside.push_back(name);
        }
        ASSERT_EQ(aside.size(), 1u);
        const std::string asidePath = (std::filesystem::path(_path).parent_path() / aside[0]).string();
        // Compared as booleans: a failure should not print whole database files.
        EXPECT_TRUE(TempFolder::Read(asidePath) == original) << "the damaged data must be kept as it was";
        if (!originalWal.empty()) {
            EXPECT_TRUE(TempFolder::Read(asidePath + "-wal") == originalWal) << "the -wal file must move along";
        }
        const std::vector<std::string> warnings = Logged("warning");
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_THAT(warnings[0], ::testing::HasSubstr(_path + "'"));
        EXPECT_THAT(warnings[0], ::testing::HasSubstr(asidePath));

        store.Close();
        // Reopening shows that the replacement is a real file which is accepted and has kept the
        // write, not a store that lived in memory.
        ASSERT_TRUE(store.Open(_path));
        EXPECT_EQ(store.GetInt("coins"), 5);
    }
}

TEST_F(KeyValueStoreTest, UnwritableLocationFallsBackToMemory) {
    // A regular file stands where a folder is needed, so creating the path fails for root as well,
    // whom permission bits would not stop.
    const std::string blocker = _folder.File("blocker");
    TempFolder::Write(blocker, "a file, not a folder");
    const std::string path = blocker + "/sub/store.db";

    KeyValueStore store = LoggingStore();
    EXPECT_FALSE(store.Open(path));
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(store.Path(), path);
    store.SetInt("coins", 40);
    store.SetString("name", "kept for the session");
    EXPECT_EQ(store.GetInt("coins"), 40);
    EXPECT_EQ(store.GetString("name"), "kept for the session");
    store.DeleteKey("coins");
    EXPECT_FALSE(store.HasKey("coins"));

    const std::vector<std::string> errors = Logged("error");
    // One error for the failed open and none for the writes and the delete after it: memory is a
    // working fallback, not a repeated failure.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], ::testing::HasSubstr(path));
    EXPECT_THAT(errors[0], ::testing::HasSubstr("memory"));
    EXPECT_EQ(TempFolder::Read(blocker), "a file, not a folder");
}

namespace {

// A full disk as the process sees it: no file may grow past one byte (written files fail with
// "File too large" rather than "No space left on device", which SQLite treats alike).
class FullDisk {
public:
    FullDisk() {
        // Going over the file size limit raises SIGXFSZ, which by default ends the process. With
        // the signal ignored, the write fails with EFBIG instead, an error the store can handle.
        _oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &_old), 0);
        rlimit limit = _old;
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again even while the process has no root rights.
        limit.rlim_cur = 1;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &_old);
        std::signal(SIGXFSZ, _oldHandler);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit _old{};
    void (*_oldHandler)(int) = nullptr;
};

}  // namespace

namespace {

// Permissions bind the tests only when they do not run as root: as root, the store is opened with
// the effective user switched to "nobody" until the scope ends.
class AsUnprivilegedUser {
public:
    AsUnprivilegedUser() : _switched(geteuid() == 0) {
        if (_switched) {
            // The group goes first, while the process is still root: once the user is switched, it
            // may no longer change the group freely. The destructor goes the opposite way for the
            // same reason and becomes root again before it resets the group.
            EXPECT_EQ(setegid(nobody), 0);
            EXPECT_EQ(seteuid(nobody), 0);
        }
    }
    ~AsUnprivilegedUser() {
        if (_switched) {
            EXPECT_EQ(seteuid(0), 0);
            EXPECT_EQ(setegid(0), 0);
        }
    }
    AsUnprivilegedUser(const AsUnprivilegedUser&) = delete;
    AsUnprivilegedUser& operator=(const AsUnprivilegedUser&) = delete;

private:
    static constexpr uid_t nobody = 65534;
    bool _switched;
};

}  // namespace

// A store that can be read but not written opens with its saved values, says so once, and keeps
// later changes for the session only. Each case sets up a good store, takes away the means to
// write, plays on, and then compares the files.
TEST_F(KeyValueStoreTest, ProgressThatCannotBeWrittenIsPlayedOnFrom) {
    using std::filesystem::perms;
    struct Case {
        const char* name;
        perms folder;
        perms files;
        bool liveLog;
        bool fullDisk;
        std::string why;
    };
    // With a live log the newest value is only in the -wal file, as a killed game leaves it.
    const Case cases[] = {
        {"read-only file", perms::all, perms::owner_read | perms::group_read | perms::others_read, false, false, "read-only"},
        {"read-only folder", perms::owner_read | perms::owner_exec | perms::group_read | perms::group_exec |
                                 perms::others_read | perms::others_exec,
         perms::all, false, false, "read-only"},
        {"read-only folder and files with a live log",
         perms::owner_read | perms::owner_exec | perms::group_read | perms::group_exec | perms::others_read | perms::others_exec,
         perms::owner_read | perms::group_read | perms::others_read, true, false, "read-only"},
        {"full disk", perms::all, perms::all, false, true, std::strerror(EFBIG)},
    };
    // Characters that mean something in a file URI, which the read-only open goes through.
    _path = _folder.File("saved games?#%20/store.db");
    const std::filesystem::path folder = std::filesystem::path(_path).parent_path();
    // The unprivileged user has to pass through the temporary folder to reach the store. Without
    // these rights, the open would fail there, before it met the permissions under test.
    std::filesystem::permissions(_folder.Path(), perms::owner_all | perms::group_read | perms::group_exec |
                                                     perms::others_read | perms::others_exec);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder);
        Trace::ClearLines();
        {
            KeyValueStore store = LoggingStore();
            ASSERT_TRUE(store.Open(_path));
            // With a live log, the database file holds 6 and only the log holds 7. Reading 7 later
            // therefore proves that the log was taken into account, even where nothing may be
            // written.
            store.SetInt("levelKey", c.liveLog ? 6 : 7);
            store.SetString("name", "Robin");
        }
        if (c.liveLog) {
            RunSql("UPDATE kv SET value = 7 WHERE key = 'levelKey'", true);
        }
        // Listed before the store under test opens, so files that SQLite adds while reading are
        // not compared.
        std::vector<std::string> files = FolderFiles();
        std::vector<std::string> before;
        for (const std::string& name : files) {
            std::filesystem::permissions(folder / name, c.files);
            before.push_back(TempFolder::Read((folder / name).string()));
        }
        std::filesystem::permissions(folder, c.folder);
        {
            // Destruction runs in reverse order: the store closes first, still unprivileged and
            // with the disk full, then the limit is lifted, then root comes back. With the store
            // declared earlier, its closing could write to the files after all.
            AsUnprivilegedUser unprivileged;
            // The limit applies to the whole process from construction on, so the guard is held in
            // an optional and created only in the case that needs it.
            std::optional<FullDisk> fullDisk;
            if (c.fullDisk) fullDisk.emplace();
            KeyValueStore store = LoggingStore();
            EXPECT_TRUE(store.Open(_path));
            EXPECT_TRUE(store.IsReadOnly());
            EXPECT_FALSE(store.IsPersistent());
            EXPECT_EQ(store.GetInt("levelKey"), 7);
            EXPECT_EQ(store.GetString("name"), "Robin");
            // The session goes on with what it writes.
            store.SetInt("levelKey", 8);
            store.DeleteKey("name");
            EXPECT_EQ(store.GetInt("levelKey"), 8);
            EXPECT_FALSE(store.HasKey("name"));
            store.Flush();
        }
        // Deleting or creating files needs write permission on their folder, so it is given back
        // before the store is reopened and before the next case clears the folder.
        std::filesystem::permissions(folder, perms::all);
        // Said once, with the reason; the player's files are as they were.
        const std::vector<std::string> warnings = Logged("warning");
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_THAT(warnings[0], ::testing::HasSubstr(_path));
        EXPECT_THAT(warnings[0], ::testing::HasSubstr("cannot be saved"));
        EXPECT_THAT(warnings[0], ::testing::HasSubstr(c.why));
        EXPECT_TRUE(Logged("error").empty());
        // (Reading a file in a folder it may write to, SQLite adds an empty log and its index.)
        for (size_t i = 0; i < files.size(); ++i) {
            EXPECT_TRUE(TempFolder::Read((folder / files[i]).string()) == before[i]) << files[i] << " changed";
            std::filesystem::permissions(folder / files[i], perms::owner_read | perms::owner_write);
        }
        KeyValueStore store = LoggingStore();
        ASSERT_TRUE(store.Open(_path));
        EXPECT_TRUE(store.IsPersistent());
        // The 8 written during the session is gone and the saved 7 is still there. The same file
        // is writable again, so the read-only state belonged to the earlier open and not to the
        // data.
        EXPECT_EQ(store.GetInt("levelKey"), 7);
    }
}

// The observer gets the value as JSON text, with null for a delete. Writes that change nothing
// stay unheard: deleting an unknown key and storing a NaN both leave no entry.
TEST_F(KeyValueStoreTest, ObserverHearsEachWriteAndDelete) {
    KeyValueStore store = LoggingStore();
    ASSERT_TRUE(store.Open(_path));
    std::vector<std::pair<std::string, std::string>> heard;
    store.SetWriteObserver([&heard](std::string_view key, std::string_view valueAsJson) {
        heard.emplace_back(key, valueAsJson);
        // The engine puts the value into a trace line as it is, so it must be valid JSON.
        Trace::Event("Store", "Write").Field("key", key).RawField("value", valueAsJson);
    });

    store.SetInt("coins", 42);
    store.SetFloat("volume", 0.5);
    store.SetString("name", "Ro\"bin\n");
    store.DeleteKey("coins");
    store.DeleteKey("never stored");
    store.SetFloat("broken", std::numeric_limits<double>::quiet_NaN());
    // Two keys are left at this point, and each is reported by its own null. They come in key
    // order, name before volume, although volume was written first.
    store.DeleteAll();

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"coins", "42"}, {"volume", "0.5"}, {"name", R"("Ro\"bin\n")"}, {"coins", "null"}, {"name", "null"}, {"volume", "null"},
    };
    EXPECT_EQ(heard, expected);
    for (const std::string& line : Trace::Lines()) {
        EXPECT_FALSE(Trace::Parse(line).is_discarded()) << line;
    }
    // The refused NaN left nothing behind and was reported.
    EXPECT_FALSE(store.HasKey("broken"));
    EXPECT_EQ(Logged("warning").size(), 1u);
}

TEST_F(KeyValueStoreTest, FlushFoldsTheLogIntoTheFile) {
    KeyValueStore store = LoggingStore();
    ASSERT_TRUE(store.Open(_path));
    store.SetInt("coins", 1);
    EXPECT_GT(std::filesystem::file_size(_path + "-wal"), 0u);
    store.Flush();
    // The log is emptied but not removed, so its size can still be asked for while the store is
    // open.
    EXPECT_EQ(std::filesystem::file_size(_path + "-wal"), 0u);
    EXPECT_EQ(store.GetInt("coins"), 1);
}

TEST_F(KeyValueStoreTest, TransactionCommitsItsWritesTogetherWhenTheOutermostEnds) {
    KeyValueStore store = LoggingStore();
    ASSERT_TRUE(store.Open(_path));
    std::vector<std::pair<std::string, std::string>> heard;
    store.SetWriteObserver([&heard](std::string_view key, std::string_view valueAsJson) { heard.emplace_back(key, valueAsJson); });
    store.SetString("name", "Robin");
    // Drops the entry for "name", so that the list holds only what the transaction reports.
    heard.clear();
    {
        KeyValueStore::Transaction outer(store);
        store.SetInt("levelKey", 2);
        {
            // The end of the inner transaction must not commit anything: the checks after its
            // block still find only the old row in the file and an empty observer list.
            KeyValueStore::Transaction inner(store);
            store.SetInt("levelIdKey", 3);
            store.SetInt("levelKey", 4);
        }
        store.DeleteKey("name");
        // Reads see the writes at once; the file and the observer only at the end.
        EXPECT_EQ(store.GetInt("levelKey"), 4);
        EXPECT_EQ(store.GetInt("levelIdKey"), 3);
        EXPECT_FALSE(store.HasKey("name"));
        EXPECT_EQ(SqlText("SELECT group_concat(key) FROM kv"), "name");
        EXPECT_TRUE(heard.empty());
        store.SetInt("levelIdKey", 5);
    }
    EXPECT_EQ(SqlText("SELECT group_concat(key || '=' || value, ' ') FROM (SELECT * FROM kv ORDER BY key)"),
              "levelIdKey=5 levelKey=4");
    // A key is heard once, with its final value, at the place of its last write. levelKey was last
    // set to 4, then name was deleted, then levelIdKey was set to 5. Ordering by first write would
    // have put levelIdKey before name.
    const std::vector<std::pair<std::string, std::string>> expected = {{"levelKey", "4"}, {"name", "null"}, {"levelIdKey", "5"}};
    EXPECT_EQ(heard, expected);

    // Everything deleted and one key written again, as one commit.
    heard.clear();
    {
        KeyValueStore::Transaction together(store);
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("levelKey"));
        store.SetInt("levelKey", 1);
    }
    EXPECT_EQ(SqlText("SELECT group_concat(key || '=' || value, ' ') FROM kv"), "levelKey=1");
    // DeleteAll is not merged with the write that follows it: levelKey is heard first as deleted
    // and then as 1. The file, in contrast, goes from the old rows to the single new one in one
    // step.
    const std::vector<std::pair<std::string, std::string>> cleared = {
        {"levelIdKey", "null"}, {"levelKey", "null"}, {"levelKey", "1"}};
    EXPECT_EQ(heard, cleared);
}

// Follows a store through a stall: refused writes wait in memory, are retried at intervals, go out
// with the next successful write, and are lost only if the store closes while the file still
// refuses them.
TEST_F(KeyValueStoreTest, WritesTheFileRefusesAreKeptAndSavedLater) {
    sqlite3* other = nullptr;
    std::optional<FullDisk> fullDisk;
    struct Case {
        const char* name;
        std::function<void()> refuse;
        std::function<void()> allow;
        std::string said;
    };
    // The lambdas capture by reference because the connection and the guard do not exist yet; the
    // connection is opened anew for each case further down.
    const Case cases[] = {
        {"locked by another program",
         [&other] { ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK); },
         [&other] { ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK); },
         "locked by another program"},
        {"disk full", [&fullDisk] { fullDisk.emplace(); }, [&fullDisk] { fullDisk.reset(); }, "saving failed (disk I/O error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(std::filesystem::path(_path).parent_path());
        Trace::ClearLines();
        KeyValueStore store = LoggingStore();
        ASSERT_TRUE(store.Open(_path));
        ASSERT_EQ(sqlite3_open(_path.c_str(), &other), SQLITE_OK);
        std::vector<std::pair<std::string, std::string>> heard;
        store.SetWriteObserver([&heard](std::string_view key, std::string_view valueAsJson) { heard.emplace_back(key, valueAsJson); });
        store.SetInt("coins", 1);
        heard.clear();
        // Stands in for the frame loop: one call is one frame, and the store counts the calls
        // itself to space out its attempts.
        const auto retryFor = [&store](int frames) {
            for (int frame = 0; frame < frames; ++frame) store.RetryPendingWrites();
        };

        c.refuse();
        store.SetInt("coins", 2);
        {
            KeyValueStore::Transaction together(store);
            store.SetInt("levelKey", 2);
            store.SetInt("levelIdKey", 3);
        }
        // A whole interval, so that a retry falls due while the file still refuses. The count then
        // starts over, which the check of interval - 1 and 1 frames below relies on.
        retryFor(KeyValueStore::retryIntervalFrames);
        // Read back as written, though not saved yet: said once, not once per write or retry.
        EXPECT_EQ(store.GetInt("coins"), 2);
        EXPECT_EQ(store.GetInt("levelKey"), 2);
        EXPECT_TRUE(store.HasPendingWrites());
        EXPECT_TRUE(heard.empty());
        std::vector<std::string> warnings = Logged("warning");
        // Three writes in two commits and a retry have failed by now, yet they belong to one stall
        // and give one warning.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_THAT(warnings[0], ::testing::HasSubstr(c.said));
        EXPECT_THAT(warnings[0], ::testing::HasSubstr(_path));
        EXPECT_TRUE(Logged("error").empty());

        // Saved a few frames after the file takes writes again, all together, and heard then.
        c.allow();
        retryFor(KeyValueStore::retryIntervalFrames - 1);
        EXPECT_TRUE(store.HasPendingWrites()) << "retries are spaced out";
        retryFor(1);
        EXPECT_FALSE(store.HasPendingWrites());
        EXPECT_EQ(SqlText("SELECT group_concat(key || '=' || value, ' ') FROM (SELECT * FROM kv ORDER BY key)"),
                  "coins=2 levelIdKey=3 levelKey=2");
        const std::vector<std::pair<std::string, std::string>> expected = {
            {"coins", "2"}, {"levelKey", "2"}, {"levelIdKey", "3"}};
        EXPECT_EQ(heard, expected);
        // The end of the stall is reported once too, at info level, however many writes were
        // waiting.
        EXPECT_EQ(Logged("info").size(), 1u);

        // The next write saves what waits as well, and a new stall is said again.
        c.refuse();
        store.SetInt("coins", 3);
        c.allow();
        // The file takes writes again, but no retry has run since. This write carries the waiting
        // coins=3 with it, so both are in the file right after the call.
        store.SetString("name", "Robin");
        EXPECT_EQ(SqlText("SELECT group_concat(key || '=' || value, ' ') FROM (SELECT * FROM kv ORDER BY key)"),
                  "coins=3 levelIdKey=3 levelKey=2 name=Robin");
        EXPECT_EQ(Logged("warning").size(), 2u);

        // Closing while still refused is the last try: what cannot be saved then is reported lost.
        c.refuse();
        store.SetInt("coins", 4);
        store.Close();
        // The lock or limit is lifted only after Close has given up. The 4 therefore never reaches
        // the file, and the last query still finds 3.
        c.allow();
        sqlite3_close(other);
        const std::vector<std::string> errors = Logged("error");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], ::testing::HasSubstr("lost"));
        EXPECT_EQ(SqlText("SELECT value FROM kv WHERE key = 'coins'"), "3");
    }
}

TEST_F(KeyValueStoreTest, MovedFromAndClosedStoresDoNothing) {
    KeyValueStore first = LoggingStore();
    ASSERT_TRUE(first.Open(_path));
    first.SetInt("coins", 9);
    KeyValueStore second(std::move(first));
    EXPECT_EQ(second.GetInt("coins"), 9);
    EXPECT_TRUE(second.IsPersistent());

    // The moved-from store has no file and no memory fallback either: the write is dropped and the
    // read gives the default. The 9 read at the end shows that the file was not touched.
    first.SetInt("coins", 1);
    EXPECT_EQ(first.GetInt("coins", -1), -1);
    EXPECT_FALSE(first.IsPersistent());

    KeyValueStore third = LoggingStore();
    third = std::move(second);
    third.Close();
    third.SetString("name", "lost");
    // The riskiest call on a closed store, since it would empty the file if it still reached it.
    // Reopening below finds coins at 9 and shows that it did not.
    third.DeleteAll();
    third.Flush();
    EXPECT_EQ(third.GetString("name", "default"), "default");
    EXPECT_FALSE(third.HasKey("coins"));

    ASSERT_TRUE(third.Open(_path));
    EXPECT_EQ(third.GetInt("coins"), 9);
}

namespace {

// Environment variables belong to the process, so changes made here would leak into later tests.
// The old values are saved first and put back afterwards.
class DefaultPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            // The value is copied into a string because the pointer from getenv may become invalid
            // once setenv is called. An unset variable is kept as nullopt, apart from one that is
            // set but empty.
            _saved.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : _saved) Set(name.c_str(), value);
    }
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value.has_value()) {
            // The 1 tells setenv to replace an existing value; with 0, the old one would stay.
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

}  // namespace

TEST_F(DefaultPathTest, FollowsXdgDataHomeThenHome) {
    struct Case {
        std::optional<std::string> dataHome;
        std::optional<std::string> home;
        std::string expected;
    };
    // An absolute XDG_DATA_HOME wins. A relative, empty or unset one is passed over in favour of
    // .local/share under HOME. If HOME is empty or unset as well, the result is a plain file name,
    // relative to the working directory.
    const Case cases[] = {
        {"/data", "/home/archer", "/data/quiver/store.db"},
        {"relative/data", "/home/archer", "/home/archer/.local/share/quiver/store.db"},
        {"", "/home/archer", "/home/archer/.local/share/quiver/store.db"},
        {std::nullopt, "/home/archer", "/home/archer/.local/share/quiver/store.db"},
        {std::nullopt, "", "quiver-store.db"},
        {std::nullopt, std::nullopt, "quiver-store.db"},
    };
    for (const Case& c : cases) {
        Set("XDG_DATA_HOME", c.dataHome);
        Set("HOME", c.home);
        EXPECT_EQ(KeyValueStore::DefaultPath(), c.expected) << c.dataHome.value_or("(unset)") << " " << c.home.value_or("(unset)");
    }
}
