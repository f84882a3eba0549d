/*
 * Supplies the dressing room's popup texts for a language code. TextsFor() looks the code up in a
 * map that table() builds on first use, and falls back to the English set when the code is not
 * there. Korean, English and Japanese have complete sets; the rest are put together by partial()
 * from three translated strings and shared rows. Each set is filled by position, so its strings
 * have to follow the field order of Texts.
 */
#include "game/dressing/internal/CoordiTexts.hpp"

#include <map>

namespace game::coordi {

namespace {

// Four strings for closing, four for the reset, three for saving, three for the permission, five
// for the alerts, then the failed-save title. All are plain pointers, so two swapped strings still
// compile and only show up on screen.
const Texts kKorean{"나가기", "게임을 종료 하시겠습니까?", "종료하기", "계속하기",
                    "현재 코디 삭제", "코디를 초기화하시겠습니까?", "되돌리기", "그냥두기",
                    "저장 완료", "사진앨범에 저장되었습니다.", "확인",
                    "필요 권한 안내", "스크린샷을 저장하기 위해\n저장소 권한이 필요합니다.", "확인",
                    "안내", "아이템을 사용해\n잠금을 해제하시겠습니까?", "코인이 부족해요!", "컬러 아이템이 부족해요!", "확인",
                    "저장 실패"};

const Texts kEnglish{"Exit", "Are you sure you want to quit?", "Yes", "No",
                     "Coordination Delete", "Do you want to reset\nyour coordination ?", "Yes", "No",
                     "Save Complete", "Saved in your device memory.", "OK",
                     "Required permission information", "Storage permission is required to save screenshots.", "OK",
                     "Notice", "Are you sure you want to\nunlock the selected color?", "Not Enough Coin!", "Not Enough ColorPass!", "OK",
                     "Save Failed"};

const Texts kJapanese{"終了", "ゲームを終了しますか?", "終了する", "続ける",
                      "現在のコーデを削除", "コーデをリセットしますか?", "元に戻す", "そのまま",
                      "保存完了", "フォトアルバムに保存されました。", "OK",
                      "必要な権限のご案内", "スクリーンショットを保存するには\nストレージの権限が必要です。", "OK",
                      "お知らせ", "アイテムを使って\nロックを解除しますか?", "コインが足りません!", "カラーアイテムが足りません!", "OK",
                      "保存失敗"};

// The other codes: the exit question's title and its confirm button translated, a few rows in
// English, the rest as the layout has them.
Texts partial(const char* closeTitle, const char* closeOK, const char* saveFailedTitle) {
  // Unlike the full sets, the permission request itself goes in the title here and the Settings
  // hint in the content.
  return Texts{closeTitle, nullptr, closeOK, nullptr,
               nullptr, "Do you want to reset the coordination ?", "Yes", "No",
               nullptr, nullptr, "OK",
               "Storage permission is required to save screenshots.",
               "( If you select Do not ask again, you can change it in the \"Settings> Applications> Apps> Permissions\" item of the device )",
               "OK",
               nullptr, nullptr, "Not Enough Coin!", "Not Enough ColorPass!", nullptr,
               saveFailedTitle};
}

const std::map<std::string, Texts>& table() {
  // Built on the first call and not changed afterwards, so the references TextsFor() hands out
  // stay valid while the program runs.
  static const std::map<std::string, Texts> t{
      {"kr", kKorean},
      {"jp", kJapanese},
      {"en", kEnglish},
      {"es", partial("¿Quiere terminar?", "Sí", "Error al guardar")},
      {"fr", partial("Voulez-vous finir?", "Oui", "Échec de l'enregistrement")},
      {"de", partial("Möchten Sie es beenden?", "Ja", "Speichern fehlgeschlagen")},
      {"ru", partial("Выйти?", "Да", "Не удалось сохранить")},
      {"it", partial("Vuole uscire?", "Sì", "Salvataggio non riuscito")},
      {"cn", partial("你确定要退出吗?", "確定", "保存失败")},
      {"tw", partial("確定要結束嗎?", "確定", "儲存失敗")},
      {"vi", partial("Bạn có muốn kết thúc không?", "Vâng", "Lưu không thành công")},
      {"th", partial("คุณแน่ใจหรือว่าต้องการเลิก?", "ใช่", "บันทึกไม่สำเร็จ")},
  };
  return t;
}

}  // namespace

const Texts& TextsFor(const std::string& code) {
  // The match is exact: "cn" finds its set, while "zh" or "KR" gets English.
  auto it = table().find(code);
  return it == table().end() ? kEnglish : it->second;
}

}  // namespace game::coordi
