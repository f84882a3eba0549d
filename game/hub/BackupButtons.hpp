#pragma once
// The settings' backup row, where the host offers backups (a browser page; the desktop takes
// them with `vestora prefs export / import`): "download" hands the saved progress to the
// player as a file; "restore" reads one back, checks it whole before anything is set, saves it
// in one go and starts the game again from it. The row hides itself where there are none.
//
// Index: fields; operations (download, restore); the texts.
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class BackupButtons : public eng::Behaviour {
 public:
  // --- fields
  eng::Ref<eng::GameObject> row;    // the two buttons and the status line (hidden without backups)
  eng::Ref<eng::GameObject> panel;  // the popup's panel, taller by `rowHeight` while the row shows
  eng::Ref<eng::ui::Text> txtDownload, txtRestore, txtStatus;

  // --- settings
  float rowHeight = 300;

  static void Describe(eng::TypeBuilder<BackupButtons>& t);

  // --- operations
  void Download();
  void Restore();
  // The buttons' words in a language code (the title's setLanguage() calls it).
  void SetLanguage(const std::string& code);

 protected:
  void OnEnable() override;

 private:
  void say(const std::string& text);
  float grownBy_ = 0;
};

}  // namespace game
