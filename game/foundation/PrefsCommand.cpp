// The prefs command. Index: text formats (list/get), strict value parsing (set), the export
// file (JSON, written atomically), the import check (whole file first), then the commands.
#include "game/foundation/PrefsCommand.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <sstream>
#include <system_error>
#include <variant>

#include "engine/core/Log.hpp"
#include "engine/core/Numbers.hpp"
#include "engine/platform/Paths.hpp"

namespace game {
namespace {

namespace fs = std::filesystem;
using eng::StoreValue;
using eng::ValueKind;

// Printed to the normal output with status 0 when help is asked for, and to the error output with
// status 2 after a bad command line. Its limits and refusals repeat what Export and Import do, so
// a change there needs one here.
constexpr const char* kUsage =
    "usage: vestora prefs [--data-dir DIR] COMMAND\n"
    "  list                          every key, sorted: key, kind, value (tab-separated;\n"
    "                                text in double quotes with \\t \\n \\\" \\\\ escapes)\n"
    "  get KEY                       the value alone\n"
    "  set KEY int|float|text VALUE  write one key and save\n"
    "  export FILE [--allow-empty]   write every key with its kind to a JSON file (refused for a\n"
    "                                missing, damaged or empty store unless --allow-empty)\n"
    "  import FILE                   check a JSON file from export (at most 64 MiB), then set\n"
    "                                every key in it\n"
    "exit status: 0 done, 1 the store or a file could not be used, 2 bad usage or bad input\n";

// ExportDocument writes this name and CheckImport compares with it exactly, so changing it makes
// earlier exports unreadable.
constexpr const char* kFormatName = "vestora-prefs";
// CheckImport accepts this one version and no other. Raising it refuses files written before,
// unless the check there learns to take both.
constexpr int kFormatVersion = 1;

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kBadInput = 2;

// ---- text formats ---------------------------------------------------------------------

const char* KindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::Int: return "int";
    case ValueKind::Float: return "float";
    case ValueKind::Text: return "text";
  }
  // Reached only by a value outside the three enumerators; the switch has no default, so a
  // compiler can warn when a new kind is added.
  return "?";
}

std::string FormatFloat(float f) {
  char buf[32];
  // The buffer gets no terminating zero; result.ptr marks the end, which is why the string is
  // built from a range.
  auto result = eng::ShortestText(buf, buf + sizeof buf, f);  // shortest text that reads back the same float
  return std::string(buf, result.ptr);
}

