#pragma once
// Texts the hub screens share: the quit question and the word for yes of the languages
// that only get a partial set of their own, and the permission notice those sets use.
#include <string_view>

namespace game::hub {

struct QuitWords {
  std::string_view code;
  std::string_view question;  // "Do you want to quit?"
  std::string_view yes;
};

// "es", "fr", "de", "ru", "it", "cn", "tw", "vi", "th".
inline constexpr QuitWords kPartialQuitWords[] = {
    {"es", "¿Quiere terminar?", "Sí"},
    {"fr", "Voulez-vous finir?", "Oui"},
    {"de", "Möchten Sie es beenden?", "Ja"},
    {"ru", "Выйти?", "Да"},
    {"it", "Vuole uscire?", "Sì"},
    {"cn", "你确定要退出吗?", "確定"},
    {"tw", "確定要結束嗎?", "確定"},
    {"vi", "Bạn có muốn kết thúc không?", "Vâng"},
    {"th", "คุณแน่ใจหรือว่าต้องการเลิก?", "ใช่"},
};

// Null for a code without a partial set.
inline const QuitWords* PartialQuitWords(std::string_view code) {
  for (const QuitWords& w : kPartialQuitWords)
    if (w.code == code) return &w;
  return nullptr;
}

inline constexpr const char* kPermissionNotice = "Storage permission is required to save screenshots.";
inline constexpr const char* kPermissionSettingsHint =
    "( If you select Do not ask again, you can change it in the \"Settings> Applications> Apps> Permissions\" item of the device )";

}  // namespace game::hub
