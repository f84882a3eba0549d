// SqliteStore: opening (with the check that sets a broken file aside), loading every
// key, Save() as one transaction, and the hand-off of checkpoints to the worker.
#include "engine/backends/desktop/SqliteStore.hpp"

#include <sqlite3.h>

#include <bit>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/backends/desktop/internal/StoreRecovery.hpp"
#include "engine/backends/desktop/internal/WalCheckpointer.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Numbers.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/platform/internal/StoreValues.hpp"

namespace eng {
namespace {

namespace fs = std::filesystem;

// The kind column. Floats are stored as their 32-bit pattern in an integer so that every
// value, -0 and NaN included, comes back bit for bit (a REAL column turns NaN into NULL).
// `value` has no declared type on purpose: any affinity would turn the text "5" into 5.

constexpr const char* kCreateSchema = R"sql(
CREATE TABLE prefs (
  key   TEXT PRIMARY KEY NOT NULL,
  kind  INTEGER NOT NULL,
  value NOT NULL,
  CHECK ((kind = 0 AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647)
      OR (kind = 1 AND typeof(value) = 'integer' AND value BETWEEN 0 AND 4294967295)
      OR (kind = 2 AND typeof(value) = 'text'))
) WITHOUT ROWID;
)sql";

enum class Opened { Yes, Invalid, Failed };

// A file that is not a store (not SQLite, damaged, another schema) is set aside; any other
// failure (permissions, a lock held elsewhere, I/O) leaves the file alone for a later retry.
Opened Classify(int rc, bool errorMeansWrongSchema) {
  int primary = rc & 0xff;
  if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) return Opened::Invalid;
  if (primary == SQLITE_ERROR && errorMeansWrongSchema) return Opened::Invalid;
  return Opened::Failed;
}

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  int prepareResult() const { return rc_; }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_;
};

std::string LocalStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// "prefs.sqlite" -> "prefs-broken-20250101-090000.sqlite", with "-2"... when taken.
fs::path AsideName(const fs::path& file) {
  std::string base = file.stem().string() + "-broken-" + LocalStamp();
  std::string ext = file.extension().string();
  fs::path candidate = file.parent_path() / (base + ext);
  std::error_code ec;
  for (int n = 2; fs::exists(candidate, ec) || fs::exists(candidate.string() + "-wal", ec); ++n) {
    candidate = file.parent_path() / (base + "-" + std::to_string(n) + ext);
  }
  return candidate;
}

std::string ChangedKeys(size_t n) { return std::to_string(n) + (n == 1 ? " changed key" : " changed keys"); }

}  // namespace

struct SqliteStore::Impl {
  fs::path file;
  Options options;
  internal::StoreValues values;

  sqlite3* db = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  sqlite3_stmt* upsert = nullptr;
  std::unique_ptr<internal::WalCheckpointer> checkpointer;

  std::optional<std::string> notice;
  std::optional<fs::path> setAside;
  size_t recovered = 0;
  // Read back from the file set aside, kept until a fresh file has taken them (it may fail to
  // open at first and be retried at the next save).
  std::vector<internal::StoreRow> recoveredRows;
  std::string openError;  // why the file is not open, for the save failure line
  // Set when the file was opened after the start: its values then replace those written in
  // the meantime, which were written without knowing them (a first start's grant, say).
  bool fileWins = false;
  // Cleared when the file turned out to be a store of another version: not ours to read.
  bool recoverable = true;

  void Open(bool logFailure = true);
  Opened TryOpen(std::string& why);
  Opened CheckSchema(std::string& why, bool& fresh);
  Opened LoadAll(std::string& why);
  bool SetAside(const std::string& why);
  void AdoptRecovered(std::vector<internal::StoreRow> rows);
  void Close();
  bool Commit();
  int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
  std::string Error() const { return db ? sqlite3_errmsg(db) : "no connection"; }

