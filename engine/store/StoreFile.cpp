#include "engine/store/StoreFile.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include <sqlite3.h>

namespace engine::storefile {

namespace {

// Bumped when the layout of kv changes; a file with another number is not ours to read.
constexpr int schemaVersion = 1;

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    std::array<char, 32> text{};
    const size_t length = std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &parts);
    return std::string(text.data(), length);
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

}  // namespace

// The value column has no type, so each value keeps the SQLite type it was written with.
std::string CreateSchemaSql() {
    return "BEGIN;"
           "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID;"
           "PRAGMA user_version = " + std::to_string(schemaVersion) + ";"
           "COMMIT;";
}

bool IsDamage(int resultCode) {
    const int primary = resultCode & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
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

// An SQLite URI for path (percent-encoding everything but plain path characters) with options.
std::string FileUri(const std::string& path, const char* options) {
    // An absolute path gets an empty authority, so a path that starts "//" is not read as a host.
    std::string uri = path.starts_with('/') ? "file://" : "file:";
    for (const unsigned char c : path) {
        if (std::isalnum(c) != 0 || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            std::array<char, 4> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "%%%02X", c);
            uri += escaped.data();
        }
    }
    return uri + "?" + options;
}

// Why path cannot be written, in words a player can act on; empty when the file system allows it
// (then SQLite's own message says why). Checked with the effective user, as the game runs.
std::string WhyNotWritable(const std::string& path) {
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        return "the file is read-only: " + std::string(std::strerror(errno));
    }
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    if (faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0) {
        return "its folder '" + folder.string() + "' is read-only: " + std::string(std::strerror(errno));
    }
    return {};
}

// SQLite's message with the system's, which says why a file operation failed ("No space left").
std::string ErrorText(sqlite3* db, int rc) {
    if (db == nullptr) {
        return sqlite3_errstr(rc);
    }
    std::string text = sqlite3_errmsg(db);
    const int systemError = sqlite3_system_errno(db);
    if (systemError != 0) {
        text += std::string(": ") + std::strerror(systemError);
    }
    return text;
}

bool FileHasBytes(const std::string& path) {
    std::error_code error;
    return std::filesystem::file_size(path, error) > 0 && !error;
}

bool MoveAside(const std::string& path, std::string* asidePath, std::string* error) {
    const std::string base = path + ".corrupt-" + UtcStamp();
    std::error_code code;
    *asidePath = base;
    for (int attempt = 2; std::filesystem::exists(*asidePath, code); ++attempt) {
        *asidePath = base + "-" + std::to_string(attempt);
    }
    std::filesystem::rename(path, *asidePath, code);
    if (code) {
        *error = "cannot move '" + path + "' to '" + *asidePath + "': " + code.message();
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string companion = path + suffix;
        if (!std::filesystem::exists(companion, code)) {
            continue;
        }
        std::filesystem::rename(companion, *asidePath + suffix, code);
        // A write-ahead log left behind would be replayed into the fresh store.
        if (code && !std::filesystem::remove(companion, code)) {
            *error = "cannot move or remove '" + companion + "': " + code.message();
            return false;
        }
    }
    return true;
}

}  // namespace engine::storefile
