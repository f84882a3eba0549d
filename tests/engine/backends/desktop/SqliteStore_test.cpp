/*
 * Tests a key-value store kept in an SQLite file, from plain reads and writes to recovery after
 * damage, locks, a full disk and a killed process. The kind rules run against the in-memory store
 * as well, so both must behave alike. Most other checks go round the store, by raw bytes or a
 * separate SQLite connection, so that what it claims is compared with what the file holds. The
 * usual path is to write and save, close or disturb the file, then open it again and compare rows,
 * notices and log lines.
 */
#include "engine/backends/desktop/SqliteStore.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <thread>

#include "engine/backends/headless/MemoryStore.hpp"
#include "tests/support/LogCapture.hpp"
#include "tests/support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;
using eng::SqliteStore;
using test_support::LogCapture;
using test_support::TempDir;

// A file that cannot be opened also gives "", so a caller that needs real content has to check for
// an empty result.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// With a negative position the file is created or emptied first. Otherwise it must already exist,
// and the bytes there are overwritten in place while the rest stays.
void WriteBytes(const fs::path& file, const std::string& bytes, std::streamoff at = -1) {
  std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out | (at < 0 ? std::ios::trunc : std::ios::openmode{}));
  if (at >= 0) f.seekp(at);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on the file through a connection of the test's own; returns the first column
// of the first row ("" when none).
std::string Sql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_stmt* stmt = nullptr;
  std::string result;
  // sqlite3_prepare_v2 compiles one statement and moves rest past it, so a text of several
  // statements runs in order. A later statement that gives a row replaces the earlier result.
  for (const char* rest = sql.c_str(); *rest;) {
    if (sqlite3_prepare_v2(db, rest, -1, &stmt, &rest) != SQLITE_OK) {
      result = std::string("error: ") + sqlite3_errmsg(db);
      break;
    }
    // Only blanks or a comment were left: SQLite reports success but gives no statement.
    if (!stmt) break;
    if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0)) {
      result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    // Each statement must be finalized before the close, because sqlite3_close refuses a
    // connection that still has one.
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return result;
}

// ---- kind rules, shared by the real store and the test double -------------------------

struct StoreMaker {
  // The name becomes part of the test name and is also compared in a test body, to tell the store
  // that keeps nothing on disk.
  const char* name;
  std::function<std::unique_ptr<eng::Store>(const fs::path& dir)> make;
};

class StoreKinds : public testing::TestWithParam<StoreMaker> {
 protected:
  // The order of these two fields matters: the store is made from the folder's path, and
  // destruction in reverse order closes the store before the folder object goes.
  TempDir dir;
  std::unique_ptr<eng::Store> store = GetParam().make(dir.path());
};

TEST_P(StoreKinds, ReadsOfAbsentKeysAndOtherKindsGiveTheReadersDefault) {
  struct Case {
    const char* key;
    std::function<void(eng::Store&)> write;
    bool has;
    int32_t asInt;
    float asFloat;
    std::string asText;
  };
  // The loop passes -1, -1.5f and "def" as defaults, so each expected default shows a refused
  // read. The text "7", for example, reads as the integer -1, not 7: kinds are not converted.
  const Case cases[] = {
      {"Absent", [](eng::Store&) {}, false, -1, -1.5f, "def"},
      {"Int", [](eng::Store& s) { s.SetInt("Int", 7); }, true, 7, -1.5f, "def"},
      {"Float", [](eng::Store& s) { s.SetFloat("Float", 2.25f); }, true, -1, 2.25f, "def"},
      {"Text", [](eng::Store& s) { s.SetString("Text", "7"); }, true, -1, -1.5f, "7"},
      {"EmptyText", [](eng::Store& s) { s.SetString("EmptyText", ""); }, true, -1, -1.5f, ""},
      // A later write of another kind replaces the kind.
      {"IntThenText", [](eng::Store& s) { s.SetInt("IntThenText", 3); s.SetString("IntThenText", "x"); }, true, -1,
       -1.5f, "x"},
      {"TextThenFloat", [](eng::Store& s) { s.SetString("TextThenFloat", "x"); s.SetFloat("TextThenFloat", 0.5f); },
       true, -1, 0.5f, "def"},
      // Keys are case-sensitive: "coin" is another key than "Coin".
      {"coin", [](eng::Store& s) { s.SetInt("Coin", 9); }, false, -1, -1.5f, "def"},
  };
  // All cases write into one store before any is read, so their keys must not clash. The last case
  // depends on this: "Coin" is there when "coin" is looked up.
  for (const Case& c : cases) c.write(*store);
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.key) + (round ? " after save and reopen" : ""));
      EXPECT_EQ(store->HasKey(c.key), c.has);
      EXPECT_EQ(store->GetInt(c.key, -1), c.asInt);
      EXPECT_EQ(store->GetFloat(c.key, -1.5f), c.asFloat);
      EXPECT_EQ(store->GetString(c.key, "def"), c.asText);
    }
    ASSERT_TRUE(store->Save());
    // Another memory store would start empty, so only the file-backed store goes through the
    // second round.
    if (std::string(GetParam().name) == "Memory") break;
    // Closes the old store first. Assigning directly would build the new one while the old still
    // had the file open.
    store.reset();
    store = GetParam().make(dir.path());
  }
}

