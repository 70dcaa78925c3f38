#pragma once

#include <string>

struct sqlite3;

// The file side of the key-value store: making, checking, describing and moving aside the SQLite
// file that holds saved progress. Every function returns SQLite result codes or plain values,
// never throws and never logs: the store reports what they find.
namespace engine::storefile {

// SQL that gives an empty database the store's one table and layout version, in a transaction.
std::string CreateSchemaSql();
// True for result codes that mean the file is no sound database (rather than unreachable).
bool IsDamage(int resultCode);
// Creates the folders above path; false with *reason when they cannot be made.
bool CreateParentFolder(const std::string& path, std::string* reason);
// Runs SQL that returns no rows of interest.
int Execute(sqlite3* db, const std::string& sql);
// *layout is empty when the database holds no tables, "ok" when it holds the store's layout,
// otherwise a description of what it holds.
int DescribeLayout(sqlite3* db, std::string* layout);
// Checks the file without writing to it. Sets *damage when it reads but is no sound store, and
// *empty when it holds no tables yet.
int CheckFile(sqlite3* db, std::string* damage, bool* empty);
// Sets the durability settings (WAL, full sync) and gives an empty file its table; *mode is the
// journal mode the file got ("wal" unless the file system cannot share memory).
int Configure(sqlite3* db, bool empty, std::string* mode);
// An SQLite "file:" URI for path with the given query options ("mode=ro").
std::string FileUri(const std::string& path, const char* options);
// Why the file at path (or its folder) cannot be written, as the effective user sees it; empty
// when the file system allows it.
std::string WhyNotWritable(const std::string& path);
// SQLite's message for the last failure on db, with the system's reason when there is one.
std::string ErrorText(sqlite3* db, int rc);
// True when the file at path exists and is not empty.
bool FileHasBytes(const std::string& path);
// Renames path to "<path>.corrupt-<UTC time>" (with a number when taken), its -wal and -shm files
// along with it; false, with *error saying why, when that fails.
bool MoveAside(const std::string& path, std::string* asidePath, std::string* error);

}  // namespace engine::storefile
