#include "game/dressing/CoordiManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/Prefs.hpp"
#include "game/dressing/LookModel.hpp"

namespace game {

void CoordiManager::Describe(eng::TypeBuilder<CoordiManager>& t) {
  t.field("live", &CoordiManager::live).field("clone", &CoordiManager::clone);
}

// ---------------------------------------------------------------- lifecycle

// The look is drawn at the end of the first frame in which the catalogue is complete.
void CoordiManager::LateUpdate() {
  if (isLoaded) return;
  ClothesDB* db = ClothesDB::instance();
  if (!db || !db->isLoaded) return;
  setItemState();
}

// ---------------------------------------------------------------- drawing a look

void CoordiManager::drawCategory(ClothesDB& db, const std::string& prefix, int category) {
  const CategoryInfo& info = *Category(category);
  std::string value = eng::Prefs::GetString(LookKey(prefix, category), std::string(info.fallback));
  // Top, pants, one-piece, shoes and accessory F may be "-1": then nothing is touched, not even the key.
  const bool alwaysWorn = category <= 4;
  if (!alwaysWorn && value == "-1") return;
  markWorn(category, value);
  auto& list = db.List(category);
  if (list.empty()) return;
  int k = ResolveItemPosition(list, value);
  if (k < 0) k = 0;
  int c = ResolveColorPosition(list[static_cast<size_t>(k)], value);
  if (live) live->ShowEntry(db, category, EntryOf(list[static_cast<size_t>(k)], c));
  copyEntry(category, k, c);
  eng::Prefs::SetString(LookKey("Temp", category), value);
  eng::Prefs::Save();
  if (category == 7) ExceptionHandling_OnePiece(value);
  if (category == 14) ExceptionHandling_AccF(value);
}

void CoordiManager::setItemState() {
  ClothesDB* db = ClothesDB::instance();
  if (!db) return;
  if (live) live->BuildAccessoryLayers(*db);
  if (clone) clone->BuildAccessoryLayers(*db);
  const std::string prefix = CurrentSlotPrefix();

  for (int category : {1, 2, 3, 4, 5, 6, 7, 8, 14}) drawCategory(*db, prefix, category);

  for (int category : {9, 10, 11, 12, 13, 15}) {
    size_t layers = live ? live->AccLayers(category).size() : db->List(category).size();
    for (size_t i = 0; i < layers; ++i) {
      int pos = static_cast<int>(i);
      std::string value = eng::Prefs::GetString(LookKey(prefix, category, pos), "-1");
      if (value == "-1") continue;
      markWorn(category, value);
      if (live) live->SetAccessory(category, pos, true);
      copyAcc(category, pos, true);
      eng::Prefs::SetString(LookKey("Temp", category, pos), value);
    }
  }

  std::string bg = eng::Prefs::GetString(LookKey(prefix, kBackgroundCategory), "101_1");
  markWorn(kBackgroundCategory, bg);
  const auto& bgList = db->List(kBackgroundCategory);
  int p = ResolveItemPosition(bgList, bg);
  if (p < 0) p = 0;
  int c = bgList.empty() ? 0 : ResolveColorPosition(bgList[static_cast<size_t>(p)], bg);
  if (live) live->ApplyBackground(*db, p, c);
  CopyBg(p, c);
  eng::Prefs::SetString(LookKey("Temp", kBackgroundCategory), bg);
  eng::Prefs::Save();

  isLoaded = true;
  resetCategoryTabs();
}

// ---------------------------------------------------------------- the clone

void CoordiManager::copyEntry(int category, int num, int num2) {
  ClothesDB* db = ClothesDB::instance();
  if (!clone || !db) return;
  const auto& list = db->List(category);
  if (num < 0 || num >= static_cast<int>(list.size())) return;
  clone->ShowEntry(*db, category, EntryOf(list[static_cast<size_t>(num)], num2));
  if (category == 5 || category == 6) clone->SetBodyUpperVisible(true);
}

void CoordiManager::copyAcc(int category, int num, bool on) {
  if (clone) clone->SetAccessory(category, num, on);  // a layer that does not exist is skipped
}

void CoordiManager::CopyHair(int num, int num2) { copyEntry(1, num, num2); }
void CoordiManager::CopyEyebrow(int num, int num2) { copyEntry(2, num, num2); }
void CoordiManager::CopyEye(int num, int num2) { copyEntry(3, num, num2); }
void CoordiManager::CopyMouth(int num, int num2) { copyEntry(4, num, num2); }
void CoordiManager::CopyTop(int num, int num2) { copyEntry(5, num, num2); }
void CoordiManager::CopyPants(int num, int num2) { copyEntry(6, num, num2); }
void CoordiManager::CopyOnepiece(int num, int num2) { copyEntry(7, num, num2); }
void CoordiManager::CopyShoes(int num, int num2) { copyEntry(8, num, num2); }
void CoordiManager::CopyAccF(int num, int num2) { copyEntry(14, num, num2); }

void CoordiManager::CopyBg(int num, int num2) {
  ClothesDB* db = ClothesDB::instance();
  if (clone && db) clone->ApplyBackground(*db, num, num2);
}

// ---------------------------------------------------------------- the rules

void CoordiManager::ExceptionHandling_OnePiece(const std::string& idx) {
  int variant = BodyTopTypeForOnepiece(idx);
  if (live) live->SetBodyTopType(variant);
  if (clone) clone->SetBodyTopType(variant);
}

void CoordiManager::ExceptionHandling_AccF(const std::string& idx) {
  int order = AccFSortingOrder(idx);
  if (live) live->SetAccFOrder(order);
  if (clone) clone->SetAccFOrder(order);
}

}  // namespace game

ENG_COMPONENT_NAMED(game::CoordiManager, CoordiManager)