TEST_P(StoreKinds, EntriesAreSortedWithTheirKinds) {
  store->SetString("b", "x");
  store->SetInt("a", 1);
  store->SetFloat("B", 2.0f);
  auto entries = store->Entries();
  ASSERT_EQ(entries.size(), 3u);
  // Keys sort by byte value, so the capital "B" (0x42) comes before "a" (0x61).
  EXPECT_EQ(entries[0].key, "B");
  EXPECT_EQ(entries[0].kind(), eng::ValueKind::Float);
  EXPECT_EQ(entries[1].key, "a");
  EXPECT_EQ(entries[1].kind(), eng::ValueKind::Int);
  EXPECT_EQ(entries[2].key, "b");
  EXPECT_EQ(entries[2].kind(), eng::ValueKind::Text);
  EXPECT_EQ(store->Entry("b")->value, eng::StoreValue{std::string("x")});
  EXPECT_FALSE(store->Entry("c").has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Stores, StoreKinds,
    testing::Values(StoreMaker{"Sqlite",
                               [](const fs::path& dir) { return std::make_unique<SqliteStore>(dir / "prefs.sqlite"); }},
                    StoreMaker{"Memory", [](const fs::path&) { return std::make_unique<eng::MemoryStore>(); }}),
    [](const auto& param) { return std::string(param.param.name); });

// ---- persistence ----------------------------------------------------------------------

TEST(SqliteStore, ValuesSurviveReopeningBitForBit) {
  TempDir dir;
  const fs::path file = dir / "prefs.sqlite";
  // These are values that a detour through text or an ordinary comparison could blur: -0.0f equals
  // 0.0f, and a NaN does not equal even itself.
  const float floats[] = {0.1f,
                          1.0f / 3.0f,
                          -0.0f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::lowest(),
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::infinity(),
                          std::bit_cast<float>(0x7fc00123u)};  // a NaN with a payload
  // The text with a zero byte needs its length spelled out (3 + 1 + 6 = 10), since a string built
  // from the bare literal would end at that byte.
  const std::string texts[] = {"", "101_1", "5", "line\nbreak\ttab", std::string("nul\0inside", 10), "한국어 テキスト"};
  {
    // The inner scope closes this store, so the values below come from the file and not from its
    // memory.
    SqliteStore store(file);
    EXPECT_TRUE(store.Save()) << "nothing changed: nothing to write";
    for (size_t i = 0; i < std::size(floats); ++i) store.SetFloat("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < std::size(texts); ++i) store.SetString("t" + std::to_string(i), texts[i]);
    store.SetInt("min", std::numeric_limits<int32_t>::min());
    store.SetInt("max", std::numeric_limits<int32_t>::max());
    ASSERT_TRUE(store.Save());
  }
  SqliteStore store(file);
  EXPECT_FALSE(store.RecoveryNotice().has_value());
  for (size_t i = 0; i < std::size(floats); ++i) {
    // Compares bit patterns, which tells the sign of zero and the NaN payload apart where
    // comparing floats cannot.
    EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat("f" + std::to_string(i))), std::bit_cast<uint32_t>(floats[i]))
        << "float " << i;
  }
  for (size_t i = 0; i < std::size(texts); ++i) EXPECT_EQ(store.GetString("t" + std::to_string(i)), texts[i]);
  EXPECT_EQ(store.GetInt("min"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(store.GetInt("max"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(Sql(file, "PRAGMA user_version"), std::to_string(SqliteStore::kSchemaVersion));
  // WAL mode is recorded in the database file, so a connection that never asked for it sees it
  // too.
  EXPECT_EQ(Sql(file, "PRAGMA journal_mode"), "wal");
}

// ---- damaged files ---------------------------------------------------------------------

using Rows = std::map<std::string, eng::StoreValue>;

// A sorted map lets two stores, or a store and an expected set, be compared with a plain ==.
Rows RowsOf(const eng::Store& store) {
  Rows rows;
  for (const eng::StoreEntry& e : store.Entries()) rows.emplace(e.key, e.value);
  return rows;
}

// A store of `keys` text keys plus a balance, closed (so its log is folded into the file).
Rows MakeStoreWithKeys(const fs::path& file, int keys) {
  SqliteStore store(file);
  // The letter follows the index, so key0 holds forty "a" and key27 forty "b". A value that ended
  // up under the wrong key would mostly show. With the balance, 400 keys make 401 rows.
  for (int i = 0; i < keys; ++i) store.SetString("key" + std::to_string(i), std::string(40, 'a' + i % 26));
  store.SetInt("CoinAmount", 123456);
  EXPECT_TRUE(store.Save());
  return RowsOf(store);
}

// What plain SQLite still reads from a copy of the files: rows in key order up to the first
// error, those of a known kind only. The store must keep at least these.
Rows PlainlyReadableRows(const fs::path& file) {
  // Works on a copy because opening a database with a log can change the files, and the test later
  // compares the originals byte for byte. The log has to carry the copy's name plus "-wal", or
  // SQLite would not find it.
  TempDir copy;
  const fs::path c = copy / "copy.sqlite";
  fs::copy_file(file, c);
  if (fs::exists(file.string() + "-wal")) fs::copy_file(file.string() + "-wal", c.string() + "-wal");
  Rows rows;
  sqlite3* db = nullptr;
  sqlite3_open(c.c_str(), &db);
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &stmt, nullptr) == SQLITE_OK) {
    // The end of the table and a damaged page both end the loop, and the rows read before either
    // are kept.
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      std::string key(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
      int kind = sqlite3_column_int(stmt, 1);
      // Integers and texts are enough here, as MakeStoreWithKeys writes no other kind. The column
      // type is checked too, since a damaged row may hold a value that does not fit its kind.
      if (kind == 0 && sqlite3_column_type(stmt, 2) == SQLITE_INTEGER) {
        rows.emplace(key, static_cast<int32_t>(sqlite3_column_int64(stmt, 2)));
      } else if (kind == 2 && sqlite3_column_type(stmt, 2) == SQLITE_TEXT) {
        rows.emplace(key, std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2))));
      }
    }
  }
  // When the prepare failed, stmt is null, which sqlite3_finalize accepts as a no-op.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return rows;
}