// Backslash escapes for what could break a line or a column; other bytes (UTF-8) pass as they are.
std::string Escape(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  // The loop variable is unsigned on purpose: where plain char is signed, a UTF-8 byte such as
  // 0xC3 would be negative, pass the c < 0x20 test and be escaped as a control character.
  for (unsigned char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char hex[8];
          // Two hex digits at least, so the escape byte 27 becomes \x1b: four characters and the
          // terminating zero, well within the buffer.
          std::snprintf(hex, sizeof hex, "\\x%02x", c);
          out += hex;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

// Quotes tell a text from a number in the listing: the int 5 prints as 5, the text 5 as "5". The
// last line relies on text being the one kind left; a further kind in StoreValue would make
// std::get throw here.
std::string ListValue(const StoreValue& v) {
  if (const int32_t* n = std::get_if<int32_t>(&v)) return std::to_string(*n);
  if (const float* f = std::get_if<float>(&v)) return FormatFloat(*f);
  return "\"" + Escape(std::get<std::string>(v)) + "\"";
}

// Unlike ListValue, a text comes out raw, without quotes or escapes, so a text holding a newline
// prints as several lines.
std::string PlainValue(const StoreValue& v) {
  if (const std::string* s = std::get_if<std::string>(&v)) return *s;
  return ListValue(v);
}

// ---- strict value parsing -------------------------------------------------------------

bool IsValidJsonText(const std::string& s) {
  // Serialising is the test itself: with its default settings dump() throws type_error on bytes
  // that are not UTF-8. The text it makes is thrown away.
  try {
    (void)nlohmann::json(s).dump();
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;  // not UTF-8
  }
}

// A float given as decimal text, by `set` and by `import` alike: read as the nearest double,
// then rounded to a float. Refused when it is beyond a float's range or so small that it would
// read back as 0.
std::optional<float> FloatFromText(const std::string& text, std::string& error) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  double d = 0;
  auto [ptr, ec] = eng::ParseFloating(first, last, d);
  // This catches numbers beyond the parser's own range; numbers that fit a double but not a float
  // are caught further down.
  if (ec == std::errc::result_out_of_range) {
    error = "\"" + text + "\" is outside the range of a 32-bit float";
    return std::nullopt;
  }
  // ptr must have reached the end, so "1.5x" is refused rather than read as 1.5. The isfinite test
  // turns away words such as "nan" and "inf" if the parser takes them.
  if (ec != std::errc() || ptr != last || text.empty() || !std::isfinite(d)) {
    error = "\"" + text + "\" is not a finite float (such as 1.5, -0.25 or 2e3)";
    return std::nullopt;
  }
  // Halfway between the largest float and the next power of two: beyond it rounding gives infinity.
  if (std::fabs(d) >= 0x1.ffffffp+127) {
    error = "\"" + text + "\" is outside the range of a 32-bit float";
    return std::nullopt;
  }
  float f = static_cast<float>(d);
  // A real zero passes because d is 0 as well. "1e-50" is a nonzero double that becomes 0 as a
  // float, and is refused instead of silently losing its value.
  if (f == 0 && d != 0) {
    error = "\"" + text + "\" is too small for a 32-bit float (it would be stored as 0)";
    return std::nullopt;
  }
  return f;
}

// Returns the value in the variant's matching kind, or nothing with the reason in error. On
// success error is left as it was, so callers must test the result and not the message.
std::optional<StoreValue> ParseValue(const std::string& kind, const std::string& text, std::string& error) {
  if (kind == "text") {
    // The same test ExportDocument applies, made at the moment of writing, so one bad text set
    // here cannot block every later export.
    if (IsValidJsonText(text)) return StoreValue{text};
    error = "the text is not UTF-8 (an export could not hold it)";
    return std::nullopt;
  }
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (kind == "int") {
    int32_t n = 0;
    // from_chars skips no spaces and takes no leading plus, so " 5" and "+5" are refused. For
    // "12abc" it stops after 12, and ptr != last turns that into an error.
    auto [ptr, ec] = std::from_chars(first, last, n);
    if (ec == std::errc::result_out_of_range) {
      error = "\"" + text + "\" does not fit a 32-bit int (-2147483648 to 2147483647)";
    } else if (ec != std::errc() || ptr != last || text.empty()) {
      error = "\"" + text + "\" is not an int (a whole number such as 5 or -12)";
    } else {
      return StoreValue{n};
    }
    return std::nullopt;
  }
  if (kind == "float") {
    if (std::optional<float> f = FloatFromText(text, error)) return StoreValue{*f};
    return std::nullopt;
  }
  error = "unknown kind \"" + kind + "\" (int, float or text)";
  return std::nullopt;
}

// ---- the export file ------------------------------------------------------------------

// A float as a JSON number that reads back as the same float: the shortest decimal when that
// survives the trip through a double, else the float's exact value. Non-finite ones as text.
nlohmann::ordered_json FloatToJson(float f) {
  // JSON has no number for these, and the library would write null. ImportValue turns the same
  // three words back into floats.
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
  std::string shortest = FormatFloat(f);
  double d = 0;
  eng::ParseFloating(shortest.data(), shortest.data() + shortest.size(), d);
  // For 0.1f the text "0.1" read as a double converts back to the same float, so the file shows
  // 0.1 and not 0.10000000149011612. The largest float prints as 3.4028235e+38, which as a double
  // lies just above the float range; then the float's exact value is used. The range test comes
  // first so that the cast sees only values a float can hold.
  if (!(std::fabs(d) <= std::numeric_limits<float>::max()) || static_cast<float>(d) != f) d = f;
  return d;
}

// Writes a temporary file beside the target, flushes it, then renames it over the target. Returns
// false with the reason in error, and on a failure before or at the rename the target keeps its
// old content.
bool WriteFileAtomically(const fs::path& target, const std::string& data, std::string& error) {
  fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  // The temporary file goes in the target's own folder because rename cannot cross file systems.
  // For backup.json the name starts with .backup.json.tmp- and mkstemp replaces the six X
  // characters in place, so the string must be writable.
  std::string temp = (dir / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
  int fd = mkstemp(temp.data());
  if (fd < 0) {
    error = "cannot create a file in " + dir.string() + ": " + std::strerror(errno);
    return false;
  }
  struct stat existing{};
  // mkstemp creates the file readable by its owner alone. The rename would carry that over, so the
  // target's present permissions are copied, or 0644 is set for a new file; fchmod does not apply
  // the umask.
  fchmod(fd, stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644);
  bool ok = true;
  // write may take fewer bytes than it was given, so the loop goes on from done until all are out.
  // An interrupted call leaves done unchanged and is simply repeated. Empty data skips the loop.
  for (size_t done = 0; ok && done < data.size();) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += static_cast<size_t>(n);
  }
  // On disk before the rename, so a crash leaves the old file or the whole new one.
  ok = ok && fsync(fd) == 0;
  // Kept before close, which may change errno and hide why the write or the fsync failed.
  int savedErrno = errno;
  // close stands first in the condition so that the descriptor is released even when ok is already
  // false.
  ok = close(fd) == 0 && ok;
  if (ok && std::rename(temp.c_str(), target.c_str()) != 0) {
    savedErrno = errno;
    ok = false;
  }
  if (!ok) {
    error = "cannot write " + target.string() + ": " + std::strerror(savedErrno ? savedErrno : errno);
    unlink(temp.c_str());
    return false;
  }
  // The rename is an entry in the folder, so the folder is flushed too for the new name to survive
  // a crash. The result is ignored: the finished file is already in place by now.
  if (int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY); dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
  return true;
}

// ---- the import check -----------------------------------------------------------------

struct ImportProblems {
  // Problems are gathered instead of stopping at the first, so one run can show many of them. An
  // empty list is what the callers take as permission to write to the store.
  std::vector<std::string> lines;
  void add(std::string line) { lines.push_back(std::move(line)); }
};

// A first pass over the text with nlohmann's SAX interface, in linear time (a DOM parse with
// a callback walks the whole parent object at the end of every child). It names members given
// twice, which a DOM parse would keep the last of silently, and keeps the text of every float
// under "keys", so that import reads it exactly as `set` reads its argument.
struct ImportScanner : nlohmann::json_sax<nlohmann::json> {
  // One entry per object or array that is open at this point of the reading, outermost first. seen
  // holds the member names met so far, current the latest one; in an array both stay empty.
  struct Level {
    std::unordered_set<std::string> seen;
    std::string current;
  };
  std::vector<Level> levels;
  // Not owned: it must outlive the scan. CheckImport points it at a separate list, not at the one
  // it reports.
  ImportProblems* problems;
  std::unordered_map<std::string, std::string> floatTexts;  // key -> the text of its float

  explicit ImportScanner(ImportProblems* p) : problems(p) {}

  // The file is three levels deep ({"keys": {KEY: {KIND: value}}}); anything far deeper is not
  // one, and is refused before it is built (a file of nothing but "[" would take gigabytes).
  static constexpr std::size_t kDeepest = 16;
  bool tooDeep = false;
  bool enter() {
    // Sixteen open levels are allowed; the seventeenth opening sets tooDeep and returns false,
    // which ends sax_parse. The flag lets CheckImport tell this stop from a syntax error.
    if (levels.size() >= kDeepest) {
      tooDeep = true;
      return false;  // stops the reading here
    }
    levels.emplace_back();
    return true;
  }

  bool start_object(std::size_t) override { return enter(); }
  bool end_object() override {
    levels.pop_back();
    return true;
  }
  bool start_array(std::size_t) override { return enter(); }
  bool end_array() override {
    levels.pop_back();
    return true;
  }
  bool key(string_t& name) override {
    // Set before the member's value is read, so the number callbacks can tell from the current
    // names where in the document they are.
    levels.back().current = name;
    if (!levels.back().seen.insert(name).second) problems->add(Describe(name));
    return true;
  }
  // The parsed double is ignored and the source text kept, since FloatFromText does its own
  // reading and range checks. Indexing levels[1] is valid because InKindOf has just required three
  // levels.
  bool number_float(number_float_t, const string_t& text) override {
    if (InKindOf("float")) floatTexts[levels[1].current] = text;
    return true;
  }
  // A whole number written for a float comes here when negative, and to number_unsigned otherwise.
  // {"float": 2} is thus stored as "2" and accepted like 2.0.
  bool number_integer(number_integer_t v) override {
    if (InKindOf("float")) floatTexts[levels[1].current] = std::to_string(v);
    return true;
  }
  bool number_unsigned(number_unsigned_t v) override {
    if (InKindOf("float")) floatTexts[levels[1].current] = std::to_string(v);
    return true;
  }
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  // Stops without a message; the second parse in CheckImport words the syntax error.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

  // The value of {"keys": {KEY: {KIND: value}}}.
  bool InKindOf(const char* kind) const {
    // In {"keys": {"volume": {"float": 0.5}}} the number is met with three levels open, whose
    // current names are keys, volume and float. The float text is then filed under levels[1],
    // volume.
    return levels.size() == 3 && levels[0].current == "keys" && levels[2].current == kind;
  }
  std::string Describe(const std::string& name) const {
    // The depth tells what was repeated: with two levels open a store key, with three a kind
    // inside one key, anywhere else a plain member.
    if (levels.size() == 2 && levels[0].current == "keys") return "key \"" + name + "\": given twice";
    if (levels.size() == 3 && levels[0].current == "keys") {
      return "key \"" + levels[1].current + "\": \"" + name + "\" given twice";
    }
    return "member \"" + name + "\" given twice";
  }
};

// Turns one entry under "keys" into a store value, or adds exactly one problem and returns
// nothing. The scan must have run over the same text, as the float texts come from it.
std::optional<StoreValue> ImportValue(const std::string& key, const nlohmann::json& v, const ImportScanner& scan,
                                      ImportProblems& problems) {
  std::string where = "key \"" + Escape(key) + "\": ";
  // Exactly one member, since a key has one kind. A kind given twice still has size 1 here,
  // because the parsed object keeps one of the two; the scan is what reports it.
  if (!v.is_object() || v.size() != 1) {
    problems.add(where + "expected one kind and its value, such as {\"int\": 5}, {\"float\": 1.5} or "
                         "{\"text\": \"en\"}");
    return std::nullopt;
  }
  const std::string& kind = v.begin().key();
  const nlohmann::json& value = v.begin().value();
  if (kind == "int") {
    // True for signed and unsigned whole numbers but not for 5.0, which the parser holds as a
    // float and which is therefore refused as an int.
    if (value.is_number_integer()) {
      // Unsigned values are compared as unsigned. Read as int64_t, 18446744073709551615 would
      // become -1 and pass the range test.
      bool fits = value.is_number_unsigned()
                      ? value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                      : value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                            value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
      if (fits) return StoreValue{static_cast<int32_t>(value.get<int64_t>())};
    }
    problems.add(where + "int value " + value.dump() + " is not a whole number from -2147483648 to 2147483647");
    return std::nullopt;
  }
  if (kind == "float") {
    // These are the words FloatToJson writes for non-finite values. Any other string, even "1.5",
    // falls through to the error at the end of this branch.
    if (value.is_string()) {
      const std::string& s = value.get_ref<const std::string&>();
      if (s == "nan") return StoreValue{std::numeric_limits<float>::quiet_NaN()};
      if (s == "inf") return StoreValue{std::numeric_limits<float>::infinity()};
      if (s == "-inf") return StoreValue{-std::numeric_limits<float>::infinity()};
    } else if (value.is_number()) {
      // Looked up by key, so the number goes through the same FloatFromText as the argument of
      // set, and both refuse the same numbers with the same reasons.
      auto text = scan.floatTexts.find(key);
      std::string error;
      if (text != scan.floatTexts.end()) {
        if (std::optional<float> f = FloatFromText(text->second, error)) return StoreValue{*f};
        problems.add(where + "float value " + error);
        return std::nullopt;
      }
    }
    problems.add(where + "float value " + value.dump() + " is not a number within the range of a 32-bit float");
    return std::nullopt;
  }
  if (kind == "text") {
    // No UTF-8 check is needed here: the JSON parser has already refused a text with broken bytes.
    if (value.is_string()) return StoreValue{value.get<std::string>()};
    problems.add(where + "text value " + value.dump() + " is not a string");
    return std::nullopt;
  }
  problems.add(where + "unknown kind \"" + kind + "\" (int, float or text)");
  return std::nullopt;
}

// Reads the whole text without touching a store. The result can hold the entries that were fine
// even when others were not, so callers must look at problems before using it.
std::vector<std::pair<std::string, StoreValue>> CheckImport(const std::string& text, ImportProblems& problems) {
  std::vector<std::pair<std::string, StoreValue>> result;
  nlohmann::json doc;
  // The scan first: it stops at a nesting no export has, before anything is built. What it
  // finds counts only in a text that parses.
  ImportProblems twice;
  ImportScanner scan(&twice);
  // The return value is left aside: tooDeep is the one stop that matters here, and the parse below
  // judges the syntax.
  nlohmann::json::sax_parse(text, &scan);
  if (scan.tooDeep) {
    problems.add("nested more than " + std::to_string(ImportScanner::kDeepest) + " levels deep: not a prefs export");
    return result;
  }
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    problems.add(std::string("not valid JSON: ") + e.what());
    return result;
  }
  for (auto& line : twice.lines) problems.add(std::move(line));
  if (!doc.is_object()) {
    problems.add("expected an object with \"format\", \"version\" and \"keys\"");
    return result;
  }
  // contains is asked first because operator[] on a non-const object would insert a missing member
  // as null. A wrong format or version does not return, so problems in the keys are listed in the
  // same run.
  if (!doc.contains("format") || doc["format"] != kFormatName) {
    problems.add(std::string("\"format\" is not \"") + kFormatName + "\": not a prefs export");
  }
  // 1.0 is not accepted: the library counts it as a float, not as a whole number.
  if (!doc.contains("version") || !doc["version"].is_number_integer()) {
    problems.add("\"version\" is missing or not a whole number");
  } else if (doc["version"] != kFormatVersion) {
    problems.add("\"version\" " + doc["version"].dump() + " is not known here (this game reads version " +
                 std::to_string(kFormatVersion) + ")");
  }
  if (!doc.contains("keys") || !doc["keys"].is_object()) {
    problems.add("\"keys\" is missing or not an object");
    return result;
  }
  for (const auto& [key, value] : doc["keys"].items()) {
    if (auto v = ImportValue(key, value, scan, problems)) result.emplace_back(key, std::move(*v));
  }
  return result;
}

