// The dressing room's whole-look operations: the dice, undo and redo.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "engine/ui/Button.hpp"
#include "game/dressing/CoordiManager.hpp"
#include "game/dressing/LookModel.hpp"
#include "support/DressingRoom.hpp"

using game::CharacterRig;
using game::LookSnapshot;
using test_support::DressingRoom;

namespace {

// Everything a player can see of a character: each layer's picture, tint, mode and whether
// it shows, the worn accessories, the overlay and accessory F's order while it is worn.
std::string drawn(CharacterRig& rig) {
  // One line is written for each layer, so two looks drawn alike give equal strings and a failed
  // comparison shows the layer that differs.
  std::ostringstream out;
  // A renderer the rig lacks writes no line at all. One that is inactive or has no sprite writes
  // "-", so a tint or draw mode left over on a hidden layer can't make two equal looks differ.
  auto layer = [&](const char* name, const eng::Ref<eng::SpriteRenderer>& r) {
    if (!r) return;
    bool visible = r->gameObject()->activeInHierarchy() && r->sprite;
    out << name << "=" << (visible ? r->sprite.name() + " " + r->color.toHex() + " " + std::to_string(static_cast<int>(r->drawMode)) : "-") << "\n";
  };
  layer("BodyHead", rig.BodyHead);
  layer("BodyUpper", rig.BodyUpper);
  layer("BodyLower", rig.BodyLower);
  layer("HairBack", rig.HairBack);
  layer("TopBack", rig.TopBack);
  layer("Mouth", rig.Mouth);
  layer("Eye", rig.Eye);
  layer("Eyebrow", rig.Eyebrow);
  layer("HairFront", rig.HairFront);
  layer("Shoes", rig.Shoes);
  layer("Pants", rig.Pants);
  layer("Onepiece", rig.Onepiece);
  layer("TopFront", rig.TopFront);
  layer("AccF", rig.AccF_Front);
  layer("Bg", rig.Bg);
  // The order is written while a sprite is set, because an order left behind by an accessory since
  // taken off changes nothing on screen.
  if (rig.AccF_Front && rig.AccF_Front->sprite) out << "AccF order " << rig.AccF_Front->sortingOrder << "\n";
  out << "Bg11 " << (rig.Bg11 && rig.Bg11->activeSelf()) << "\n";
  // Accessory layers are switched by their objects, so the active flag decides here, and the
  // position is written beside the group: the fifth layer of group 10 appears as "acc 10/4" and
  // its sprite name.
  for (int n : {9, 10, 11, 12, 13, 15})
    for (size_t i = 0; i < rig.AccLayers(n).size(); ++i)
      if (auto& l = rig.AccLayers(n)[i]; l && l->gameObject()->activeSelf()) out << "acc " << n << "/" << i << " " << l->sprite.name() << "\n";
  return out.str();
}

// Both figures go into one string, so a change that reaches the live rig but not its clone fails
// the comparison.
std::string drawnRoom(DressingRoom& r) { return drawn(r.live()) + "--- clone\n" + drawn(r.clone()); }

// A one-piece, hat, bag, shoes and a picture background with its overlay.
void storeBusyLook(DressingRoom& r) {
  // The first element spells out std::pair and so fixes the type for the bare braces after it. Top
  // and pants hold "-1" because a worn one-piece replaces both.
  for (auto [key, value] : {std::pair{"Temp_Onepiece", "111_1"}, {"Temp_Top", "-1"}, {"Temp_Pants", "-1"}, {"Temp_AccF", "113_1"},
                            {"Temp_AccB2", "103_1"}, {"Temp_Shoes", "102_1"}, {"Temp_Bg", "107_1"}})
    r.store.SetString(key, value);
}

// A missing object or a missing Button counts as not interactable, so it is the EXPECT_TRUE checks
// that prove the button exists.
bool interactable(const eng::Ref<eng::GameObject>& go) {
  auto* b = go ? go->GetComponent<eng::ui::Button>() : nullptr;
  return b && b->interactable;
}

}  // namespace

