#pragma once
// The dressing room. This part draws the look of the current slot prefix on the live
// character and on the preview clone when the screen opens, and records it as the working
// look; lists, tabs and wearing build on it.
//
// Index: fields; lifecycle; drawing a look; the clone (Copy<Part>); the rules; helpers.
#include <string>

#include "engine/core/Service.hpp"
#include "game/dressing/CharacterRig.hpp"

namespace game {

class CoordiManager : public eng::SceneInstance<CoordiManager> {
 public:
  // --- fields
  eng::Ref<CharacterRig> live;
  eng::Ref<CharacterRig> clone;
  bool isLoaded = false;  // the look has been drawn this visit
  std::string playLang;

  static void Describe(eng::TypeBuilder<CoordiManager>& t);

  // --- drawing a look
  void setItemState();

  // --- the clone: draw catalogue item num, colour position num2 (ignored without variants)
  void CopyHair(int num, int num2 = 0);
  void CopyEyebrow(int num, int num2 = 0);
  void CopyEye(int num, int num2 = 0);
  void CopyMouth(int num, int num2 = 0);
  void CopyTop(int num, int num2 = 0);
  void CopyPants(int num, int num2 = 0);
  void CopyOnepiece(int num, int num2 = 0);
  void CopyShoes(int num, int num2 = 0);
  void CopyAccF(int num, int num2 = 0);
  void CopyBg(int num, int num2 = 0);
  void CopyAccA_on(int num) { copyAcc(9, num, true); }
  void CopyAccB_on(int num) { copyAcc(10, num, true); }
  void CopyAccC_on(int num) { copyAcc(11, num, true); }
  void CopyAccD_on(int num) { copyAcc(12, num, true); }
  void CopyAccE_on(int num) { copyAcc(13, num, true); }
  void CopyAccG_on(int num) { copyAcc(15, num, true); }
  void CopyAccA_off(int num) { copyAcc(9, num, false); }
  void CopyAccB_off(int num) { copyAcc(10, num, false); }
  void CopyAccC_off(int num) { copyAcc(11, num, false); }
  void CopyAccD_off(int num) { copyAcc(12, num, false); }
  void CopyAccE_off(int num) { copyAcc(13, num, false); }
  void CopyAccG_off(int num) { copyAcc(15, num, false); }

  // --- the rules
  void ExceptionHandling_OnePiece(const std::string& idx);
  void ExceptionHandling_AccF(const std::string& idx);

 protected:
  void LateUpdate() override;

  // Screens built on this one mark the worn item's button and reset the category tabs.
  virtual void markWorn(int /*category*/, const std::string& /*index*/) {}
  virtual void resetCategoryTabs() {}

 private:
  void copyEntry(int category, int num, int num2);
  void copyAcc(int category, int num, bool on);
  void drawCategory(ClothesDB& db, const std::string& prefix, int category);
};

}  // namespace game