// XOR with a nonzero mask changes the byte whatever it was, so the damage cannot turn out to be
// none. A failed assertion leaves only this helper, not the test that called it.
void FlipByteAt(const fs::path& file, std::streamoff at) {
  std::string bytes = ReadBytes(file);
  ASSERT_LT(static_cast<size_t>(at), bytes.size());
  WriteBytes(file, std::string(1, static_cast<char>(bytes[static_cast<size_t>(at)] ^ 0x5a)), at);
}

// Changes one byte of the table's CREATE text in page 1: in the CHECK clause, where the text
// still parses but every check of a row fails with an error ("typeox"), or where it no
// longer parses at all ("BXTWEEN").
void DamageSchemaText(const fs::path& file, const std::string& near, size_t offset) {
  // One character is swapped for another, so the text keeps its length and nothing else in the
  // page moves. Only the first match is touched.
  std::string bytes = ReadBytes(file);
  size_t at = bytes.find(near);
  ASSERT_NE(at, std::string::npos);
  WriteBytes(file, "x", static_cast<std::streamoff>(at + offset));
}

enum class Expect {
  AllRows,       // set aside, every row of the original store recovered
  NoRows,        // set aside, nothing to recover (not a store, or one of another version)
  ReadableRows,  // opened or set aside, with at least every row plain SQLite still reads
};

// One way of spoiling a file, with the outcome wanted. For the other outcomes than AllRows, the
// rows returned are either empty or the upper limit of what may be kept.
struct DamagedFile {
  const char* name;
  // Damages the file; returns the rows a recovery should bring back (for AllRows).
  std::function<Rows(const fs::path& file)> make;
  Expect expect;
};

class SqliteStoreDamagedFile : public testing::TestWithParam<DamagedFile> {};

