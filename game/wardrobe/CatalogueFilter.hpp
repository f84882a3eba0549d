#pragma once
// The catalogue's filter row: every item, the owned ones, the missing ones, or the items of
// one way of acquisition (video, mini-game, coins, jewels). The pages show only the matching
// buttons and every category tab carries the number of its matching items. The choice lasts
// as long as the screen; unlocking an item while the filter is on updates pages and counts.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Text.hpp"
#include "game/wardrobe/ClothesDB.hpp"

namespace game {

enum class CatalogueFilterKind { All = 0, Owned, NotOwned, Video, Game, Coin, Jewel };
inline constexpr int kCatalogueFilterCount = 7;

bool MatchesFilter(const ClothesDB::Item& item, CatalogueFilterKind kind);
int CountMatching(const std::vector<ClothesDB::Item>& list, CatalogueFilterKind kind);

class CatalogueFilter : public eng::Behaviour {
 public:
  // --- layout
  std::vector<eng::Ref<eng::GameObject>> chips;           // one per kind, in the order of the enum
  std::vector<eng::Ref<eng::ui::Text>> chipLabels;        // All, Owned, Not owned
  std::vector<eng::Ref<eng::ui::Text>> tabCounts;         // by category number (entry 0 unused)
  eng::Sprite normalSprite, selectedSprite;

  static void Describe(eng::TypeBuilder<CatalogueFilter>& t);

  // A tap on a chip (the kind's number).
  void SetFilter(int kind);
  CatalogueFilterKind kind() const { return kind_; }
  // Shows the matching buttons of every page, the counts and the shown page's height.
  void Apply();

 protected:
  void LateUpdate() override;

 private:
  void showLabels(const std::string& code);

  CatalogueFilterKind kind_ = CatalogueFilterKind::All;
  uint64_t appliedVersion_ = ~uint64_t{0};  // the catalogue's pages version when last applied
  std::string labelsIn_;
};

}  // namespace game
