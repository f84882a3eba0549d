/*
 * Lets the player take the stored progress away as a file and load it back, on hosts that offer
 * backups. OnEnable shows or hides the row and fits the panel to it. Download turns the store into
 * text and hands it to the host; Restore asks the host for a file and finishes in a callback,
 * which fills the store, tells the player and restarts. Both look up the host's backups when
 * called and return quietly when there are none.
 */
#include "game/hub/BackupButtons.hpp"

#include <cstdio>
#include <ctime>
#include <string_view>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Host.hpp"
#include "engine/platform/Prefs.hpp"
#include "game/foundation/PrefsCommand.hpp"
#include "game/foundation/TextTable.hpp"

namespace game {

namespace {

// A status line in the stored language.
std::string statusText(std::string_view key) { return Tr(eng::Prefs::GetString("Language", "en"), key); }

// Null both when the world has no host module and when the host offers no backups; the callers
// treat the two alike.
eng::Backups* backupsOf(eng::World& w) {
  eng::Host* host = w.findModule<eng::Host>();
  return host ? host->backups.get() : nullptr;
}

}  // namespace

void BackupButtons::Describe(eng::TypeBuilder<BackupButtons>& t) {
  t.field("row", &BackupButtons::row).field("txtDownload", &BackupButtons::txtDownload);
  t.field("txtRestore", &BackupButtons::txtRestore).field("txtStatus", &BackupButtons::txtStatus);
  t.field("panel", &BackupButtons::panel).field("rowHeight", &BackupButtons::rowHeight);
  t.op("Download", &BackupButtons::Download);
  t.op("Restore", &BackupButtons::Restore);
}

void BackupButtons::OnEnable() {
  const bool offered = backupsOf(world()) != nullptr;
  if (row) row->SetActive(offered);
  // `grownBy_` holds what has already been added, so just the difference is applied: with a height
  // of 300 the first enable adds 300 and the next adds nothing. Without it the panel would grow at
  // every enable.
  if (panel && grownBy_ != (offered ? rowHeight : 0)) {
    const float by = offered ? rowHeight : 0;
    panel->rect.sizeDelta.y += by - grownBy_;
    grownBy_ = by;
  }
  say("");
}

void BackupButtons::SetLanguage(const std::string& code) {
  if (txtDownload) txtDownload->text = Tr(code, "backup.download");
  if (txtRestore) txtRestore->text = Tr(code, "backup.restore");
}

void BackupButtons::say(const std::string& text) {
  if (txtStatus) txtStatus->text = text;
}

void BackupButtons::Download() {
  eng::Backups* backups = backupsOf(world());
  if (!backups || !world().store) return;
  std::string problem;
  auto text = BackupText(*world().store, problem);
  if (!text) {
    eng::log::error("backup", "the saved progress cannot be written as a backup: ", problem);
    return;
  }
  // Named by the local day, so a player's backups sort by when they were made.
  std::time_t now = static_cast<std::time_t>(world().wallClock().nowMicros() / 1000000);
  std::tm local{};
  localtime_r(&now, &local);
  char name[64];
  // tm_year counts from 1900 and tm_mon from 0; the zero padding keeps the order of names equal to
  // the order of days.
  std::snprintf(name, sizeof name, "vestora-backup-%04d%02d%02d.json", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  backups->offer(name, *text);
  say(statusText("backup.downloaded"));
}

void BackupButtons::Restore() {
  eng::Backups* backups = backupsOf(world());
  if (!backups) return;
  // The choice of a file ends in a callback, and this component may be gone by then: `self` is
  // asked again before the status line is written, while the restore itself goes on without it.
  eng::Ref<BackupButtons> self(this);
  eng::World* w = &world();
  backups->pick([self, w](std::optional<std::string> text) {
    if (!text) return;  // the player chose no file
    std::vector<std::string> problems;
    auto restored = w->store ? RestoreBackup(*w->store, *text, problems) : std::nullopt;
    if (!restored) {
      for (const std::string& p : problems) eng::log::warn("backup", "restore refused: ", p);
      if (BackupButtons* b = self.get()) b->say(statusText("backup.notBackup"));
      return;
    }
    eng::log::info("backup", "restored ", *restored, " keys");
    if (BackupButtons* b = self.get()) b->say(statusText("backup.restored"));
    // The restart comes last, once the store is filled and the status line written.
    if (eng::Backups* again = backupsOf(*w)) again->restart();
  });
}

}  // namespace game

ENG_COMPONENT_NAMED(game::BackupButtons, BackupButtons)