TEST_P(SqliteStoreDamagedFile, IsOpenedOrSetAsideAsFoundWithItsReadableRows) {
  TempDir dir;
  const fs::path file = dir / "prefs.sqlite";
  const Rows original = GetParam().make(file);
  // The bytes of the file and its log are taken before anything opens them, as they are the
  // reference for "kept as found".
  const std::string bytes = ReadBytes(file);
  const bool hadWal = fs::exists(file.string() + "-wal");
  const std::string walBytes = hadWal ? ReadBytes(file.string() + "-wal") : "";
  const Rows readable = PlainlyReadableRows(file);
  ASSERT_FALSE(bytes.empty());

  // Capturing has to start before the store is built, because the constructor does the opening and
  // logs what it moved.
  LogCapture log;
  Rows kept;
  {
    SqliteStore store(file);
    ASSERT_TRUE(store.IsOpen()) << testing::PrintToString(log.lines());
    kept = RowsOf(store);
    const eng::StoreNotice notice = store.Notice();
    // A ReadableRows case may end either way, so it is held to the set-aside rules only if the
    // store did set the file aside. The other cases must have done so.
    if (GetParam().expect != Expect::ReadableRows || store.SetAsidePath()) {
      ASSERT_TRUE(store.SetAsidePath().has_value()) << testing::PrintToString(log.lines());
      const fs::path aside = *store.SetAsidePath();
      EXPECT_EQ(aside.parent_path(), dir.path());
      EXPECT_TRUE(aside.filename().string().starts_with("prefs-broken-")) << aside;
      // Comparing inside EXPECT_TRUE keeps a failure from printing whole binary files.
      EXPECT_TRUE(ReadBytes(aside) == bytes) << "the file set aside is not the one found";
      if (hadWal) {
        EXPECT_TRUE(ReadBytes(aside.string() + "-wal") == walBytes) << "its log was not kept as found";
      }
      // The new store may have a log of its own, so a log beside the file is no failure by itself.
      // Only a non-empty one with the old bytes is.
      EXPECT_FALSE(fs::exists(file.string() + "-wal") && fs::file_size(file.string() + "-wal") > 0 &&
                   ReadBytes(file.string() + "-wal") == walBytes)
          << "the old log was left for the new file to replay";
      EXPECT_EQ(notice.kind, eng::StoreNotice::Kind::SetAside);
      EXPECT_EQ(notice.keptAs, aside);
      EXPECT_EQ(notice.recoveredKeys, kept.size());
      ASSERT_TRUE(store.RecoveryNotice().has_value());
      EXPECT_NE(store.RecoveryNotice()->find(aside.filename().string()), std::string::npos);
      EXPECT_TRUE(log.has("store: error:", "moved it to")) << testing::PrintToString(log.lines());
    } else {
      EXPECT_EQ(notice.kind, eng::StoreNotice::Kind::None);
    }
    switch (GetParam().expect) {
      case Expect::AllRows: EXPECT_EQ(kept, original); break;
      case Expect::NoRows: EXPECT_TRUE(kept.empty()) << kept.size() << " rows"; break;
      case Expect::ReadableRows:
        // The kept rows are bounded from both sides: every row plain SQLite can read must be
        // there, and the loop after this one rejects any row or value the original store did not
        // hold.
        for (const auto& [key, value] : readable) {
          auto it = kept.find(key);
          EXPECT_TRUE(it != kept.end() && it->second == value) << "lost the readable key " << key;
        }
        for (const auto& [key, value] : kept) {
          auto it = original.find(key);
          EXPECT_TRUE(it != original.end() && it->second == value) << "kept a key that was never saved: " << key;
        }
        break;
    }
    // A store that has just recovered must also take new writes. This comes after the row checks,
    // since it changes the balance.
    store.SetInt("CoinAmount", 5);
    EXPECT_TRUE(store.Save());
  }
  // The recovered rows are in the new file, and it opens without a word.
  SqliteStore again(file);
  EXPECT_EQ(again.Notice().kind, eng::StoreNotice::Kind::None);
  EXPECT_FALSE(again.RecoveryNotice().has_value());
  // Brings the expectation in line with the write above. For a NoRows case, this single key is
  // then the whole content.
  kept["CoinAmount"] = int32_t{5};
  EXPECT_EQ(RowsOf(again), kept);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SqliteStoreDamagedFile,
    testing::Values(
        DamagedFile{"NotSqlite", [](const fs::path& f) { WriteBytes(f, "CoinAmount=5\nthis is no database\n"); return Rows{}; },
                    Expect::NoRows},
        DamagedFile{"Garbage",
                    [](const fs::path& f) {
                      // The generator's output for a given seed is fixed by the C++ standard, so
                      // each run tests the same 20480 bytes.
                      std::mt19937 rng(7);
                      std::string bytes(5 * 4096, '\0');
                      for (char& c : bytes) c = static_cast<char>(rng());
                      WriteBytes(f, bytes);
                      return Rows{};
                    },
                    Expect::NoRows},
        DamagedFile{"Zeroed",
                    [](const fs::path& f) {
                      MakeStoreWithKeys(f, 400);
                      // Keeps the size of a real store while wiping its content, so the length
                      // alone gives no hint of the damage.
                      WriteBytes(f, std::string(fs::file_size(f), '\0'));
                      return Rows{};
                    },
                    Expect::NoRows},
        DamagedFile{"AnotherSchema",
                    [](const fs::path& f) {
                      // A sound SQLite database, but without the prefs table, so there is nothing
                      // the store could take over.
                      Sql(f, "CREATE TABLE scores(name, points); INSERT INTO scores VALUES('a', 1)");
                      return Rows{};
                    },
                    Expect::NoRows},
        DamagedFile{"NewerSchemaVersion",
                    [](const fs::path& f) {
                      MakeStoreWithKeys(f, 3);
                      // The four rows are intact and readable, yet none may be recovered: the
                      // version alone decides that the content is not to be interpreted.
                      Sql(f, "PRAGMA user_version=99");
                      return Rows{};
                    },
                    Expect::NoRows},
        DamagedFile{"HeaderBytesFlipped",
                    [](const fs::path& f) {
                      Rows rows = MakeStoreWithKeys(f, 400);
                      FlipByteAt(f, 3);   // in the magic text
                      // The page size is a big-endian number in bytes 16 and 17. For 4096 (0x1000)
                      // the second byte goes from 0x00 to 0x5a, giving 4186, which is no power of
                      // two and so not valid. The table's pages are untouched, hence AllRows.
                      FlipByteAt(f, 17);  // the page size
                      return rows;
                    },
                    Expect::AllRows},
        DamagedFile{"SchemaCheckChanged",
                    [](const fs::path& f) {
                      Rows rows = MakeStoreWithKeys(f, 400);
                      DamageSchemaText(f, "typeof(value) = 'text'", 5);
                      return rows;
                    },
                    Expect::AllRows},
        DamagedFile{"SchemaTextUnparsable",
                    [](const fs::path& f) {
                      Rows rows = MakeStoreWithKeys(f, 400);
                      DamageSchemaText(f, "BETWEEN 0 AND 4294967295", 1);
                      return rows;
                    },
                    Expect::AllRows},
        DamagedFile{"ValueOfNoKnownKind",
                    [](const fs::path& f) {
                      Rows rows = MakeStoreWithKeys(f, 3);
                      Sql(f, "PRAGMA ignore_check_constraints=1; INSERT INTO prefs VALUES('odd', 7, x'00')");
                      return rows;
                    },
                    Expect::AllRows},
        DamagedFile{"ValuePageFlipped",
                    [](const fs::path& f) {
                      Rows rows = MakeStoreWithKeys(f, 400);
                      // Starts at byte 3 of the fifth page, so the page type in byte 0 survives:
                      // the page still claims to be what it was, while its cell count and first
                      // cell pointers are nonsense.
                      WriteBytes(f, std::string(16, '\x5a'), 4 * 4096 + 3);  // a leaf page's header
                      return rows;
                    },
                    Expect::ReadableRows},
        DamagedFile{"DamagedPages",
                    [](const fs::path& f) {
                      Rows rows = MakeStoreWithKeys(f, 400);
                      WriteBytes(f, std::string(4096, '\x5a'), 2 * 4096);  // the third page
                      return rows;
                    },
                    Expect::ReadableRows},
        DamagedFile{"Truncated",
                    [](const fs::path& f) {
                      Rows rows = MakeStoreWithKeys(f, 400);
                      // The header still counts the pages that were cut off, so reads that reach
                      // them fail.
                      fs::resize_file(f, fs::file_size(f) / 2);
                      return rows;
                    },
                    Expect::ReadableRows},
        DamagedFile{"StaleLog",
                    [](const fs::path& f) {
                      // The log of an older, smaller store left beside the file: replaying it
                      // would give a file that is half another's.
                      TempDir other;
                      const fs::path o = other / "prefs.sqlite";
                      MakeStoreWithKeys(o, 150);
                      Rows rows = MakeStoreWithKeys(f, 400);
                      SqliteStore::Options options;
                      // These options keep the changes in the log. The case needs a log with
                      // content to copy, not one already folded into the file.
                      options.checkpointPages = 1 << 30;
                      options.checkpointIdle = std::chrono::milliseconds(0);
                      SqliteStore older(o, options);
                      // Changes 22 keys (0, 7, up to 147), all of which the larger store has too.
                      // If the foreign log were replayed, "older" would turn up among the
                      // recovered rows.
                      for (int i = 0; i < 150; i += 7) older.SetString("key" + std::to_string(i), "older");
                      EXPECT_TRUE(older.Save());
                      // The copy is taken while the older store is still open, since closing it
                      // would fold the log into its file.
                      fs::copy_file(o.string() + "-wal", f.string() + "-wal");
                      return rows;
                    },
                    Expect::AllRows}),
    [](const auto& param) { return std::string(param.param.name); });