// Two rooms run for each seed. The first compares a rolled look with its own re-entry, the second
// rolls the same seed and undoes it, which must give the picture recorded before the first roll.
TEST(DressingRoomLooks, ARolledOrUndoneLookIsDrawnAsEnteringTheRoomDrawsIt) {
  for (uint64_t seed : {3u, 11u, 29u, 57u, 101u}) {
    DressingRoom r;
    // Start from a busy look, so whatever the roll leaves out must be taken off.
    storeBusyLook(r);
    ASSERT_TRUE(r.enter());
    const std::string busy = drawnRoom(r);
    // Seeding comes right before the roll, so draws made during entry can't shift the result and a
    // failing seed can be repeated.
    r.world.random.Seed(seed);
    r.coordi->RollRandomLook();
    const LookSnapshot rolled = r.coordi->WorkingLook();
    const std::string shown = drawnRoom(r);
    ASSERT_TRUE(r.reenter());
    EXPECT_EQ(r.coordi->WorkingLook(), rolled) << "seed " << seed;
    EXPECT_EQ(drawnRoom(r), shown) << "seed " << seed;

    // And back: undo draws the busy look as its own entry did.
    DressingRoom again;
    storeBusyLook(again);
    ASSERT_TRUE(again.enter());
    again.world.random.Seed(seed);
    again.coordi->RollRandomLook();
    again.coordi->UndoLook();
    EXPECT_EQ(drawnRoom(again), busy) << "seed " << seed;
  }
}

// Each case runs setup, takes a snapshot, makes one change, then undoes and redoes it. Steps made
// by setup stay in the history below the change, so a single undo must stop at the snapshot.
TEST(DressingRoomLooks, UndoRestoresTheKeysOfEveryKindOfChangeAndRedoReappliesThem) {
  struct Case {
    const char* what;
    std::function<bool(DressingRoom&)> change;
    std::function<bool(DressingRoom&)> setup = [](DressingRoom&) { return true; };
  } cases[] = {
      {"wear a hair", [](DressingRoom& r) { return r.wear(1, 5); }},
      {"wear a one-piece", [](DressingRoom& r) { return r.wear(7, 10); }},
      {"a top over the one-piece", [](DressingRoom& r) { return r.wear(5, 5); }, [](DressingRoom& r) { return r.wear(7, 10); }},
      {"take shoes off", [](DressingRoom& r) { return r.wear(8, 1); }, [](DressingRoom& r) { return r.wear(8, 1); }},
      {"an accessory", [](DressingRoom& r) { return r.wear(10, 4); }},
      {"a colour", [](DressingRoom& r) { return r.wearColour(1, 1); }, [](DressingRoom& r) { return r.wear(1, 0); }},
      {"a background colour", [](DressingRoom& r) { return r.wearColour(16, 4); },
       [](DressingRoom& r) { r.coordi->SelectCategory(16); return true; }},
      {"reset", [](DressingRoom& r) { r.coordi->ResetChar(); return true; }, [](DressingRoom& r) { return r.wear(14, 3); }},
      {"reset while a slot is shown", [](DressingRoom& r) { r.coordi->ResetChar(); return true; },
       [](DressingRoom& r) { return r.key("2_Hair") == "103_1" && r.wear(14, 3); }},
      {"the dice", [](DressingRoom& r) { r.coordi->RollRandomLook(); return true; }},
  };
  for (auto& c : cases) {
    DressingRoom r;
    // Entry starts from a look that differs from the defaults in hair and one accessory, which
    // gives reset and the dice something to replace.
    r.store.SetString("Temp_Hair", "103_1");
    r.store.SetString("Temp_AccB2", "103_1");
    // With a slot selected, entry reads the keys with that slot's prefix, so the same hair and
    // accessory are stored under "2_" as well.
    if (std::string(c.what) == "reset while a slot is shown") {
      r.store.SetString("currentSlot", "2");
      r.store.SetString("2_Hair", "103_1");
      r.store.SetString("2_AccB2", "103_1");
    }
    ASSERT_TRUE(r.enter()) << c.what;
    EXPECT_FALSE(interactable(r.coordi->BtnUndo)) << c.what;
    ASSERT_TRUE(c.setup(r)) << c.what;
    const LookSnapshot before = r.coordi->WorkingLook();
    const std::string shownBefore = drawnRoom(r);
    ASSERT_TRUE(c.change(r)) << c.what;
    const LookSnapshot after = r.coordi->WorkingLook();
    const std::string shownAfter = drawnRoom(r);
    // Without this check a change that did nothing would pass every undo comparison below.
    ASSERT_NE(after, before) << c.what;
    EXPECT_TRUE(interactable(r.coordi->BtnUndo)) << c.what;
    EXPECT_FALSE(interactable(r.coordi->BtnRedo)) << c.what;

    r.coordi->UndoLook();
    EXPECT_EQ(r.coordi->WorkingLook(), before) << c.what;
    // The working look and the store are checked apart, since a look restored in memory alone
    // would be lost on the next entry.
    for (const auto& [key, value] : before) EXPECT_EQ(r.key(key), value) << c.what << ": stored " << key;
    EXPECT_EQ(drawnRoom(r), shownBefore) << c.what;
    EXPECT_TRUE(interactable(r.coordi->BtnRedo)) << c.what;

    r.coordi->RedoLook();
    EXPECT_EQ(r.coordi->WorkingLook(), after) << c.what;
    EXPECT_EQ(drawnRoom(r), shownAfter) << c.what;
  }
}

