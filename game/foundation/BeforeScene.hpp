#pragma once
// Return memory between screens: the text key BeforeScene names the screen to go back to.
// The home screen, the dressing room, the lucky draw and the job screen record themselves when
// they start (the shop only through its RecordHistory button); the shop, the save slots and the
// lucky draw read it when the player goes back. It survives restarts like every key.
#include <optional>
#include <string>

namespace game {

struct BeforeScene {
  static constexpr const char* kKey = "BeforeScene";

  // Writes the scene and saves the store.
  static void Record(const std::string& scene);
  // The shop's way back: "Coordi", "LuckyDraw" and "Work 1" lead back there, anything else home.
  static std::string ShopBack();
  // The save slots' way back: "Home" or "Coordi"; nothing (stay) for anything else, "" included.
  static std::optional<std::string> SlotBack();
  // The lucky draw has just recorded itself, so its way back is always home.
  static std::string LuckyDrawBack();
};

}  // namespace game
