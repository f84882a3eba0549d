#include "engine/backends/desktop/internal/StoreRecovery.hpp"

#include <sqlite3.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <system_error>

#include "engine/core/Log.hpp"
#include "engine/core/Numbers.hpp"

namespace eng::internal {
namespace {

namespace fs = std::filesystem;

// The table without its CHECK clause: enough to read the rows, which RowValue checks itself.
constexpr const char* kReadableTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID";
// The first table of every store the game made.
constexpr int kTableRootPage = 2;

struct Copy {
  fs::path file;
  ~Copy() {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(file.string() + suffix, ec);
  }
};

// The page size a file's pages have when its header no longer says: the largest that divides
// the file and puts a B-tree page where the first table's root page begins (page 2, right after
// the first page); 4096 when none does.
unsigned InferPageSize(std::fstream& f, std::uintmax_t fileSize) {
  for (unsigned size = 65536; size >= 512; size /= 2) {
    if (fileSize < 2u * size || fileSize % size != 0) continue;
    char kind = 0;
    f.clear();
    f.seekg(static_cast<std::streamoff>(size));
    if (!f.read(&kind, 1)) continue;
    if (kind == 0x02 || kind == 0x05 || kind == 0x0A || kind == 0x0D) return size;
  }
  f.clear();
  return 4096;
}

// Puts back the fixed parts of the 100-byte header, so a flipped byte there does not hide every row.
void MendHeader(const fs::path& file) {
  std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
  unsigned char h[24] = {};
  if (!f.read(reinterpret_cast<char*>(h), sizeof h)) return;
  static const char kMagic[16] = "SQLite format 3";  // with its NUL
  std::memcpy(h, kMagic, 16);
  unsigned size = (unsigned{h[16]} << 8) | h[17];
  bool sizeOk = size == 1 || (size >= 512 && size <= 32768 && std::has_single_bit(size));
  if (!sizeOk) {
    std::error_code ec;
    const unsigned inferred = InferPageSize(f, fs::file_size(file, ec));
    h[16] = static_cast<unsigned char>((inferred >> 8) & 0xFF);  // 65536 is written as 1
    h[17] = static_cast<unsigned char>(inferred & 0xFF);
    if (inferred == 65536) h[16] = 0, h[17] = 1;
  }
  for (int i : {18, 19})
    if (h[i] != 1 && h[i] != 2) h[i] = 2;
  h[20] = 0;  // no reserved bytes at the end of a page: none of our stores has them
  h[21] = 64;
  h[22] = 32;
  h[23] = 32;
  f.seekp(0);
  f.write(reinterpret_cast<const char*>(h), sizeof h);
}

bool CanReadTable(sqlite3* db) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &s, nullptr);
  sqlite3_finalize(s);
  return rc == SQLITE_OK;
}

// Rewrites the table's entry in the schema when its text no longer parses (or is gone).
void MendSchema(sqlite3* db) {
  sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
  sqlite3_int64 rowid = -1;
  int root = kTableRootPage;
  sqlite3_stmt* s = nullptr;
  // Ours by name, else the one table there is (its name may be the damaged part).
  if (sqlite3_prepare_v2(db,
                         "SELECT rowid, rootpage FROM sqlite_schema WHERE type = 'table' "
                         "ORDER BY name = 'prefs' DESC, rowid LIMIT 1",
                         -1, &s, nullptr) == SQLITE_OK &&
      sqlite3_step(s) == SQLITE_ROW) {
    rowid = sqlite3_column_int64(s, 0);
    if (sqlite3_column_type(s, 1) == SQLITE_INTEGER && sqlite3_column_int(s, 1) > 1) root = sqlite3_column_int(s, 1);
  }
  sqlite3_finalize(s);
  const char* sql = rowid >= 0 ? "UPDATE sqlite_schema SET type = 'table', name = 'prefs', tbl_name = 'prefs', "
                                 "rootpage = ?1, sql = ?2 WHERE rowid = ?3"
                               : "INSERT INTO sqlite_schema(type, name, tbl_name, rootpage, sql) "
                                 "VALUES('table', 'prefs', 'prefs', ?1, ?2)";
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK) {
    sqlite3_bind_int(s, 1, root);
    sqlite3_bind_text(s, 2, kReadableTable, -1, SQLITE_STATIC);
    if (rowid >= 0) sqlite3_bind_int64(s, 3, rowid);
    sqlite3_step(s);
  }
  sqlite3_finalize(s);
}