TEST(DressingRoomLooks, TheHistoryLastsOneVisitWhileTheLookIsKept) {
  DressingRoom r;
  ASSERT_TRUE(r.enter());
  // Hair goes to 106, the default, 106 and the default again. One undo then leaves 106 worn with
  // steps on both sides, so re-entry has both undo and redo steps to drop.
  for (int pos : {5, 0, 5, 0}) ASSERT_TRUE(r.wear(1, pos));
  r.coordi->UndoLook();
  const LookSnapshot kept = r.coordi->WorkingLook();
  ASSERT_TRUE(r.reenter());
  EXPECT_EQ(r.coordi->WorkingLook(), kept);
  EXPECT_FALSE(r.coordi->lookHistory.CanUndo());
  EXPECT_FALSE(r.coordi->lookHistory.CanRedo());
  EXPECT_FALSE(interactable(r.coordi->BtnUndo));
  EXPECT_FALSE(interactable(r.coordi->BtnRedo));
  r.coordi->UndoLook();  // nothing to undo: nothing happens
  EXPECT_EQ(r.coordi->WorkingLook(), kept);
}

TEST(DressingRoomLooks, ThirtyStepsCanBeUndoneInOrder) {
  DressingRoom r;
  ASSERT_TRUE(r.enter());
  // Entry 0 is the look on entry and entry i + 1 the look after roll i, so the list ends with 31
  // looks for 30 steps.
  std::vector<LookSnapshot> seen{r.coordi->WorkingLook()};
  for (int i = 0; i < 30; ++i) {
    r.world.random.Seed(static_cast<uint64_t>(i + 1));
    r.coordi->RollRandomLook();
    seen.push_back(r.coordi->WorkingLook());
  }
  // The first undo takes back roll 29 and must show entry 29; the last takes back roll 0 and must
  // show entry 0. ASSERT stops at the first mismatch, as later steps would then be off too.
  for (int i = 29; i >= 0; --i) {
    r.coordi->UndoLook();
    ASSERT_EQ(r.coordi->WorkingLook(), seen[static_cast<size_t>(i)]) << "step " << i;
  }
}
