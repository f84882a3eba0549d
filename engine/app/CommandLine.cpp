/*
 * Turns command-line words into an AppOptions and refuses combinations that cannot work. Flags are
 * bound straight to the caller's struct, and rules between flags are applied afterwards by
 * FinishAppOptions, once the parse is over. RunApp takes these steps on its own parser;
 * ParseAppOptions takes them on a private one, for a script's flags joined with the command
 * line's. Errors come back as text for the caller to print.
 */
#include "engine/app/CommandLine.hpp"

#include <CLI/CLI.hpp>
#include <charconv>

#include "engine/app/App.hpp"
#include "engine/core/WallClock.hpp"

namespace eng {

namespace {

// Each number must fill its side of the first 'x': 540x960 gives 540 and 960, while 540x,
// 540x960x2 and 32x960 are refused. w and h may already be written when the answer is false.
bool parseSize(const std::string& s, int& w, int& h) {
  auto x = s.find('x');
  if (x == std::string::npos) return false;
  auto a = std::from_chars(s.data(), s.data() + x, w);
  auto b = std::from_chars(s.data() + x + 1, s.data() + s.size(), h);
  return a.ec == std::errc() && a.ptr == s.data() + x && b.ec == std::errc() && b.ptr == s.data() + s.size() && w >= 64 &&
         h >= 64 && w <= 8192 && h <= 8192;
}

// The number must fill the whole text: a sign, a trailing letter or a value past 64 bits is
// refused, not cut short.
bool parseSeed(const std::string& s, uint64_t& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

// A check with our own wording; CLI11 puts the flag's name in front of it.
CLI::Validator check(std::function<std::string(const std::string&)> problem) {
  // CLI11 takes an empty answer as approval and any other text as the error message.
  return CLI::Validator([problem](std::string& text) { return problem(text); }, "", "");
}

// Values may not be empty: "--scene=" is a mistake, never "the default".
std::string nonEmpty(const std::string& text) { return text.empty() ? "needs a value" : ""; }

}  // namespace

void AddAppFlags(CLI::App& app, AppOptions& o) {
  // Must come before the flags are added, since each one copies these defaults when it is made.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  const char* play = "Play";
  app.add_flag("--headless", o.headless, "no window: offscreen video, dummy audio, steps of 1/60 s")->group(play);
  app.add_option("--script", o.script, "play the script (with --headless)")->type_name("FILE")->check(check(nonEmpty))->group(play);
  app.add_option("--shots", o.shotsDir, "where the script's shots go")->type_name("DIR")->check(check(nonEmpty))->group(play);
  app.add_option("--scene", o.scene, "start in this scene instead of the splash")->type_name("NAME")->check(check(nonEmpty))->group(play);
  app.add_flag("--fresh", o.fresh, "start from an empty data folder (with --data-dir)")->group(play);
  app.add_option("--now", o.now, "a fake wall clock from this local time")
      ->type_name("2025-01-01T09:00:00")
      ->check(check([](const std::string& text) {
        return WallClock::parseLocal(text) ? std::string()
                                           : "takes a local time such as 2025-01-01T09:00:00, not '" + text + "'";
      }))
      ->group(play);
  app.add_option_function<std::string>(
         "--seed",
         [&o](const std::string& text) {
           uint64_t v = 0;
           // Set only when the flag is given, so RunApp can tell --seed 0 from no seed, for which
           // it picks one itself.
           if (parseSeed(text, v)) o.seed = v;
         },
         "the random source's seed")
      ->type_name("N")
      ->check(check([](const std::string& text) {
        uint64_t v = 0;
        return parseSeed(text, v) ? std::string() : "takes a whole number, not '" + text + "'";
      }))
      ->group(play);
  // The check runs before this callback, so parseSize succeeds here and its result can be dropped.
  app.add_option_function<std::string>(
         "--size", [&o](const std::string& text) { parseSize(text, o.width, o.height); },
         "window size in points (headless: pixels), default 540x960")
      ->type_name("WxH")
      ->check(check([](const std::string& text) {
        int w = 0, h = 0;
        return parseSize(text, w, h) ? std::string() : "takes WIDTHxHEIGHT between 64 and 8192, not '" + text + "'";
      }))
      ->group(play);
  app.add_option("--content-dir", o.contentDir,
                 "the game's content from DIR: scenes, prefabs, animations, catalogue, config, pictures (sprites/) "
                 "and sounds (sounds/); what DIR lacks comes from the program's own content")
      ->type_name("DIR")
      ->check(check(nonEmpty))
      ->group(play);
  app.add_option("--generated-dir", o.generatedDir, "pictures (sprites/) and sounds (sounds/) from DIR")
      ->type_name("DIR")
      ->check(check(nonEmpty))
      ->group(play);
  app.add_flag("--verbose", o.verbose, "info lines on stderr")->group(play);
  AddHostFlags(app, o.host);
  app.add_option("--data-dir", o.dataDir, "where the progress is kept (default $XDG_DATA_HOME/vestora)")
      ->type_name("DIR")
      ->check(check(nonEmpty))
      ->group("Data");
}

bool FinishAppOptions(const CLI::App& app, AppOptions& o, std::string& error) {
  FinishHostFlags(app, o.host);
  // Tested after the whole line is read, so the two flags may come in either order. RunApp gets
  // here before it opens the script, so a "#! --headless" line cannot supply the missing flag.
  if (!o.script.empty() && !o.headless) {
    error = "--script plays headless: add --headless";
    return false;
  }
  // The folder must be named, so --fresh alone cannot empty the default one.
  if (o.fresh && o.dataDir.empty()) {
    error = "--fresh empties the data folder: name it with --data-dir";
    return false;
  }
  return true;
}

const char* ShortUsage() {
  return "usage: vestora [FLAGS]                          play in a window\n"
         "       vestora --headless [--script FILE] [FLAGS]  play with no window (tests, screenshots)\n"
         "       vestora prefs list|get|set|export|import     read and write the saved progress\n"
         "'vestora --help' tells every flag and command.\n";
}

std::string UsageError(const std::string& message) { return "vestora: " + message + "\n" + ShortUsage(); }

bool ParseAppOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error) {
  CLI::App app("Vestora", "vestora");
  app.set_help_flag();  // a flag list, not a program: --help is answered by the program itself
  AppOptions o;
  AddAppFlags(app, o);
  std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    error = e.what();
    return false;
  }
  if (!FinishAppOptions(app, o, error)) return false;
  // Replaced whole and only on success: a failed parse leaves out as it was, and flags absent from
  // args go back to their defaults.
  out = o;
  return true;
}

}  // namespace eng