// ---- the commands ---------------------------------------------------------------------

// Why `target` must not receive an export (empty when it may): the store's own files, links
// and anything that is not a plain file are refused, so a backup never replaces what it saves.
std::string ExportTargetProblem(const fs::path& target, const fs::path& storeFile) {
  std::error_code ec;
  // symlink_status looks at the link itself and not at what it points to; with plain status the
  // symbolic link test below could never be true.
  fs::file_status st = fs::symlink_status(target, ec);
  if (ec || !fs::exists(st)) {
    // A new file: refuse only a name that is the store's (its folder may hold links).
    fs::path canonical = fs::weakly_canonical(fs::absolute(target, ec), ec);
    // The side names are compared even if no such file exists yet: for a store x.db, a new file
    // called x.db-wal is refused as well.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
      if (canonical == fs::weakly_canonical(fs::absolute(storeFile.string() + suffix, ec), ec)) return "the store itself";
    }
    return "";
  }
  if (fs::is_symlink(st)) return "a symbolic link";
  if (fs::is_directory(st)) return "a folder";
  if (!fs::is_regular_file(st)) return "a special file";
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    // Compares the files themselves, not their paths, so another spelling of the path or a hard
    // link to the store is caught. A side file that does not exist just does not match.
    if (fs::equivalent(target, storeFile.string() + suffix, ec)) return "the store itself";
  }
  return "";
}

