#pragma once
// Moving between screens. Screens never call each other: they leave what the next one needs
// in the store and load it by name. Every navigation button clicks first, then loads; the two
// heavy transitions (title -> home, home -> dressing room) go through the loading screen.
#include <string>

namespace game {

struct Navigation {
  // The click, then the scene at the end of this frame.
  static void Go(const std::string& scene);
  // The click, then the scene behind the loading screen.
  static void GoThroughLoading(const std::string& scene);
  // The home screen's dress-up button: the dressing room edits the working look ("Temp").
  static void GoDressingRoom();
  // Ends the app at once; every writer has already saved what it wrote.
  static void Quit();
  // The click of every navigation button and popup close.
  static void PlayClick();
};

}  // namespace game