  // Waits in steps of 50 us (SQLite's own handler sleeps a whole millisecond first): a save that
  // meets the worker finishing a checkpoint goes on the moment the lock is free.
  std::chrono::steady_clock::time_point busySince;
  static int OnBusy(void* self, int count) {
    auto* impl = static_cast<Impl*>(self);
    auto now = std::chrono::steady_clock::now();
    if (count == 0) impl->busySince = now;
    if (now - impl->busySince >= impl->options.busyTimeout) return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(50));
    return 1;
  }

  static int OnWalCommit(void* self, sqlite3*, const char*, int walPages) {
    auto* impl = static_cast<Impl*>(self);
    if (impl->checkpointer) impl->checkpointer->NoteCommit(walPages);
    return SQLITE_OK;
  }
};

void SqliteStore::Impl::Open(bool logFailure) {
  std::string why;
  recoverable = true;
  Opened result = TryOpen(why);
  if (result == Opened::Invalid) {
    Close();
    if (SetAside(why)) {
      if (recoverable) recoveredRows = internal::RecoverRows(*setAside);
      why.clear();
      result = TryOpen(why);
      // A fresh file that still fails is not the old file's fault: leave it for a retry.
      if (result == Opened::Invalid) result = Opened::Failed;
    } else {
      result = Opened::Failed;
      why = "could not move the broken file aside";
    }
  }
  if (result == Opened::Yes) {
    openError.clear();
    fileWins = false;
    if (setAside) AdoptRecovered(std::exchange(recoveredRows, {}));
    return;
  }
  Close();
  openError = why;
  fileWins = true;
  if (logFailure) {
    log::error("store", "cannot open ", file.string(), ": ", why, "; keeping changes in memory until it opens");
  }
}

Opened SqliteStore::Impl::TryOpen(std::string& why) {
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (ec) {
    why = "cannot create the folder " + file.parent_path().string() + ": " + ec.message();
    return Opened::Failed;
  }
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) {
    why = Error();
    return Classify(rc, false);
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_handler(db, &Impl::OnBusy, this);
  // Until the file has passed its checks, closing must not fold a -wal found beside it into it:
  // a file set aside is kept exactly as it was found.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // SQLite quietly opens a write-protected file for reading only; every save would then fail
  // while the game showed the progress as if it could keep it.
  if (sqlite3_db_readonly(db, "main") == 1) {
    why = "the file is read-only";
    return Opened::Failed;
  }

  // Everything is checked before the first write, so a file set aside stays as it was found.
  bool fresh = false;
  if (Opened r = CheckSchema(why, fresh); r != Opened::Yes) return r;
  if (!fresh) {
    if (Opened r = LoadAll(why); r != Opened::Yes) return r;
  }
  // A save of a key or two rewrites a leaf page or two: small pages keep each save's share of
  // the log small, so the log stays short with checkpoints no more often. A file made with
  // another page size keeps it.
  if (fresh) Exec("PRAGMA page_size=1024");
  if (!options.wal) {
    // One thread, and a file system that only ever keeps whole commits (a browser page's): the
    // rollback journal can stay in memory.
    Exec("PRAGMA journal_mode=MEMORY");
  } else {
    Statement wal(db, "PRAGMA journal_mode=WAL");
    rc = wal.prepareResult() == SQLITE_OK ? sqlite3_step(wal.get()) : wal.prepareResult();
    if (rc != SQLITE_ROW) {
      why = Error();
      return Classify(rc, false);
    }
    std::string mode = reinterpret_cast<const char*>(sqlite3_column_text(wal.get(), 0));
    if (mode != "wal") log::warn("store", "journal mode is ", mode, ", not wal");
  }
  // NORMAL in WAL: a commit is written to the WAL before Save() returns, so it survives the
  // process being killed; only an OS crash or power loss can lose the saves since the last
  // checkpoint (never corrupting the file). FULL would add an fsync to every tap's save.
  Exec("PRAGMA synchronous=NORMAL");
  if (options.maxPageCount > 0) {
    Exec(("PRAGMA max_page_count=" + std::to_string(options.maxPageCount)).c_str());
  }
  if (fresh) {
    // The schema and its version land in one transaction.
    std::string create = std::string("BEGIN;") + kCreateSchema + "PRAGMA user_version=" +
                         std::to_string(kSchemaVersion) + ";COMMIT;";
    rc = Exec(create.c_str());
    if (rc != SQLITE_OK) {
      why = Error();
      if (!sqlite3_get_autocommit(db)) Exec("ROLLBACK");
      return Classify(rc, false);
    }
  }

  static constexpr const char* kUpsert =
      "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
  const char* sqls[] = {"BEGIN IMMEDIATE", "COMMIT", "ROLLBACK", kUpsert};
  sqlite3_stmt** targets[] = {&begin, &commit, &rollback, &upsert};
  for (int i = 0; i < 4; ++i) {
    rc = sqlite3_prepare_v3(db, sqls[i], -1, SQLITE_PREPARE_PERSISTENT, targets[i], nullptr);
    if (rc != SQLITE_OK) {
      why = Error();
      return Classify(rc, false);
    }
  }
  // Past a checkpoint that copied everything back, the next commit rewrites the log from its
  // start and cuts the file down to this size.
  if (!options.wal) return Opened::Yes;
  Exec("PRAGMA journal_size_limit=131072");
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  // Our own WAL hook replaces SQLite's automatic checkpoint: commits only tell the worker.
  int pages = options.checkpointPages;
  if (pages <= 0) {  // 128 KiB of the file's pages
    int pageSize = 4096;
    Statement size(db, "PRAGMA page_size");
    if (size.prepareResult() == SQLITE_OK && sqlite3_step(size.get()) == SQLITE_ROW) pageSize = sqlite3_column_int(size.get(), 0);
    pages = std::max(1, 131072 / std::max(512, pageSize));
  }
  checkpointer = std::make_unique<internal::WalCheckpointer>(file, pages, options.checkpointIdle);
  sqlite3_wal_hook(db, &Impl::OnWalCommit, this);
  return Opened::Yes;
}

