#include "game/hub/LanguagePicker.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/ui/TextSystem.hpp"
#include "game/dressing/CoordiManager.hpp"
#include "game/foundation/Language.hpp"
#include "game/foundation/TextTable.hpp"
#include "game/hub/GameManager.hpp"
#include "game/hub/HomeManager.hpp"
#include "game/hub/MainManager.hpp"
#include "game/services/AdManager.hpp"
#include "game/wardrobe/ClothesDB.hpp"

namespace game {

// ---------------------------------------------------------------- the names

namespace {
// Each language by its own name, which reads the same whatever language the game speaks.
struct Names {
  std::string_view code, name;
};
constexpr Names kNames[] = {
    {"kr", "한국어"},  {"jp", "日本語"},   {"en", "English"}, {"es", "Español"}, {"fr", "Français"},   {"de", "Deutsch"},
    {"ru", "Русский"}, {"it", "Italiano"}, {"cn", "简体中文"}, {"tw", "繁體中文"}, {"vi", "Tiếng Việt"}, {"th", "ไทย"},
};

// Accepts "zh" as another spelling of "cn" for lookups; SwitchLanguage() still refuses to store
// it. The result points into a constant table, so the views taken from it stay valid after the
// code string is gone.
const Names* namesOf(std::string_view code) {
  if (code == "zh") code = "cn";
  for (const Names& n : kNames)
    if (n.code == code) return &n;
  return nullptr;
}

std::string storedLanguage() { return CanonicalLanguage(eng::Prefs::GetString("Language", "en")); }
}  // namespace

// The empty result for an unknown code doubles as the validity test in SwitchLanguage(), whereas
// LanguageWord() falls back to an English word.
std::string_view LanguageName(std::string_view code) {
  const Names* n = namesOf(code);
  return n ? n->name : std::string_view();
}

std::string LanguageWord(std::string_view code) { return Tr(code, "language.title"); }

// ---------------------------------------------------------------- switching

bool SwitchLanguage(const std::string& code) {
  if (LanguageName(code).empty() || code == "zh") {
    eng::log::error("language", "SwitchLanguage: unknown language code '", code, "'");
    return false;
  }
  // Each screen's own setLanguage() picks what it has of that language, as on its start. A
  // language with only some texts of its own leaves the others as they are: English first puts
  // back what a start shows for them, not the words of the language before.
  auto applyAll = [](const std::string& lang) {
    eng::Prefs::SetString("Language", lang);
    eng::Prefs::Save();
    auto apply = [&lang](auto* screen) {
      if (!screen) return;
      screen->playLang = lang;
      screen->setLanguage();
    };
    apply(MainManager::instance());
    apply(GameManager::instance());
    apply(HomeManager::instance());
    apply(CoordiManager::instance());
    apply(ClothesDB::registered());
    if (AdManager* ads = AdManager::registered()) ads->setLanguage();  // reads the store itself
  };
  if (code != "en") applyAll("en");
  applyAll(code);
  eng::ui::TextSystem::setLanguage(code);
  if (eng::World* w = eng::World::currentOrNull()) {
    // A text that names its key takes the new words when it is next drawn (a hidden one when
    // it is shown); those on show take them now, so the screen holds one language at once.
    for (eng::ui::Text* text : w->FindObjectsOfType<eng::ui::Text>(false))
      if (!text->key.empty())
        if (std::optional<std::string> found = FindText(code, text->key)) text->text = *found;
    for (LanguageLabel* label : w->FindObjectsOfType<LanguageLabel>(true)) label->Refresh();
  }
  return true;
}

// ---------------------------------------------------------------- the popup

void LanguagePicker::Describe(eng::TypeBuilder<LanguagePicker>& t) {
  t.field("buttons", &LanguagePicker::buttons).field("txtTitle", &LanguagePicker::txtTitle);
  t.field("normalSprite", &LanguagePicker::normalSprite).field("selectedSprite", &LanguagePicker::selectedSprite);
  t.op("Choose", &LanguagePicker::Choose);
  t.op("Close", &LanguagePicker::Close);
}

void LanguagePicker::Choose(std::string code) {
  // A refused code leaves the popup open and its marks unchanged.
  if (!SwitchLanguage(code)) return;
  Refresh();
  Close();
}

// The popup is the open popup of whichever screen opened it.
void LanguagePicker::Close() {
  eng::GameObject* self = gameObject();
  // Only the screen whose CurrentPopup is this object may close it; another screen's popup is left
  // alone. If no screen claims it, the object is simply hidden.
  auto closeOn = [self](Screen* screen) {
    if (!screen || screen->CurrentPopup.get() != self) return false;
    screen->ClosePopup();
    return true;
  };
  if (closeOn(MainManager::instance()) || closeOn(GameManager::instance()) || closeOn(HomeManager::instance())) return;
  self->SetActive(false);
}

void LanguagePicker::Refresh() {
  const std::string current = storedLanguage();
  for (size_t i = 0; i < buttons.size() && i < std::size(kLanguageCodes); ++i) {
    eng::GameObject* b = buttons[i].get();
    if (!b) continue;
    const bool on = kLanguageCodes[i] == current;
    if (auto* img = b->GetComponent<eng::ui::Image>()) {
      const eng::Sprite& face = on ? selectedSprite : normalSprite;
      if (face) img->sprite = face;
    }
    if (eng::GameObject* label = b->FindChild("Label"))
      if (auto* text = label->GetComponent<eng::ui::Text>()) text->text = std::string(LanguageName(kLanguageCodes[i]));
  }
  if (txtTitle) txtTitle->text = LanguageWord(current);
}

// ---------------------------------------------------------------- the label

void LanguageLabel::Describe(eng::TypeBuilder<LanguageLabel>&) {}

void LanguageLabel::Refresh() {
  if (auto* text = gameObject()->GetComponent<eng::ui::Text>()) text->text = std::string(LanguageName(storedLanguage()));
}

}  // namespace game

ENG_COMPONENT_NAMED(game::LanguagePicker, LanguagePicker)
ENG_COMPONENT_NAMED(game::LanguageLabel, LanguageLabel)