// Rows in key order until the first error, then from the other end until the next one: what
// lies between the two is lost, everything before and after it is kept.
void ReadRows(sqlite3* db, std::map<std::string, StoreValue>& rows) {
  for (const char* sql : {"SELECT key, kind, value FROM prefs ORDER BY key", "SELECT key, kind, value FROM prefs ORDER BY key DESC"}) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
      sqlite3_finalize(s);
      return;
    }
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      const char* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      if (!key || sqlite3_column_type(s, 0) != SQLITE_TEXT) continue;
      if (auto v = RowValue(s)) rows.emplace(std::string(key, static_cast<size_t>(sqlite3_column_bytes(s, 0))), std::move(*v));
    }
    sqlite3_finalize(s);
    if (rc == SQLITE_DONE) return;  // read to the end: nothing lies behind an error
  }
}

struct Attempt {
  std::map<std::string, StoreValue> rows;
  bool intact = false;
};

Attempt ReadCopy(const fs::path& aside, const fs::path& copy, bool withLog) {
  Attempt a;
  std::error_code ec;
  fs::copy_file(aside, copy, fs::copy_options::overwrite_existing, ec);
  if (!ec && withLog) fs::copy_file(aside.string() + "-wal", copy.string() + "-wal", fs::copy_options::overwrite_existing, ec);
  if (ec) {
    log::error("store", "cannot copy ", aside.string(), " to read it back: ", ec.message());
    return a;
  }
  MendHeader(copy);
  for (int pass = 0; pass < 2; ++pass) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      sqlite3_close_v2(db);
      return a;
    }
    sqlite3_busy_timeout(db, 100);
    if (!CanReadTable(db)) {
      if (pass == 0) MendSchema(db);
      sqlite3_close_v2(db);  // the mended schema is read by the next connection
      continue;
    }
    ReadRows(db, a.rows);
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
      const unsigned char* first = sqlite3_column_text(s, 0);
      a.intact = first && std::strcmp(reinterpret_cast<const char*>(first), "ok") == 0;
    }
    sqlite3_finalize(s);
    sqlite3_close_v2(db);
    break;
  }
  return a;
}

}  // namespace

std::optional<StoreValue> RowValue(sqlite3_stmt* s) {
  if (sqlite3_column_type(s, 1) != SQLITE_INTEGER) return std::nullopt;
  sqlite3_int64 kind = sqlite3_column_int64(s, 1);
  int type = sqlite3_column_type(s, 2);
  sqlite3_int64 number = sqlite3_column_int64(s, 2);
  if (kind == kKindInt && type == SQLITE_INTEGER && number >= std::numeric_limits<int32_t>::min() &&
      number <= std::numeric_limits<int32_t>::max()) {
    return StoreValue{static_cast<int32_t>(number)};
  }
  if (kind == kKindFloat && type == SQLITE_INTEGER && number >= 0 && number <= std::numeric_limits<uint32_t>::max()) {
    return StoreValue{FloatFromBits(static_cast<uint32_t>(number))};
  }
  if (kind == kKindText && type == SQLITE_TEXT) {
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
    return StoreValue{std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 2)))};
  }
  return std::nullopt;
}

std::vector<StoreRow> RecoverRows(const fs::path& aside) {
  std::error_code ec;
  const bool hasLog = fs::file_size(aside.string() + "-wal", ec) > 0 && !ec;
  Copy copy{aside.parent_path() / ("." + aside.filename().string() + ".reading")};
  Attempt best = ReadCopy(aside, copy.file, hasLog);
  if (hasLog && !best.intact) {
    // A log left from another state of the file can spoil a good file: try the file alone.
    { Copy clear{copy.file}; }
    Attempt alone = ReadCopy(aside, copy.file, false);
    if (alone.intact || alone.rows.size() > best.rows.size()) best = std::move(alone);
  }
  return {std::make_move_iterator(best.rows.begin()), std::make_move_iterator(best.rows.end())};
}

}  // namespace eng::internal