// ---- failures that are not the file's fault -------------------------------------------

TEST(SqliteStore, AStoreThatCannotOpenLeavesTheFileAloneAndOpensAtALaterSave) {
  TempDir dir;
  const fs::path blocker = dir / "data";
  // A plain file sits where the store's folder should be, so no database can be opened below it.
  WriteBytes(blocker, "a file where the data folder should be");
  LogCapture log;
  SqliteStore store(blocker / "prefs.sqlite");
  EXPECT_FALSE(store.IsOpen());
  EXPECT_FALSE(store.RecoveryNotice().has_value());
  store.SetInt("CoinAmount", 12);
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(log.has("store: error:", "save failed")) << testing::PrintToString(log.lines());
  // A failed save loses nothing in memory: the value can still be read and waits for the next
  // save.
  EXPECT_EQ(store.GetInt("CoinAmount"), 12);
  EXPECT_EQ(ReadBytes(blocker), "a file where the data folder should be");

  fs::remove(blocker);
  // Nothing was set since the failed save and the folder does not exist yet, so this one call has
  // to create it, open the file and write the pending value.
  EXPECT_TRUE(store.Save());
  EXPECT_TRUE(store.IsOpen());
  EXPECT_EQ(SqliteStore(blocker / "prefs.sqlite").GetInt("CoinAmount"), 12);
}