// The export file's text for these entries; false with the problem when one cannot be written
// as JSON text.
bool ExportDocument(const std::vector<eng::StoreEntry>& entries, std::string& text, std::string& problem) {
  // The ordered form keeps members as they are added, so the file starts with format and version
  // and lists the keys in the order of entries.
  nlohmann::ordered_json keys = nlohmann::ordered_json::object();
  // The store's keys are unique: each is appended in order, without the object's search for an
  // existing key (linear per key, which made a big export quadratic).
  auto& rows = static_cast<nlohmann::ordered_json::object_t::Container&>(keys.get_ref<nlohmann::ordered_json::object_t&>());
  rows.reserve(entries.size());
  auto put = [&rows](const std::string& key, nlohmann::ordered_json value) { rows.emplace_back(key, std::move(value)); };
  for (const eng::StoreEntry& e : entries) {
    // Key and text are checked here because dump at the end would throw on bytes that are not
    // UTF-8; this way the problem can name the key.
    if (!IsValidJsonText(e.key)) {
      problem = "key \"" + Escape(e.key) + "\" is not UTF-8 text";
      return false;
    }
    if (const int32_t* n = std::get_if<int32_t>(&e.value)) {
      // The inner braces are a name and its value, the outer ones the object around it: the int 5
      // becomes {"int": 5}, the shape ImportValue expects.
      put(e.key, {{"int", *n}});
    } else if (const float* f = std::get_if<float>(&e.value)) {
      put(e.key, {{"float", FloatToJson(*f)}});
    } else {
      const std::string& v = std::get<std::string>(e.value);
      if (!IsValidJsonText(v)) {
        problem = "the text of \"" + Escape(e.key) + "\" is not UTF-8";
        return false;
      }
      put(e.key, {{"text", v}});
    }
  }
  nlohmann::ordered_json doc;
  doc["format"] = kFormatName;
  doc["version"] = kFormatVersion;
  // rows refers to the inside of keys, so nothing may be added through put after this move.
  doc["keys"] = std::move(keys);
  text = doc.dump(2) + "\n";
  return true;
}

