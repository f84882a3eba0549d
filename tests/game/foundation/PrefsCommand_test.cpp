/*
 * Tests the prefs command, which lists, reads, sets, exports and imports the player's stored
 * values. Most tests call RunPrefsCommand in-process through the fixture, with a data folder and
 * captured output, and then look at the store through a second command or through SqliteStore
 * itself; the last test runs the real program. State passes from one run to the next only through
 * the store on disk. The exit codes tested follow one scheme: 0 for success, 2 for wrong
 * arguments, values or import contents, 1 when a key, file or store cannot be used.
 */
#include "game/foundation/PrefsCommand.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <sstream>

#include "engine/backends/desktop/SqliteStore.hpp"
#include "engine/platform/Paths.hpp"
#include "tests/support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::TempDir;

struct Result {
  int code;
  std::string out;
  std::string err;
};

// GoogleTest builds a new fixture for each test, so both folders start empty. The store and the
// exported files live apart, which lets a test count what an export leaves in its folder.
class PrefsCommand : public testing::Test {
 protected:
  // The command gets the function that opens a store, not an open store, so a missing or damaged
  // one is met inside the command, where the tests can see how it is reported.
  Result Run(const std::vector<std::string>& args, const fs::path& dataDir) {
    std::ostringstream out;
    std::ostringstream err;
    int code = game::RunPrefsCommand(args, dataDir, eng::OpenSqliteStore, out, err);
    return {code, out.str(), err.str()};
  }
  Result Run(const std::vector<std::string>& args) { return Run(args, data.path()); }

  std::string List() {
    Result r = Run({"list"});
    EXPECT_EQ(r.code, 0) << r.err;
    return r.out;
  }

  // The temporary stream closes at the end of the statement, so the file is complete before a
  // command reads it; binary mode keeps the bytes as given.
  void WriteFile(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

  TempDir data;
  TempDir files;
};

TEST_F(PrefsCommand, SetWritesEachKindAndListAndGetShowIt) {
  ASSERT_EQ(Run({"set", "CoinAmount", "int", "5"}).code, 0);
  ASSERT_EQ(Run({"set", "Work 1_HighScore", "float", "12.75"}).code, 0);
  ASSERT_EQ(Run({"set", "Temp_Hair", "text", "101_1"}).code, 0);
  ASSERT_EQ(Run({"set", "Odd\tKey", "text", "line\nbreak \"quoted\" back\\slash"}).code, 0);
  ASSERT_EQ(Run({"set", "Low", "int", "-2147483648"}).code, 0);

  // Rows come sorted by key, not in the order of the sets. Tabs, newlines, quotes and backslashes
  // are escaped here, so each entry stays one line of three tab-separated fields, while get below
  // prints the text raw.
  EXPECT_EQ(List(),
            "CoinAmount\tint\t5\n"
            "Low\tint\t-2147483648\n"
            "Odd\\tKey\ttext\t\"line\\nbreak \\\"quoted\\\" back\\\\slash\"\n"
            "Temp_Hair\ttext\t\"101_1\"\n"
            "Work 1_HighScore\tfloat\t12.75\n");
  EXPECT_EQ(Run({"get", "CoinAmount"}).out, "5\n");
  EXPECT_EQ(Run({"get", "Work 1_HighScore"}).out, "12.75\n");
  EXPECT_EQ(Run({"get", "Temp_Hair"}).out, "101_1\n");

  // A set of another kind changes the key's kind, and says so.
  Result r = Run({"set", "CoinAmount", "text", "many"});
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.err.find("held int, now text"), std::string::npos) << r.err;
  EXPECT_EQ(eng::SqliteStore(eng::StoreFilePath(data.path())).GetString("CoinAmount"), "many");
}

