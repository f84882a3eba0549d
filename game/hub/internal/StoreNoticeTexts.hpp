/*
 * Holds the saved-progress notice in twelve languages as a compile-time table and finds the row
 * for a language code. A caller passes the code to StoreNoticeTextsFor and gets a reference into
 * the table, then picks the sentence that fits what happened to the save. The sentences are
 * templates: nothing here replaces "{n}" or adds the place of the kept file, so the code that
 * shows them has to do both.
 */
#pragma once
// The title screen's word about the saved progress: set aside as damaged (with how many values
// were read back, or none), or not loadable right now. "{n}" stands for the number of values.
#include <string_view>

namespace game::hub {

// One language's row. The members are views of string literals, which live as long as the program,
// so a row or a copied view never dangles. The table fills the members by position, so their order
// here must match the order of the strings in each row.
struct StoreNoticeTexts {
  std::string_view code;
  std::string_view title;
  std::string_view recovered;    // set aside, some values read back; the place follows
  std::string_view setAside;     // set aside, nothing could be read; the place follows
  std::string_view cannotOpen;   // the file is there but cannot be read now
  std::string_view ok;
};

// Each row gives code, title, recovered, setAside, cannotOpen, ok. All six have the same type, so
// the compiler won't notice two swapped sentences. Neighbouring literals without a comma join into
// one string: a long sentence split over lines needs its space kept at the break, and a comma lost
// between two fields would merge them, shift the later ones and leave ok empty. In a new row, keep
// "{n}" in recovered, and end recovered and setAside so that a file location can follow.
inline constexpr StoreNoticeTexts kStoreNoticeTexts[] = {
    {"kr", "저장 데이터",
     "저장 데이터가 손상되었습니다. 읽을 수 있는 값 {n}개를 복구했습니다. 손상된 파일은 다음 위치에 보관했습니다:",
     "저장 데이터를 읽을 수 없어 새 게임을 시작했습니다. 기존 파일은 다음 위치에 보관했습니다:",
     "지금은 저장 데이터를 불러올 수 없습니다. 그 위에 저장하지 않으니 게임을 종료하고 저장 공간을 확인해 주세요.", "확인"},
    {"jp", "セーブデータ",
     "セーブデータが破損していました。読み取れた{n}件の値を復元しました。破損したファイルは次の場所に保管しました：",
     "セーブデータを読み込めなかったため、新しいゲームを始めました。元のファイルは次の場所に保管しました：",
     "現在セーブデータを読み込めません。上書きはしません。ゲームを終了して空き容量を確認してください。", "OK"},
    {"en", "SAVED PROGRESS",
     "Your saved progress was damaged. {n} saved values could still be read and were kept. The damaged file was kept as:",
     "Your saved progress could not be read, so a new game was started. The old file was kept as:",
     "Your saved progress cannot be loaded right now. Nothing will be saved over it: close the game and check the free "
     "storage space.",
     "OK"},
    {"es", "PROGRESO GUARDADO",
     "Su progreso guardado estaba dañado. Se recuperaron {n} valores que aún se podían leer. El archivo dañado se "
     "guardó como:",
     "No se pudo leer su progreso guardado, así que se empezó una partida nueva. El archivo anterior se guardó como:",
     "Ahora no se puede cargar su progreso guardado. No se guardará nada encima: cierre el juego y compruebe el "
     "espacio libre.",
     "Aceptar"},
    {"fr", "PROGRESSION",
     "Votre progression sauvegardée était endommagée. {n} valeurs encore lisibles ont été récupérées. Le fichier "
     "endommagé a été conservé sous :",
     "Votre progression sauvegardée n'a pas pu être lue ; une nouvelle partie a commencé. L'ancien fichier a été "
     "conservé sous :",
     "Votre progression ne peut pas être chargée pour le moment. Rien ne sera enregistré par-dessus : fermez le jeu et "
     "vérifiez l'espace libre.",
     "OK"},
    {"de", "SPIELSTAND",
     "Ihr Spielstand war beschädigt. {n} Werte konnten noch gelesen werden und wurden übernommen. Die beschädigte Datei "
     "wurde aufbewahrt als:",
     "Ihr Spielstand konnte nicht gelesen werden, daher wurde ein neues Spiel begonnen. Die alte Datei wurde aufbewahrt "
     "als:",
     "Ihr Spielstand kann gerade nicht geladen werden. Er wird nicht überschrieben: Beenden Sie das Spiel und prüfen Sie "
     "den freien Speicherplatz.",
     "OK"},
    {"ru", "СОХРАНЕНИЕ",
     "Сохранённый прогресс был повреждён. Удалось прочитать и сохранить значений: {n}. Повреждённый файл сохранён как:",
     "Не удалось прочитать сохранённый прогресс, поэтому начата новая игра. Старый файл сохранён как:",
     "Сейчас не удаётся загрузить сохранённый прогресс. Поверх него ничего не будет записано: закройте игру и "
     "проверьте свободное место.",
     "ОК"},
    {"it", "SALVATAGGIO",
     "I tuoi progressi salvati erano danneggiati. Sono stati recuperati {n} valori ancora leggibili. Il file "
     "danneggiato è stato conservato come:",
     "Non è stato possibile leggere i tuoi progressi salvati, quindi è iniziata una nuova partita. Il vecchio file è "
     "stato conservato come:",
     "Al momento non è possibile caricare i tuoi progressi salvati. Non verrà salvato nulla sopra: chiudi il gioco e "
     "controlla lo spazio libero.",
     "OK"},
    {"cn", "存档", "您的存档已损坏。已恢复仍可读取的 {n} 项数据。损坏的文件已保存为：",
     "无法读取您的存档，已开始新游戏。旧文件已保存为：",
     "目前无法加载您的存档。游戏不会覆盖它：请关闭游戏并检查可用存储空间。", "确定"},
    {"tw", "存檔", "您的存檔已損壞。已復原仍可讀取的 {n} 項資料。損壞的檔案已保存為：",
     "無法讀取您的存檔，已開始新遊戲。舊檔案已保存為：",
     "目前無法載入您的存檔。遊戲不會覆寫它：請關閉遊戲並檢查可用儲存空間。", "確定"},
    {"vi", "DỮ LIỆU ĐÃ LƯU",
     "Dữ liệu đã lưu của bạn bị hỏng. Đã khôi phục {n} giá trị vẫn còn đọc được. Tệp bị hỏng được giữ lại với tên:",
     "Không thể đọc dữ liệu đã lưu của bạn nên một trò chơi mới đã bắt đầu. Tệp cũ được giữ lại với tên:",
     "Hiện không thể tải dữ liệu đã lưu của bạn. Trò chơi sẽ không ghi đè lên dữ liệu đó: hãy đóng trò chơi và kiểm "
     "tra dung lượng trống.",
     "OK"},
    {"th", "ข้อมูลที่บันทึกไว้",
     "ข้อมูลที่บันทึกไว้ของคุณเสียหาย กู้คืนค่าที่ยังอ่านได้ {n} รายการแล้ว ไฟล์ที่เสียหายถูกเก็บไว้เป็น:",
     "ไม่สามารถอ่านข้อมูลที่บันทึกไว้ของคุณได้ จึงเริ่มเกมใหม่ ไฟล์เดิมถูกเก็บไว้เป็น:",
     "ขณะนี้ไม่สามารถโหลดข้อมูลที่บันทึกไว้ของคุณได้ เกมจะไม่บันทึกทับข้อมูลนั้น โปรดปิดเกมและตรวจสอบพื้นที่ว่าง", "ตกลง"},
};

// English for a code without its own set.
inline const StoreNoticeTexts& StoreNoticeTextsFor(std::string_view code) {
  // Codes must match exactly, including case: "kr" finds the first row, while "KR" matches none
  // and gets the fallback.
  for (const StoreNoticeTexts& t : kStoreNoticeTexts)
    if (t.code == code) return t;
  // Index 2 is the "en" row, after "kr" at 0 and "jp" at 1. A row inserted or moved ahead of it
  // would silently change the fallback language, so add new languages after it.
  return kStoreNoticeTexts[2];
}

}  // namespace game::hub