// Changes the value in the store but does not save; the callers call Save once after their last
// value. The variant's own kind picks the setter, so the kind survives an export and import.
void Apply(eng::Store& store, const std::string& key, const StoreValue& value) {
  if (const int32_t* n = std::get_if<int32_t>(&value)) store.SetInt(key, *n);
  else if (const float* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
  else store.SetString(key, std::get<std::string>(value));
}

// Serves a single command. Run picks it by its word and word count, and each method returns the
// exit status: results go to out_, notes and errors to err_.
class Command {
 public:
  Command(const fs::path& dataDir, const eng::StoreOpener& openStore, std::ostream& out, std::ostream& err)
      : dataDir_(dataDir), openStore_(openStore), out_(out), err_(err) {}

  // Takes its own copy of the words because the export flag is erased from it.
  int Run(std::vector<std::string> a) {
    if (a.size() == 1 && a[0] == "list") return List();
    if (a.size() == 2 && a[0] == "get") return Get(a[1]);
    if (a.size() == 4 && a[0] == "set") return Set(a[1], a[2], a[3]);
    if (!a.empty() && a[0] == "export") {
      PrefsExportOptions options;
      // The flag may stand before or after the file name. One occurrence is removed; a second one
      // stays, counts as a word and leads to the usage error below.
      auto flag = std::find(a.begin() + 1, a.end(), "--allow-empty");
      if (flag != a.end()) {
        options.allowEmpty = true;
        a.erase(flag);
      }
      if (a.size() == 2) return Export(a[1], options);
    }
    if (a.size() == 2 && a[0] == "import") return Import(a[1], PrefsImportOptions{});
    if (a.size() == 1 && (a[0] == "help" || a[0] == "--help" || a[0] == "-h")) {
      out_ << kUsage;
      return kOk;
    }
    if (a.empty()) {
      err_ << "prefs: which command?\n";
    } else if (a[0] == "list" || a[0] == "get" || a[0] == "set" || a[0] == "export" || a[0] == "import") {
      err_ << "prefs: wrong number of words for \"" << a[0] << "\"\n";
    } else {
      err_ << "prefs: unknown command \"" << a[0] << "\"\n";
    }
    err_ << kUsage;
    return kBadInput;
  }

  // Opens the store; reports a file set aside at open, and refuses to work on a store that
  // only lives in memory (a listing would show nothing, a write would be lost).
  eng::Store* OpenStore() {
    eng::StoreOpenOptions options;
    options.busyTimeout = std::chrono::milliseconds(5000);  // the game may be saving right now
    opened_ = openStore_(dataDir_, options);
    // Printed even when the store opened well, so the user learns of a recovery whichever command
    // caused the opening.
    if (opened_.recoveryNotice) err_ << "prefs: " << *opened_.recoveryNotice << "\n";
    if (!opened_.open) {
      err_ << "prefs: cannot open the store " << opened_.file.string() << "\n";
      return nullptr;
    }
    return opened_.store.get();
  }

  // For the commands that only read: a store that is not there is not created (the data folder
  // is likely mistyped), and one found damaged is set aside and reported as a failure.
  enum class Found { Store, Missing, Damaged, Failed };
  Found OpenExistingStore(eng::Store*& store) {
    // Stays null for Missing and Failed. After Damaged it points to the store that OpenStore
    // returned, which Export may still read when an empty export is allowed.
    store = nullptr;
    std::error_code ec;
    if (!fs::exists(eng::StoreFilePath(dataDir_), ec)) return Found::Missing;
    store = OpenStore();
    if (!store) return Found::Failed;
    if (opened_.setAsidePath) {
      err_ << "prefs: the store " << opened_.file.string() << " could not be read; it was set aside as "
           << opened_.setAsidePath->string() << "\n";
      return Found::Damaged;
    }
    return Found::Store;
  }

  std::string MissingStore() const {
    return "no saved progress in " + dataDir_.string() + " (no " + eng::StoreFilePath(dataDir_).filename().string() +
           "; is --data-dir right?)";
  }

  int List() {
    eng::Store* store = nullptr;
    switch (OpenExistingStore(store)) {
      case Found::Missing: err_ << "prefs: " << MissingStore() << "\n"; return kFailed;
      case Found::Damaged:
      case Found::Failed: return kFailed;
      case Found::Store: break;
    }
    for (const eng::StoreEntry& e : store->Entries()) {
      out_ << Escape(e.key) << '\t' << KindName(e.kind()) << '\t' << ListValue(e.value) << '\n';
    }
    return kOk;
  }

  int Get(const std::string& key) {
    eng::Store* store = nullptr;
    switch (OpenExistingStore(store)) {
      case Found::Missing: err_ << "prefs: no key \"" << Escape(key) << "\": " << MissingStore() << "\n"; return kFailed;
      case Found::Damaged:
      case Found::Failed: return kFailed;
      case Found::Store: break;
    }
    // A missing key is an error with status 1 and not an empty line, so a script can tell it from
    // an empty text.
    auto entry = store->Entry(key);
    if (!entry) {
      err_ << "prefs: no key \"" << Escape(key) << "\"\n";
      return kFailed;
    }
    out_ << PlainValue(entry->value) << '\n';
    return kOk;
  }

  int Set(const std::string& key, const std::string& kind, const std::string& text) {
    std::string error;
    // Key and value are both checked before the store is opened, so bad input leaves no trace in
    // the data folder.
    if (!IsValidJsonText(key)) {
      err_ << "prefs: set " << Escape(key) << ": the key is not UTF-8 (an export could not hold it); nothing changed\n";
      return kBadInput;
    }
    std::optional<StoreValue> value = ParseValue(kind, text, error);
    if (!value) {
      err_ << "prefs: set " << Escape(key) << ": " << error << "; nothing changed\n";
      return kBadInput;
    }
    eng::Store* store = OpenStore();
    if (!store) return kFailed;
    // The cast holds only while the alternatives of StoreValue stand in the same order as the
    // enumerators of ValueKind. A change of kind is reported but not refused.
    if (auto old = store->Entry(key); old && old->kind() != static_cast<ValueKind>(value->index())) {
      err_ << "prefs: note: \"" << Escape(key) << "\" held " << KindName(old->kind()) << ", now "
           << KindName(static_cast<ValueKind>(value->index())) << "\n";
    }
    Apply(*store, key, *value);
    if (!store->Save()) {
      err_ << "prefs: could not save the store; nothing changed\n";
      return kFailed;
    }
    return kOk;
  }

  int Export(const fs::path& file, const PrefsExportOptions& options) {
    // Checked before the store is opened, so a refused target has no effect on the store either.
    if (std::string problem = ExportTargetProblem(file, eng::StoreFilePath(dataDir_)); !problem.empty()) {
      err_ << "prefs: export: not exporting onto " << file.string() << ": it is " << problem << "\n";
      return kFailed;
    }
    constexpr const char* kForce = "; nothing written (--allow-empty writes the export anyway)\n";
    eng::Store* store = nullptr;
    switch (OpenExistingStore(store)) {
      case Found::Missing:
        if (!options.allowEmpty) {
          err_ << "prefs: export: " << MissingStore() << kForce;
          return kFailed;
        }
        break;
      case Found::Damaged:
        if (!options.allowEmpty) {
          err_ << "prefs: export: the store could not be read" << kForce;
          return kFailed;
        }
        break;
      // The flag does not help here: a store that cannot be opened is a failure, not an empty
      // store.
      case Found::Failed: return kFailed;
      case Found::Store:
        if (store->Entries().empty() && !options.allowEmpty) {
          err_ << "prefs: export: the store " << opened_.file.string() << " holds no keys" << kForce;
          return kFailed;
        }
        break;
    }
    // store is null when the file was missing and an empty export is allowed; the export then
    // holds an empty keys object.
    std::vector<eng::StoreEntry> entries = store ? store->Entries() : std::vector<eng::StoreEntry>{};
    std::string text, problem;
    if (!ExportDocument(entries, text, problem)) {
      err_ << "prefs: export: " << problem << "; nothing written\n";
      return kFailed;
    }
    std::string error;
    if (!WriteFileAtomically(file, text, error)) {
      err_ << "prefs: export: " << error << "\n";
      return kFailed;
    }
    out_ << "exported " << entries.size() << " keys to " << file.string() << "\n";
    return kOk;
  }

  int Import(const fs::path& file, const PrefsImportOptions& options) {
    std::error_code ec;
    // Asked first because on Linux a folder may open as a stream and fail only when read, which
    // would give a less clear message.
    if (fs::is_directory(file, ec)) {
      err_ << "prefs: import: " << file.string() << " is a folder, not an export file; nothing changed\n";
      return kFailed;
    }
    std::string text;
    switch (ReadAtMost(file, options.maxBytes, text)) {
      case Read::Ok: break;
      case Read::Failed:
        err_ << "prefs: import: cannot read " << file.string() << ": " << std::strerror(errno) << "\n";
        return kFailed;
      case Read::TooLarge:
        // The shift turns bytes into MiB: 67108864 >> 20 is 64.
        err_ << "prefs: import: " << file.string() << " is larger than " << (options.maxBytes >> 20)
             << " MiB, far more than any export of this game; nothing changed\n";
        return kBadInput;
    }
    ImportProblems problems;
    auto values = CheckImport(text, problems);
    // One problem is enough to stop, before the store is even opened, so an import never applies
    // just the good part of a file.
    if (!problems.lines.empty()) {
      constexpr size_t kShown = 20;
      for (size_t i = 0; i < problems.lines.size() && i < kShown; ++i) {
        err_ << "prefs: import " << file.string() << ": " << problems.lines[i] << "\n";
      }
      // With 25 problems the first 20 are printed, then "... and 5 more".
      if (problems.lines.size() > kShown) err_ << "prefs: ... and " << problems.lines.size() - kShown << " more\n";
      err_ << "prefs: import: nothing changed\n";
      return kBadInput;
    }
    // Unlike the reading commands, import does not ask for an existing store, so a backup can be
    // brought into a fresh data folder.
    eng::Store* store = OpenStore();
    if (!store) return kFailed;
    for (const auto& [key, value] : values) Apply(*store, key, value);
    if (!store->Save()) {
      err_ << "prefs: import: could not save the store; nothing changed\n";
      return kFailed;
    }
    out_ << "imported " << values.size() << " keys from " << file.string() << "\n";
    return kOk;
  }

  // Reads the file (a pipe too) without ever holding more than `limit` bytes of it.
  enum class Read { Ok, Failed, TooLarge };
  static Read ReadAtMost(const fs::path& file, std::uintmax_t limit, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) return Read::Failed;
    char buf[1 << 16];
    // The last block is usually short: read then reports failure, but gcount is above 0 and the
    // bytes still count. A file of 70000 bytes arrives as 65536 and 4464, and the next read gives
    // 0 and ends the loop.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
      text.append(buf, static_cast<size_t>(in.gcount()));
      // Tested after each block, so a file of exactly limit bytes passes and an endless pipe is
      // dropped at the first block that goes past it.
      if (text.size() > limit) return Read::TooLarge;
    }
    // Reaching the end sets the fail flag too, so only bad() tells a real read error from a normal
    // end.
    return in.bad() ? Read::Failed : Read::Ok;
  }

 private:
  fs::path dataDir_;
  // A reference, like the two streams below: what the caller passes must outlive this object. The
  // functions at the end of the file use a Command within one expression, which keeps to that.
  const eng::StoreOpener& openStore_;
  std::ostream& out_;
  std::ostream& err_;
  // Owns the opened store. The pointers handed out by OpenStore are valid until the next opening
  // or the end of this object.
  eng::OpenedStore opened_;
};

}  // namespace