// A file that exists but cannot be opened at start (held by another program, write-protected;
// a full disk does the same) must not turn into a first start that saves over it.
TEST(SqliteStore, AStoreUnreadableAtStartKeepsEveryValueOfTheFileOnceItOpens) {
  // The two functions share holder by reference, so the connection that block opens can be closed
  // by unblock. The write-protected case has no use for it.
  struct Cause {
    const char* name;
    // Makes the file unusable; false when this machine cannot (the case is then left out).
    std::function<bool(const fs::path& file, sqlite3*& holder)> block;
    std::function<void(const fs::path& file, sqlite3*& holder)> unblock;
  } causes[] = {
      {"held by another program",
       [](const fs::path& f, sqlite3*& holder) {
         // In WAL mode an exclusive transaction alone still lets others read. The exclusive
         // locking mode is what shuts them out, so the store cannot even open the file.
         return sqlite3_open(f.c_str(), &holder) == SQLITE_OK &&
                sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) ==
                    SQLITE_OK;
       },
       [](const fs::path&, sqlite3*& holder) {
         sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
         sqlite3_close(holder);
         holder = nullptr;
       }},
      // Immutable, so that even root cannot write it.
      {"write-protected",
       [](const fs::path& f, sqlite3*&) { return std::system(("chattr +i '" + f.string() + "' 2>/dev/null").c_str()) == 0; },
       [](const fs::path& f, sqlite3*&) { (void)std::system(("chattr -i '" + f.string() + "'").c_str()); }},
  };
  for (const Cause& cause : causes) {
    SCOPED_TRACE(cause.name);
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite";
    {
      SqliteStore store(file);
      store.SetInt("CoinAmount", 123456);
      store.SetInt("JewelAmount", 77);
      store.SetInt("FrontMoney_1.0.0", 1);
      store.SetString("Temp_Hair", "105_2");
      ASSERT_TRUE(store.Save());
    }
    sqlite3* holder = nullptr;
    if (!cause.block(file, holder)) {
      std::fprintf(stderr, "left out: the file cannot be made %s here\n", cause.name);
      // The connection may be open although taking the lock failed. If it was never opened,
      // closing null does nothing.
      sqlite3_close(holder);
      continue;
    }
    // Undoes the block on every way out of the loop body, including a failed ASSERT, which returns
    // at once. Without it an immutable file could stay behind. It refers to the cause, file and
    // holder, so it has to be declared after them.
    struct Unblock {
      const Cause& c;
      const fs::path& f;
      sqlite3*& h;
      bool done = false;
      void operator()() {
        // The flag makes the destructor a no-op after the explicit call, so the holder is not
        // closed twice.
        if (!done) c.unblock(f, h);
        done = true;
      }
      ~Unblock() { (*this)(); }
    } unblock{cause, file, holder};

    LogCapture log;
    SqliteStore::Options options;
    options.busyTimeout = std::chrono::milliseconds(10);
    SqliteStore store(file, options);
    ASSERT_FALSE(store.IsOpen());
    EXPECT_EQ(store.Notice().kind, eng::StoreNotice::Kind::CannotOpen);
    EXPECT_FALSE(store.SetAsidePath().has_value()) << "a file that cannot be read now is not damaged";
    // What a first start writes: the grant and the default look, and a key the file lacks.
    store.SetInt("CoinAmount", 10000);
    store.SetInt("JewelAmount", 3);
    store.SetInt("FrontMoney_1.0.0", 1);
    store.SetString("Temp_Hair", "101_1");
    store.SetInt("CharSlot0", 1);
    EXPECT_FALSE(store.Save());

    unblock();
    // Written after the file is free again but before the store has opened it, so even this latest
    // value must give way to the file's 123456.
    store.SetInt("CoinAmount", 10001);
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(store.IsOpen());
    EXPECT_EQ(store.Notice().kind, eng::StoreNotice::Kind::None);
    EXPECT_EQ(store.GetInt("CoinAmount"), 123456) << "the file's values replace those written meanwhile";
    EXPECT_EQ(store.GetString("Temp_Hair"), "105_2");

    // A second store reads the merged result from the file, which shows that the merge was saved
    // and not only held in memory.
    SqliteStore again(file);
    EXPECT_EQ(again.GetInt("CoinAmount"), 123456);
    EXPECT_EQ(again.GetInt("JewelAmount"), 77);
    EXPECT_EQ(again.GetString("Temp_Hair"), "105_2");
    EXPECT_EQ(again.GetInt("CharSlot0"), 1) << "keys the file did not hold are saved";
  }
}

