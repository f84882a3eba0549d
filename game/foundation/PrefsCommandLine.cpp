/*
 * Declares `prefs` and its commands on the program's parser, then turns the parsed result back
 * into the plain words RunPrefsCommand takes. Declare binds the arguments to this object's fields,
 * parsing fills them, and Run collects them through Words, so the calls must come in that order.
 * Commands share fields such as key_ and file_, since Words returns the words of one command.
 */
#include "game/foundation/PrefsCommandLine.hpp"

#include <CLI/CLI.hpp>
#include <iostream>

#include "engine/app/CommandLine.hpp"
#include "game/foundation/PrefsCommand.hpp"

namespace game {

// The parser owns the subcommands; the pointers kept here are borrowed, so Words and Run need the
// parser to be still alive.
CLI::App* PrefsCommandLine::Declare(CLI::App& program, eng::AppOptions& options) {
  CLI::App* prefs = program.add_subcommand(
      "prefs",
      "read and write the saved progress (exit status: 0 done, 1 the store or a file could not be used, "
      "2 bad usage or bad input)");
  prefs->add_option("--data-dir", options.dataDir, "where the progress is kept (default $XDG_DATA_HOME/vestora)")
      ->type_name("DIR");
  auto command = [&](const char* name, const char* what) {
    CLI::App* c = prefs->add_subcommand(name, what);
    c->fallthrough();  // --data-dir may come last: `prefs list --data-dir DIR`
    return c;
  };
  list_ = command("list",
                  "every key, sorted: key, kind, value (tab-separated; text in double quotes with \\t \\n \\\" \\\\ "
                  "escapes)");
  get_ = command("get", "KEY: the value alone");
  get_->add_option("KEY", key_, "the key")->required();
  set_ = command("set", "KEY int|float|text VALUE: write one key and save (-- before a VALUE that starts with -)");
  set_->add_option("KEY", key_, "the key")->required();
  // A wrong kind fails while parsing, so it gets the parser's usage error and never reaches Run.
  set_->add_option("KIND", kind_, "int, float or text")->required()->check(CLI::IsMember({"int", "float", "text"}));
  set_->add_option("VALUE", value_, "the value (after -- when it starts with a dash)")->required();
  export_ = command("export", "FILE [--allow-empty]: write every key with its kind to a JSON file");
  export_->add_option("FILE", file_, "the file to write")->required();
  export_->add_flag("--allow-empty", allowEmpty_, "write the file even when the store holds no key");
  import_ = command("import", "FILE: check a JSON file from export, then set every key in it");
  import_->add_option("FILE", file_, "a file from export")->required();
  return prefs;
}

// Before Declare the pointers are null and the result is empty, as it is when no command was
// given.
std::vector<std::string> PrefsCommandLine::Words() const {
  if (list_ && list_->parsed()) return {"list"};
  if (get_ && get_->parsed()) return {"get", key_};
  if (set_ && set_->parsed()) return {"set", key_, kind_, value_};
  if (export_ && export_->parsed()) {
    std::vector<std::string> words{"export", file_};
    // The flag becomes a word again: `prefs export a.json --allow-empty` gives {"export",
    // "a.json", "--allow-empty"}.
    if (allowEmpty_) words.push_back("--allow-empty");
    return words;
  }
  if (import_ && import_->parsed()) return {"import", file_};
  return {};
}

int PrefsCommandLine::Run(const std::filesystem::path& dataDir) const {
  std::vector<std::string> words = Words();
  // The parser accepts a bare `prefs`, because Declare does not require a subcommand, so that case
  // is refused here.
  if (words.empty()) {
    std::cerr << eng::UsageError("prefs needs a command: list, get, set, export or import");
    return 2;
  }
  return RunPrefsCommand(words, dataDir, openStore_, std::cout, std::cerr);
}

// Both lambdas hold this object's address, so Run sees the fields that Declare bound.
eng::AppHooks::Command PrefsCommandLine::AsCommand() {
  return {[this](CLI::App& program, eng::AppOptions& options) { return Declare(program, options); },
          [this](const std::filesystem::path& dataDir) { return Run(dataDir); }};
}

}  // namespace game
