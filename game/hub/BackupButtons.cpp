#include "game/hub/BackupButtons.hpp"

#include <cstdio>
#include <ctime>
#include <string_view>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Host.hpp"
#include "engine/platform/Prefs.hpp"
#include "game/foundation/Language.hpp"
#include "game/foundation/PrefsCommand.hpp"

namespace game {

namespace {

struct BackupTexts {
  std::string_view code, download, restore, downloaded, restored, notBackup;
};

constexpr BackupTexts kTexts[] = {
    {"kr", "백업 받기", "백업 복원", "진행 상황을 백업 파일로 받았습니다.", "백업을 복원했습니다. 게임을 다시 시작합니다.",
     "Vestora 백업 파일이 아닙니다. 아무것도 바뀌지 않았습니다."},
    {"jp", "バックアップ保存", "バックアップ復元", "進行状況をバックアップファイルに保存しました。",
     "バックアップを復元しました。ゲームを再起動します。", "Vestoraのバックアップファイルではありません。何も変更されていません。"},
    {"en", "Download backup", "Restore backup", "Your progress was saved as a backup file.",
     "Backup restored. The game starts again.", "This is not a Vestora backup file. Nothing was changed."},
    {"es", "Guardar copia", "Restaurar copia", "Tu progreso se guardó como archivo de copia.",
     "Copia restaurada. El juego se reinicia.", "Este archivo no es una copia de Vestora. No se cambió nada."},
    {"fr", "Sauvegarder", "Restaurer", "Ta progression a été enregistrée dans un fichier de sauvegarde.",
     "Sauvegarde restaurée. Le jeu redémarre.", "Ce fichier n'est pas une sauvegarde de Vestora. Rien n'a changé."},
    {"de", "Sichern", "Wiederherstellen", "Dein Spielstand wurde als Sicherungsdatei gespeichert.",
     "Sicherung eingespielt. Das Spiel startet neu.", "Diese Datei ist keine Vestora-Sicherung. Nichts wurde geändert."},
    {"ru", "Сохранить копию", "Восстановить", "Прогресс сохранён в файл резервной копии.",
     "Копия восстановлена. Игра перезапускается.", "Это не резервная копия Vestora. Ничего не изменено."},
    {"it", "Scarica backup", "Ripristina backup", "I tuoi progressi sono stati salvati in un file di backup.",
     "Backup ripristinato. Il gioco ricomincia.", "Questo file non è un backup di Vestora. Non è cambiato nulla."},
    {"cn", "下载备份", "恢复备份", "进度已保存为备份文件。", "备份已恢复，游戏将重新开始。", "这不是 Vestora 备份文件，未做任何更改。"},
    {"tw", "下載備份", "還原備份", "進度已儲存為備份檔案。", "備份已還原，遊戲將重新開始。", "這不是 Vestora 備份檔案，未做任何變更。"},
    {"vi", "Sao lưu", "Khôi phục", "Tiến trình đã được lưu thành tệp sao lưu.",
     "Đã khôi phục bản sao lưu. Trò chơi khởi động lại.", "Tệp này không phải bản sao lưu Vestora. Không có gì thay đổi."},
    {"th", "สำรองข้อมูล", "กู้คืนข้อมูล", "บันทึกความคืบหน้าเป็นไฟล์ข้อมูลสำรองแล้ว",
     "กู้คืนข้อมูลสำรองแล้ว เกมจะเริ่มใหม่", "ไฟล์นี้ไม่ใช่ข้อมูลสำรองของ Vestora ไม่มีสิ่งใดเปลี่ยนแปลง"},
};

const BackupTexts& textsFor(std::string_view code) {
  for (const BackupTexts& t : kTexts)
    if (t.code == code) return t;
  return kTexts[2];
}

const BackupTexts& textsNow() { return textsFor(CanonicalLanguage(eng::Prefs::GetString("Language", "en"))); }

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
  if (panel && grownBy_ != (offered ? rowHeight : 0)) {
    const float by = offered ? rowHeight : 0;
    panel->rect.sizeDelta.y += by - grownBy_;
    grownBy_ = by;
  }
  say("");
}

void BackupButtons::SetLanguage(const std::string& code) {
  const BackupTexts& t = textsFor(code);
  if (txtDownload) txtDownload->text = std::string(t.download);
  if (txtRestore) txtRestore->text = std::string(t.restore);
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
  std::snprintf(name, sizeof name, "vestora-backup-%04d%02d%02d.json", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  backups->offer(name, *text);
  say(std::string(textsNow().downloaded));
}

void BackupButtons::Restore() {
  eng::Backups* backups = backupsOf(world());
  if (!backups) return;
  eng::Ref<BackupButtons> self(this);
  eng::World* w = &world();
  backups->pick([self, w](std::optional<std::string> text) {
    if (!text) return;  // the player chose no file
    std::vector<std::string> problems;
    auto restored = w->store ? RestoreBackup(*w->store, *text, problems) : std::nullopt;
    if (!restored) {
      for (const std::string& p : problems) eng::log::warn("backup", "restore refused: ", p);
      if (BackupButtons* b = self.get()) b->say(std::string(textsNow().notBackup));
      return;
    }
    eng::log::info("backup", "restored ", *restored, " keys");
    if (BackupButtons* b = self.get()) b->say(std::string(textsNow().restored));
    if (eng::Backups* again = backupsOf(*w)) again->restart();
  });
}

}  // namespace game

ENG_COMPONENT_NAMED(game::BackupButtons, BackupButtons)