TEST(SqliteStore, ASaveBlockedByAnotherWriterIsKeptAndRetried) {
  TempDir dir;
  const fs::path file = dir / "prefs.sqlite";
  SqliteStore::Options options;
  options.busyTimeout = std::chrono::milliseconds(10);
  SqliteStore store(file, options);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // Takes the write lock only. The store is already open, so it is the commit that fails after the
  // 10 ms wait, not the opening.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  LogCapture log;
  store.SetInt("CoinAmount", 5);
  store.SetString("Language", "en");
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(log.has("store: error:", "2 changed keys kept")) << testing::PrintToString(log.lines());
  EXPECT_EQ(store.GetInt("CoinAmount"), 5);

  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // Only CoinAmount is set again. "Language" can reach the file only if the failed save kept it.
  store.SetInt("CoinAmount", 6);
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(Sql(file, "SELECT value FROM prefs WHERE key = 'CoinAmount'"), "6");
  EXPECT_EQ(Sql(file, "SELECT value FROM prefs WHERE key = 'Language'"), "en");
}

TEST(SqliteStore, AFullDiskKeepsTheChangesAndTheFileAsItWas) {
  TempDir dir;
  const fs::path file = dir / "prefs.sqlite";
  SqliteStore::Options options;
  // At 4096 bytes a page the limit is 24576 bytes, far below the 100000 of the big text.
  options.maxPageCount = 6;  // a few pages: room for small keys, not for a big text
  SqliteStore store(file, options);
  store.SetInt("CoinAmount", 1);
  ASSERT_TRUE(store.Save());

  LogCapture log;
  // Both keys go into the same save, so when the text does not fit, the small change must be
  // rolled back with it and the file still says 1.
  store.SetInt("CoinAmount", 2);
  store.SetString("Big", std::string(100000, 'x'));
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(log.has("store: error:", "full")) << testing::PrintToString(log.lines());
  EXPECT_EQ(store.GetInt("CoinAmount"), 2);
  EXPECT_EQ(store.GetString("Big").size(), 100000u);
  EXPECT_EQ(Sql(file, "SELECT value FROM prefs WHERE key = 'CoinAmount'"), "1") << "no half-written save";

  store.SetString("Big", "small again");  // the retry carries CoinAmount from the failed save
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(Sql(file, "SELECT value FROM prefs WHERE key = 'CoinAmount'"), "2");
  EXPECT_EQ(Sql(file, "SELECT value FROM prefs WHERE key = 'Big'"), "small again");
}

// ---- checkpoints ----------------------------------------------------------------------