Opened SqliteStore::Impl::CheckSchema(std::string& why, bool& fresh) {
  int version = 0;
  int objects = 0;
  {
    Statement q(db, "SELECT (SELECT user_version FROM pragma_user_version), (SELECT count(*) FROM sqlite_schema)");
    int rc = q.prepareResult() == SQLITE_OK ? sqlite3_step(q.get()) : q.prepareResult();
    if (rc != SQLITE_ROW) {
      why = Error();
      return Classify(rc, true);  // a plain error here is a schema that does not parse
    }
    version = sqlite3_column_int(q.get(), 0);
    objects = sqlite3_column_int(q.get(), 1);
  }
  if (version == 0 && objects == 0) {
    fresh = true;  // a new or empty file
    return Opened::Yes;
  }
  if (version > kSchemaVersion) {
    why = "written by a newer version of the game (schema " + std::to_string(version) + ")";
    recoverable = false;
    return Opened::Invalid;
  }
  if (version != kSchemaVersion) {
    // Migrations from older schema versions go here, each in its own transaction.
    why = "unknown schema version " + std::to_string(version);
    recoverable = false;
    return Opened::Invalid;
  }

  Statement check(db, "PRAGMA integrity_check(3)");
  int rc = check.prepareResult() == SQLITE_OK ? sqlite3_step(check.get()) : check.prepareResult();
  if (rc != SQLITE_ROW) {
    // An error rather than a report: a damaged table definition (a CHECK that cannot run).
    why = "integrity check: " + Error();
    return Classify(rc, true);
  }
  std::string first = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
  if (first != "ok") {
    for (char& c : first) c = c == '\n' ? ' ' : c;
    why = "integrity check: " + first;
    return Opened::Invalid;
  }
  return Opened::Yes;
}