TEST_F(PrefsCommand, GetOfAnAbsentKeyFails) {
  Result r = Run({"get", "CoinAmount"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("CoinAmount"), std::string::npos);
}

TEST_F(PrefsCommand, BadValuesAreRefusedAndChangeNothing) {
  ASSERT_EQ(Run({"set", "Key", "int", "1"}).code, 0);
  const std::string before = List();
  // Each row breaks a rule: stray characters around the number, no number at all, a value one step
  // outside the 32-bit range, a number form that int does not take, a float above about 3.4e38, a
  // float that is not finite, or an unknown kind.
  const std::vector<std::vector<std::string>> bad = {
      {"int", "5x"},   {"int", ""},         {"int", " 5"},   {"int", "2147483648"}, {"int", "-2147483649"},
      {"int", "0x10"}, {"int", "1.0"},      {"float", "abc"}, {"float", "1.5x"},    {"float", "1e39"},
      {"float", "nan"}, {"float", "inf"},   {"float", ""},   {"bool", "true"},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b[0] + " \"" + b[1] + "\"");
    Result r = Run({"set", "Key", b[0], b[1]});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("nothing changed"), std::string::npos) << r.err;
  }
  EXPECT_EQ(List(), before);
}

TEST_F(PrefsCommand, UsageErrorsPrintTheUsage) {
  const std::vector<std::vector<std::string>> cases = {
      {}, {"frobnicate"}, {"get"}, {"get", "a", "b"}, {"set", "K", "int"}, {"list", "extra"}, {"export"}};
  for (const auto& args : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    Result r = Run(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("usage: vestora prefs"), std::string::npos);
  }
}

TEST_F(PrefsCommand, ExportThenImportKeepsEveryValueAndKind) {
  // 0.1 and 1/3 need up to nine digits to come back exactly, -0 has to keep its sign, and infinity
  // and NaN have no JSON number form. The set command refuses those last two, but a store can hold
  // them, so a backup has to carry them.
  const float floats[] = {0.1f, 1.0f / 3.0f, -0.0f, std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()};
  {
    eng::SqliteStore store(eng::StoreFilePath(data.path()));
    for (size_t i = 0; i < std::size(floats); ++i) store.SetFloat("f" + std::to_string(i), floats[i]);
    store.SetInt("CoinAmount", 5);
    store.SetInt("Min", std::numeric_limits<int32_t>::min());
    store.SetString("Five", "5");  // text that looks like a number stays text
    store.SetString("Feed", "한국어\nline\t\"q\"");
    ASSERT_TRUE(store.Save());
  }
  const fs::path backup = files / "backup.json";
  Result e = Run({"export", backup.string()});
  ASSERT_EQ(e.code, 0) << e.err;
  ASSERT_EQ(Run({"export", backup.string()}).code, 0) << "exporting over a file replaces it";
  EXPECT_EQ(std::distance(fs::directory_iterator(files.path()), fs::directory_iterator()), 1)
      << "no temporary file left behind";

  TempDir other;
  {
    eng::SqliteStore store(eng::StoreFilePath(other.path()));
    store.SetString("CoinAmount", "was text");  // the file's kind wins
    store.SetInt("OnlyHere", 3);                // keys are never deleted
    ASSERT_TRUE(store.Save());
  }
  Result i = Run({"import", backup.string()}, other.path());
  ASSERT_EQ(i.code, 0) << i.err;

  eng::SqliteStore a(eng::StoreFilePath(data.path()));
  eng::SqliteStore b(eng::StoreFilePath(other.path()));
  EXPECT_EQ(b.GetInt("OnlyHere"), 3);
  auto want = a.Entries();
  auto got = b.Entries();
  got.erase(std::remove_if(got.begin(), got.end(), [](const auto& x) { return x.key == "OnlyHere"; }), got.end());
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) {
    SCOPED_TRACE(want[k].key);
    EXPECT_EQ(got[k].key, want[k].key);
    // Stops here on a mismatch, because std::get<float> below would throw on another kind.
    ASSERT_EQ(got[k].kind(), want[k].kind());
    if (const float* f = std::get_if<float>(&want[k].value)) {
      float g = std::get<float>(got[k].value);
      // NaN differs even from itself, and -0 equals 0, so NaN is tested by isnan and the others by
      // their bits.
      if (std::isnan(*f)) EXPECT_TRUE(std::isnan(g));
      else EXPECT_EQ(std::bit_cast<uint32_t>(g), std::bit_cast<uint32_t>(*f));
    } else {
      EXPECT_EQ(got[k].value, want[k].value);
    }
  }
}