TEST(SqliteStore, SavesLeaveCheckpointsToTheWorker) {
  TempDir dir;
  const fs::path file = dir / "prefs.sqlite";
  SqliteStore::Options options;
  // With these limits no save in this test should start a checkpoint, so any growth of the main
  // file comes from the explicit call below.
  options.checkpointPages = 1 << 30;
  options.checkpointIdle = std::chrono::milliseconds(0);
  SqliteStore store(file, options);
  const auto before = fs::file_size(file);
  for (int i = 0; i < 300; ++i) {
    store.SetString("key" + std::to_string(i), std::string(100, 'v'));
    ASSERT_TRUE(store.Save());
  }
  // The 300 saves must show up only in the log, which holds at least the 30000 bytes of their
  // values.
  EXPECT_EQ(fs::file_size(file), before) << "a save copied the WAL back itself";
  EXPECT_GT(fs::file_size(file.string() + "-wal"), 300u * 100u);

  store.Checkpoint();
  // The worker writes the file page by page: wait for all of it, not for the first page.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The checkpoint runs on another thread, so its effect is polled for. The deadline turns a
  // worker that never acts into a failure and not a hang.
  while (fs::file_size(file) <= before + 300u * 100u && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GT(fs::file_size(file), before + 300u * 100u) << "the worker did not checkpoint";
}

// ---- the kill test --------------------------------------------------------------------

// The child saves in a loop and reports through the pipe each counter whose Save() returned.
[[noreturn]] void SaveUntilKilled(const fs::path& file, int reportFd) {
  SqliteStore::Options options;
  options.checkpointPages = 16;  // checkpoints often, so kills land inside them too
  options.checkpointIdle = std::chrono::milliseconds(5);
  SqliteStore store(file, options);
  // Continues from the number in the file, so counters keep rising over the rounds and the parent
  // can tell a lost save from a repeated one.
  int32_t n = store.GetInt("Kill/Counter", 0);
  for (;;) {
    ++n;
    store.SetInt("Kill/Counter", n);
    store.SetFloat("Kill/Half", static_cast<float>(n) * 0.5f);
    store.SetString("Kill/Text", "v" + std::to_string(n));
    // Spreads the writes over 300 keys, so that different rows change from save to save. Counter
    // 301, for example, lands in "Kill/Spread1".
    store.SetInt("Kill/Spread" + std::to_string(n % 300), n);
    int32_t report = store.Save() ? n : -1;
    // The report follows the save, so a number in the pipe proves that its save had returned. Four
    // bytes go into a pipe whole or not at all. _exit skips the exit handlers and buffered output
    // inherited from the parent, and code 3 shows the parent that no signal ended the child.
    if (write(reportFd, &report, sizeof report) != sizeof report || report < 0) _exit(3);
    if (n % 64 == 0) store.Checkpoint();
  }
}

TEST(SqliteStore, EverySaveThatReturnedSurvivesAKillAtAnyMoment) {
  TempDir dir;
  const fs::path file = dir / "prefs.sqlite";
  const unsigned seed = 20250101;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  // Between 2 and 150 milliseconds, so a kill can hit the opening of the store as well as a long
  // run of saves.
  std::uniform_int_distribution<int> killAfterUs(2000, 150000);

  int32_t counter = 0;  // what the file held after the previous round
  int64_t reportedInAll = 0;
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The parent has no store open here, as the one below ends with its round. An SQLite
    // connection must not be carried across a fork.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      SaveUntilKilled(file, fds[1]);
    }
    // While the parent held a write end, the read loop below would never see the end of the pipe
    // and would block.
    close(fds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(killAfterUs(rng)));
    kill(child, SIGKILL);
    int status = 0;
    // Waiting makes sure the child is gone, and its file locks with it, before the file is opened
    // here.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: a save failed";

    // Starting from the last known counter covers a round in which no save was reported: if the
    // file held 40, it must now hold 40 or 41.
    int32_t lastReported = counter;
    int32_t report = 0;
    while (read(fds[0], &report, sizeof report) == sizeof report) {
      ASSERT_GT(report, lastReported);
      lastReported = report;
      ++reportedInAll;
    }
    close(fds[0]);

    // Runs before the store opens the file, so a repair by the store could not hide damage.
    ASSERT_EQ(Sql(file, "PRAGMA integrity_check"), "ok");
    SqliteStore store(file);
    ASSERT_FALSE(store.RecoveryNotice().has_value());
    counter = store.GetInt("Kill/Counter");
    // The save in flight at the kill may have landed or not; none that returned is missing.
    EXPECT_TRUE(counter == lastReported || counter == lastReported + 1)
        << "file holds " << counter << ", last save that returned " << lastReported;
    // One save is one transaction: its keys land together.
    EXPECT_EQ(store.GetFloat("Kill/Half"), static_cast<float>(counter) * 0.5f);
    // If the child died before its first save landed, the text and spread keys do not exist yet,
    // so there is nothing to compare.
    if (counter > 0) {
      EXPECT_EQ(store.GetString("Kill/Text"), "v" + std::to_string(counter));
      EXPECT_EQ(store.GetInt("Kill/Spread" + std::to_string(counter % 300)), counter);
    }
  }
  EXPECT_GT(reportedInAll, 100) << "the kills came too early to test anything";
}

}  // namespace