int RunPrefsCommand(const std::vector<std::string>& args, const fs::path& dataDir, const eng::StoreOpener& openStore,
                    std::ostream& out, std::ostream& err) {
  return Command(dataDir, openStore, out, err).Run(args);
}

// Goes straight to Import, with the caller's own size limit in place of the default that Run uses.
int ImportPrefs(const fs::path& dataDir, const eng::StoreOpener& openStore, const fs::path& file,
                const PrefsImportOptions& options, std::ostream& out, std::ostream& err) {
  return Command(dataDir, openStore, out, err).Import(file, options);
}

// Works on a store the caller already has open and writes no file. An empty store gives a valid
// text with no keys; the refusals of Export do not apply here.
std::optional<std::string> BackupText(const eng::Store& store, std::string& problem) {
  std::string text;
  if (!ExportDocument(store.Entries(), text, problem)) return std::nullopt;
  return text;
}

std::optional<size_t> RestoreBackup(eng::Store& store, const std::string& text, std::vector<std::string>& problems) {
  // The text is already in memory, so this spares the parsing of something far too large. It uses
  // the default limit of the import command.
  if (text.size() > PrefsImportOptions{}.maxBytes) {
    problems.push_back("the file is far larger than any export of this game");
    return std::nullopt;
  }
  ImportProblems found;
  auto values = CheckImport(text, found);
  if (!found.lines.empty()) {
    problems = std::move(found.lines);
    return std::nullopt;
  }
  // Reached only when the whole text passed, so a text with a problem leaves the store as it was.
  // The values are added to what is there: keys absent from the backup are not removed.
  for (const auto& [key, value] : values) Apply(store, key, value);
  if (!store.Save()) {
    problems.push_back("the store could not save");
    return std::nullopt;
  }
  return values.size();
}

}  // namespace game