Opened SqliteStore::Impl::LoadAll(std::string& why) {
  Statement rows(db, "SELECT key, kind, value FROM prefs");
  if (rows.prepareResult() != SQLITE_OK) {
    why = "not a store: " + Error();
    return Classify(rows.prepareResult(), true);
  }
  int rc;
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
    sqlite3_stmt* s = rows.get();
    const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    std::optional<StoreValue> value = internal::RowValue(s);
    if (!value) {
      why = "key \"" + key + "\" holds a value of no known kind";
      return Opened::Invalid;
    }
    if (fileWins) values.LoadOver(std::move(key), std::move(*value));
    else values.Load(std::move(key), std::move(*value));
  }
  if (rc != SQLITE_DONE) {
    why = Error();
    return Classify(rc, false);
  }
  return Opened::Yes;
}

bool SqliteStore::Impl::SetAside(const std::string& why) {
  fs::path target = AsideName(file);
  std::error_code ec;
  fs::rename(file, target, ec);
  if (ec) {
    log::error("store", file.string(), " is not a valid store (", why, ") and cannot be moved aside: ",
               ec.message());
    return false;
  }
  // The WAL belongs to the broken file: a fresh file beside it would replay it.
  for (const char* suffix : {"-wal", "-shm"}) {
    fs::path side = file.string() + suffix;
    if (!fs::exists(side, ec)) continue;
    fs::rename(side, target.string() + suffix, ec);
    if (ec) {
      log::error("store", "cannot move ", side.string(), " aside: ", ec.message());
      return false;
    }
  }
  log::error("store", file.string(), " is not a valid store (", why, "); moved it to ", target.string(),
             " and started a fresh store");
  setAside = target;
  notice = "Your saved progress could not be read. It was kept as " + target.filename().string() +
           " and a new save was started.";
  return true;
}

// The rows read back from the file set aside go into the fresh file at once. They replace
// whatever was written before the file could be read (the same rule as for a late open).
void SqliteStore::Impl::AdoptRecovered(std::vector<internal::StoreRow> rows) {
  recovered = rows.size();
  if (rows.empty()) return;
  for (auto& [key, value] : rows) values.Put(key, std::move(value));
  if (Commit()) values.MarkSaved();
  log::warn("store", "read back ", recovered, recovered == 1 ? " value" : " values", " from ",
             setAside->filename().string(), " into the fresh store");
  notice = "Your saved progress was damaged. It was kept as " + setAside->filename().string() + "; " +
           std::to_string(recovered) + (recovered == 1 ? " value was" : " values were") + " read back from it.";
}

void SqliteStore::Impl::Close() {
  checkpointer.reset();
  for (sqlite3_stmt** s : {&begin, &commit, &rollback, &upsert}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db) {
    sqlite3_wal_hook(db, nullptr, nullptr);
    sqlite3_close_v2(db);  // the last connection copies the WAL back and removes it
    db = nullptr;
  }
}