TEST_F(PrefsCommand, ABadImportNamesTheProblemAndChangesNothing) {
  ASSERT_EQ(Run({"set", "CoinAmount", "int", "1"}).code, 0);
  const std::string before = List();
  // Puts two valid entries ahead of the faulty one, so an import that wrote while it read would
  // leave Good in the store or turn CoinAmount from 1 to 9, and the listing after the loop would
  // differ.
  auto doc = [](const std::string& keys) {
    return R"({"format":"vestora-prefs","version":1,"keys":{"Good":{"int":2},"CoinAmount":{"int":9},)" + keys + "}}";
  };
  struct Case {
    const char* name;
    std::string text;
    std::string expected;  // a part of the message
  };
  // In the row without end, a megabyte of open brackets has to be stopped by the depth limit,
  // since a parser that recursed for each one could run out of stack.
  const Case cases[] = {
      {"not JSON", "{\"format\":", "not valid JSON"},
      {"no object", "[1,2]", "expected an object"},
      {"other format", R"({"format":"notes","version":1,"keys":{}})", "\"format\""},
      {"unknown version", R"({"format":"vestora-prefs","version":2,"keys":{}})", "\"version\" 2"},
      {"keys not an object", R"({"format":"vestora-prefs","version":1,"keys":[]})", "\"keys\""},
      {"int too big", doc(R"("Big":{"int":2147483648})"), "key \"Big\": int value 2147483648"},
      {"int not whole", doc(R"("Half":{"int":1.5})"), "key \"Half\": int value 1.5"},
      {"float as text", doc(R"("F":{"float":"1.5"})"), "key \"F\": float value"},
      {"float too big", doc(R"("F":{"float":1e39})"), "key \"F\": float value"},
      {"text not a string", doc(R"("T":{"text":5})"), "key \"T\": text value 5"},
      {"unknown kind", doc(R"("B":{"bool":true})"), "key \"B\": unknown kind \"bool\""},
      {"two kinds", doc(R"("Two":{"int":1,"text":"x"})"), "key \"Two\": expected one kind"},
      {"bare value", doc(R"("Bare":5)"), "key \"Bare\": expected one kind"},
      {"key given twice", doc(R"("Good":{"int":3})"), "key \"Good\": given twice"},
      {"nested without end", std::string(1 << 20, '['), "nested more than 16 levels deep"},
      {"a value nested deep", doc(R"("Deep":{"int":)" + std::string(20, '[') + "1" + std::string(20, ']') + "}"),
       "nested more than 16 levels deep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = files / "in.json";
    WriteFile(file, c.text);
    Result r = Run({"import", file.string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("nothing changed"), std::string::npos) << r.err;
  }
  EXPECT_EQ(List(), before);
  EXPECT_EQ(Run({"import", (files / "missing.json").string()}).code, 1);
}

TEST_F(PrefsCommand, ExportNeverReplacesABackupWithAnEmptyOrUnreadableStore) {
  const fs::path backup = files / "backup.json";
  const std::string good = R"({"format":"vestora-prefs","version":1,"keys":{"CoinAmount":{"int":123456}}})";
  struct Case {
    const char* name;
    // A function, because each case shapes the folder differently, and the mistyped one returns a
    // path that does not exist.
    std::function<fs::path(const fs::path& data)> prepare;  // returns the data folder to export from
    const char* says;
  } cases[] = {
      {"a mistyped data folder", [](const fs::path& d) { return d / "vestroa"; }, "no saved progress"},
      {"an empty store",
       [](const fs::path& d) {
         eng::SqliteStore(eng::StoreFilePath(d)).Save();
         return d;
       },
       "holds no keys"},
      {"a damaged store",
       [this](const fs::path& d) {
         WriteFile(eng::StoreFilePath(d), std::string(8192, '\x5a'));
         return d;
       },
       "could not be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir d;
    const fs::path dataDir = c.prepare(d.path());
    // Written anew for each case, because the forced export at the end of the case before replaced
    // it.
    WriteFile(backup, good);
    Result r = Run({"export", backup.string()}, dataDir);
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--allow-empty"), std::string::npos) << r.err;
    std::ifstream in(backup);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), good) << "the backup was replaced";
    EXPECT_FALSE(fs::exists(d / "vestroa")) << "a mistyped folder is not created";

    // The same store exports once the caller accepts an empty result, so the refusal above came
    // from the lack of keys and not from the target file.
    Result forced = Run({"export", backup.string(), "--allow-empty"}, dataDir);
    EXPECT_EQ(forced.code, 0) << forced.err;
    EXPECT_NE(forced.out.find("exported 0 keys"), std::string::npos) << forced.out;
  }
}

TEST_F(PrefsCommand, ExportOntoTheStoreALinkOrASpecialFileIsRefused) {
  ASSERT_EQ(Run({"set", "CoinAmount", "int", "123456"}).code, 0);
  const fs::path store = eng::StoreFilePath(data.path());
  const fs::path other = files / "other.txt";
  WriteFile(other, "notes");
  const fs::path link = files / "link.json";
  fs::create_symlink(other, link);
  const fs::path fifo = files / "fifo";
  // Opening a FIFO for writing normally blocks until a reader appears, so the command must look at
  // the target's type before opening it, or this test would hang.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  // The -wal file beside the store is SQLite's write-ahead log; replacing it could lose or damage
  // committed values.
  for (const fs::path& target : {store, fs::path(store.string() + "-wal"), link, fifo, files.path()}) {
    SCOPED_TRACE(target.string());
    Result r = Run({"export", target.string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("not exporting onto"), std::string::npos) << r.err;
  }
  EXPECT_EQ(Run({"get", "CoinAmount"}).out, "123456\n") << "the live store is intact";
  EXPECT_TRUE(fs::is_symlink(link));
  std::ifstream in(other);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "notes");
  EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(PrefsCommand, ListOnADamagedStoreSetsItAsideAndFails) {
  WriteFile(eng::StoreFilePath(data.path()), std::string(8192, '\x5a'));
  // The order matters: the first run moves the damaged file away and reports it, the second opens
  // a new store.
  Result r = Run({"list"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("prefs-broken-"), std::string::npos) << r.err;
  EXPECT_EQ(Run({"list"}).code, 0) << "the next run finds the fresh store";
}

TEST_F(PrefsCommand, ImportTakesABigBackupAndRefusesHugeFilesAndFolders) {
  constexpr int kKeys = 120000;
  std::string doc = R"({"format":"vestora-prefs","version":1,"keys":{)";
  // For i = 1 this adds ,"k1":{"int":1}. The inner parentheses make a std::string first, since two
  // plain literals cannot be added with +.
  for (int i = 0; i < kKeys; ++i) doc += (i ? "," : "") + ("\"k" + std::to_string(i) + "\":{\"int\":") + std::to_string(i) + "}";
  doc += "}}";
  const fs::path big = files / "big.json";
  WriteFile(big, doc);
  Result r = Run({"import", big.string()});
  ASSERT_EQ(r.code, 0) << r.err;
  eng::SqliteStore store(eng::StoreFilePath(data.path()));
  EXPECT_EQ(store.Entries().size(), static_cast<size_t>(kKeys));
  EXPECT_EQ(store.GetInt("k119999"), 119999);

  const fs::path huge = files / "huge.json";
  WriteFile(huge, "{");
  // 65 MiB is one above the limit. The contents, a brace followed by zero bytes, are not valid
  // JSON either, so the message below shows that the size is checked before parsing.
  fs::resize_file(huge, 65 * 1024 * 1024);  // sparse: no real 65 MiB written
  Result h = Run({"import", huge.string()});
  EXPECT_EQ(h.code, 2);
  EXPECT_NE(h.err.find("larger than 64 MiB"), std::string::npos) << h.err;

  Result f = Run({"import", files.path().string()});
  EXPECT_EQ(f.code, 1);
  EXPECT_NE(f.err.find("is a folder"), std::string::npos) << f.err;
}

TEST_F(PrefsCommand, SetAndImportAcceptAndRefuseTheSameValues) {
  // The number rows sit close to the limits: 3.4028235e38 is the largest float, 1e-45 rounds to
  // the smallest one above zero, about 1.4e-45, and -1e-40 is subnormal and must not be taken for
  // an underflow.
  struct Case {
    const char* kind;
    std::string setText;     // the value as `set` takes it
    std::string importJson;  // the same value in an import file
    bool accepted;
  } cases[] = {
      {"text", "caf\xc3\xa9", "\"caf\xc3\xa9\"", true},
      {"text", "caf\xe9", "\"caf\xe9\"", false},  // Latin-1, not UTF-8
      {"float", "1e-45", "1e-45", true},          // the smallest float
      {"float", "-1e-40", "-1e-40", true},
      {"float", "1e-50", "1e-50", false},  // too small for a float: it would read back as 0
      {"float", "3.4028235e38", "3.4028235e38", true},
      {"float", "3.5e38", "3.5e38", false},
      {"float", "-0", "-0.0", true},
      {"int", "2147483647", "2147483647", true},
      {"int", "2147483648", "2147483648", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.setText);
    // A new key for each row, with one suffix for each way in, keeps a value from one command or
    // row from standing in for another.
    const std::string key = "K" + std::to_string(n++);
    Result set = Run({"set", key + "set", c.kind, c.setText});
    const fs::path file = files / "one.json";
    // For row 0 the keys object reads {"K0import":{"text":"..."}}. importJson goes in bare, so
    // text rows bring their own quotes.
    WriteFile(file, R"({"format":"vestora-prefs","version":1,"keys":{")" + key + R"(import":{")" + c.kind + "\":" +
                        c.importJson + "}}}");
    Result imp = Run({"import", file.string()});
    // One flag judges both commands, so a row fails when either one is stricter or looser than the
    // other.
    EXPECT_EQ(set.code == 0, c.accepted) << set.err;
    EXPECT_EQ(imp.code == 0, c.accepted) << imp.err;
    if (c.accepted) {
      eng::SqliteStore store(eng::StoreFilePath(data.path()));
      auto a = store.Entry(key + "set");
      auto b = store.Entry(key + "import");
      ASSERT_TRUE(a && b);
      if (const float* f = std::get_if<float>(&a->value)) {
        EXPECT_EQ(std::bit_cast<uint32_t>(*f), std::bit_cast<uint32_t>(std::get<float>(b->value)));
      } else {
        EXPECT_EQ(a->value, b->value);
      }
    }
  }
}

TEST_F(PrefsCommand, TheProgramRunsItWithTheDataDirAnywhere) {
  const std::string exe = VESTORA_EXE;
  const std::string dir = "'" + data.path().string() + "'";
  // stderr is merged into the output, so a failure shows its message, and the exact comparisons
  // below also prove that nothing else was printed.
  auto run = [&](const std::string& args, std::string& out) {
    FILE* p = popen((exe + " " + args + " 2>&1").c_str(), "r");
    char buf[256];
    out.clear();
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // pclose returns a wait status; the exit code has to be taken out of it.
    return WEXITSTATUS(pclose(p));
  };
  std::string out;
  EXPECT_EQ(run("--data-dir " + dir + " prefs set CoinAmount int 5", out), 0) << out;
  EXPECT_EQ(run("prefs get CoinAmount --data-dir " + dir, out), 0) << out;
  EXPECT_EQ(out, "5\n");
  EXPECT_EQ(run("prefs get CoinAmount --data-dir", out), 2) << out;
  // Values that look like flags: a negative number as it is, a dash after "--".
  EXPECT_EQ(run("prefs set Debt int -5 --data-dir " + dir, out), 0) << out;
  EXPECT_EQ(run("prefs --data-dir " + dir + " set Dash text -- --x", out), 0) << out;
  EXPECT_EQ(run("prefs get Debt --data-dir " + dir, out), 0) << out;
  EXPECT_EQ(out, "-5\n");
  EXPECT_EQ(run("prefs get Dash --data-dir " + dir, out), 0) << out;
  EXPECT_EQ(out, "--x\n");
}

}  // namespace
