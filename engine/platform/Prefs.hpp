#pragma once
// The game's view of the key-value store: PlayerPrefs-style calls on the current world's
// store. With no store attached, reads give their default and writes are dropped, each
// with an error line, so a screen never crashes for want of one.
#include <cstdint>
#include <string>

namespace eng {
class Store;
}

namespace eng::Prefs {

int32_t GetInt(const std::string& key, int32_t def = 0);
float GetFloat(const std::string& key, float def = 0.0f);
std::string GetString(const std::string& key, const std::string& def = "");
void SetInt(const std::string& key, int32_t value);
void SetFloat(const std::string& key, float value);
void SetString(const std::string& key, const std::string& value);
bool HasKey(const std::string& key);
// False when the write failed (the store keeps the changes and retries at the next Save).
// Inside an Action it only asks for the action's commit, and answers true.
bool Save();
// The same for code that holds the store itself: its Save, unless an action is open on it.
bool Save(Store& store);
// True when a store is attached to the current world.
bool Available();

// One player action (a purchase, a draw, a collect, a reward, a slot save): everything it
// changes lands in the store in one commit, as the outermost open action ends, or not at all
// (a crash before then finds the store as it was). Saves asked for inside it wait for that
// commit; actions nest.
class Action {
 public:
  explicit Action(const char* what);
  ~Action();  // commits, unless commit() did
  Action(const Action&) = delete;
  Action& operator=(const Action&) = delete;
  // Ends the action now: the outermost one commits (false, logged, when the write failed:
  // the store keeps the changes for its next save); an inner one leaves it to the outer.
  bool commit();

 private:
  const char* what_;
  Store* store_;
  bool ended_ = false;
};
// True while an action is open on the current world's store.
bool InAction();

}  // namespace eng::Prefs