bool SqliteStore::Impl::Commit() {
  const auto& changed = values.Changed();
  auto step = [&](sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    return rc == SQLITE_DONE;
  };
  bool ok = step(begin);
  for (size_t i = 0; ok && i < changed.size(); ++i) {
    const std::string& key = changed[i];
    const StoreValue& value = *values.Find(key);
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int32_t* n = std::get_if<int32_t>(&value)) {
      sqlite3_bind_int(upsert, 2, internal::kKindInt);
      sqlite3_bind_int64(upsert, 3, *n);
    } else if (const float* f = std::get_if<float>(&value)) {
      sqlite3_bind_int(upsert, 2, internal::kKindFloat);
      sqlite3_bind_int64(upsert, 3, FloatBits(*f));
    } else {
      const std::string& text = std::get<std::string>(value);
      sqlite3_bind_int(upsert, 2, internal::kKindText);
      sqlite3_bind_text(upsert, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    ok = step(upsert);
  }
  sqlite3_clear_bindings(upsert);
  if (ok) ok = step(commit);
  if (ok) return true;
  std::string error = Error();
  if (!sqlite3_get_autocommit(db)) step(rollback);
  log::error("store", "save failed: ", error, "; ", ChangedKeys(changed.size()), " kept for the next save");
  return false;
}

SqliteStore::SqliteStore(fs::path file) : SqliteStore(std::move(file), Options{}) {}

SqliteStore::SqliteStore(fs::path file, Options options) : impl_(std::make_unique<Impl>()) {
  impl_->file = std::move(file);
  impl_->options = options;
  impl_->Open();
}

SqliteStore::~SqliteStore() {
  // The game saves after every write; this only catches a change made on the way out.
  if (!impl_->values.Changed().empty()) Save();
  impl_->Close();
}

int32_t SqliteStore::GetInt(const std::string& key, int32_t def) const { return impl_->values.GetInt(key, def); }
float SqliteStore::GetFloat(const std::string& key, float def) const { return impl_->values.GetFloat(key, def); }
std::string SqliteStore::GetString(const std::string& key, const std::string& def) const {
  return impl_->values.GetString(key, def);
}
void SqliteStore::SetInt(const std::string& key, int32_t value) { impl_->values.Set(key, value); }
void SqliteStore::SetFloat(const std::string& key, float value) { impl_->values.Set(key, value); }
void SqliteStore::SetString(const std::string& key, const std::string& value) { impl_->values.Set(key, value); }
bool SqliteStore::HasKey(const std::string& key) const { return impl_->values.Has(key); }
std::vector<StoreEntry> SqliteStore::Entries() const { return impl_->values.Entries(); }
std::optional<StoreEntry> SqliteStore::Entry(const std::string& key) const { return impl_->values.Entry(key); }

namespace {
// For the tests of what a crash leaves: VESTORA_STOP_BEFORE_COMMIT=N ends the program at once,
// as a power cut would, right before its Nth commit (counted in this process).
void StopBeforeCommitIfAsked() {
  static const long stopAt = [] {
    const char* v = std::getenv("VESTORA_STOP_BEFORE_COMMIT");
    return v ? std::strtol(v, nullptr, 10) : 0L;
  }();
  static long commits = 0;
  if (stopAt > 0 && ++commits == stopAt) std::_Exit(kStoppedBeforeCommit);
}
}  // namespace

bool SqliteStore::Save() {
  Impl& s = *impl_;
  if (s.values.Changed().empty()) return true;
  StopBeforeCommitIfAsked();
  if (!s.db) {
    s.Open(false);  // merges what the file holds under the changes made meanwhile
    if (!s.db) {
      log::error("store", "save failed: the store is not open (", s.openError, "); ",
                 ChangedKeys(s.values.Changed().size()), " kept for the next save");
      return false;
    }
  }
  if (!s.Commit()) return false;
  s.values.MarkSaved();
  return true;
}

void SqliteStore::Checkpoint() {
  if (impl_->checkpointer) impl_->checkpointer->Request();
}

const std::optional<std::string>& SqliteStore::RecoveryNotice() const { return impl_->notice; }
const std::optional<fs::path>& SqliteStore::SetAsidePath() const { return impl_->setAside; }
StoreNotice SqliteStore::Notice() const {
  StoreNotice n;
  if (!impl_->db) {
    n.kind = StoreNotice::Kind::CannotOpen;
  } else if (impl_->setAside) {
    n.kind = StoreNotice::Kind::SetAside;
    n.keptAs = *impl_->setAside;
    n.recoveredKeys = impl_->recovered;
  }
  return n;
}
bool SqliteStore::IsOpen() const { return impl_->db != nullptr; }
const fs::path& SqliteStore::File() const { return impl_->file; }

OpenedStore OpenSqliteStore(const fs::path& dataDir, const StoreOpenOptions& options) {
  SqliteStore::Options sqlite;
  if (options.busyTimeout) sqlite.busyTimeout = *options.busyTimeout;
  auto store = std::make_unique<SqliteStore>(StoreFilePath(dataDir), sqlite);
  OpenedStore opened;
  opened.file = store->File();
  opened.open = store->IsOpen();
  opened.recoveryNotice = store->RecoveryNotice();
  opened.setAsidePath = store->SetAsidePath();
  opened.store = std::move(store);
  return opened;
}

}  // namespace eng
