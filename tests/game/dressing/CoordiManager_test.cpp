/*
 * Checks how the dressing screen turns stored keys into a drawn look, and how wearing, colours,
 * unlocking, reset and navigation change both. Apart from the index rules, the tests enter a
 * dressing room, act by taps or direct calls, then compare the store with the live figure and its
 * clone. An index joins an item number and a colour: 106_3 is catalogue position 5 (106 - 101) and
 * colour position 2 (3 - 1). The Temp keys hold the working look, where an absent key was never
 * written and "-1" means taken off. Unlock keys hold 0 once the item or colour is owned.
 */
#include "game/dressing/CoordiManager.hpp"

#include <gtest/gtest.h>

#include "engine/backends/desktop/SqliteStore.hpp"
#include "engine/platform/Prefs.hpp"
#include "game/dressing/LookModel.hpp"
#include "game/foundation/Util.hpp"
#include "game/wardrobe/ClothesDB.hpp"
#include "support/CommitWatch.hpp"
#include "support/DressingRoom.hpp"
#include "support/TempDir.hpp"

using game::CharacterRig;
using game::CoordiManager;
using test_support::DressingRoom;
using test_support::shows;
using test_support::spriteName;

// ---------------------------------------------------------------- drawing the look on entry

TEST(DressingRoomLook, AFreshInstallDrawsTheDefaultsAndRecordsThem) {
  DressingRoom r;
  ASSERT_TRUE(r.enter());
  // These seven categories can't stay empty, so entry writes their default back; the optional ones
  // below stay unwritten until the player touches them.
  for (const char* k : {"Temp_Hair", "Temp_Eyebrow", "Temp_Eye", "Temp_Mouth", "Temp_Top", "Temp_Pants", "Temp_Bg"})
    EXPECT_EQ(r.key(k), "101_1") << k;
  for (const char* k : {"Temp_Onepiece", "Temp_Shoes", "Temp_AccF", "Temp_AccA0"})
    EXPECT_EQ(r.key(k), "(absent)") << "nothing worn is not written: " << k;
  EXPECT_TRUE(shows(r.live().HairFront, "101_1"));
  EXPECT_EQ(spriteName(r.live().HairFront), spriteName(r.clone().HairFront)) << "the clone shows the same";
  EXPECT_EQ(spriteName(r.live().Onepiece), "");
  EXPECT_EQ(r.live().Bg->color, *eng::Color::fromHex("F9D4CA"));
  // Variant 0 is the torso used whenever no one-piece asks for another.
  EXPECT_EQ(r.live().BodyUpper->sprite, r.live().BodyTopType[0]);
  EXPECT_EQ(r.key("BeforeScene"), "Coordi");
  // Tab 1 is shown, with the worn hair (the default, the last button) marked.
  EXPECT_TRUE(r.coordi->TabList[1]->activeSelf());
  EXPECT_FALSE(r.coordi->TabList[5]->activeSelf());
  game::ItemListMng* hair = r.coordi->itemList(1);
  ASSERT_GT(hair->buttonCount(), 1u);
  // Buttons run against the catalogue order: num is the catalogue position, so position 0 sits at
  // the end and the newest owned item comes first.
  EXPECT_EQ(hair->button(static_cast<int>(hair->buttonCount()) - 1)->num, 0) << "the default item is the last button";
  EXPECT_TRUE(r.selected(r.item(1, 0)));
  EXPECT_TRUE(r.coordi->BtnColor->activeSelf()) << "the worn hair comes in colours";
}

// The one-piece's item number picks the torso sprite: 111 and 108 take variant 1, 105 and 110 take
// variant 0. Live figure and clone are each compared with their own sprite list.
TEST(DressingRoomLook, OnePieceSelectsTheBodyVariantAndHidesNothingElse) {
  struct Case {
    const char* onepiece;
    int variant;
  } cases[] = {{"111_1", 1}, {"105_1", 0}, {"108_1", 1}, {"110_1", 0}};
  for (auto& c : cases) {
    DressingRoom r;
    // Wearing a one-piece leaves "-1" in the top and pants keys, so this is the state a player
    // would come back to.
    r.store.SetString("Temp_Onepiece", c.onepiece);
    r.store.SetString("Temp_Top", "-1");
    r.store.SetString("Temp_Pants", "-1");
    ASSERT_TRUE(r.enter());
    EXPECT_TRUE(shows(r.live().Onepiece, c.onepiece)) << c.onepiece;
    EXPECT_EQ(spriteName(r.live().TopFront), "") << c.onepiece;
    EXPECT_EQ(spriteName(r.live().Pants), "") << c.onepiece;
    EXPECT_EQ(r.live().BodyUpper->sprite, r.live().BodyTopType[static_cast<size_t>(c.variant)]) << c.onepiece;
    EXPECT_EQ(r.clone().BodyUpper->sprite, r.clone().BodyTopType[static_cast<size_t>(c.variant)]) << c.onepiece;
    EXPECT_EQ(r.key("Temp_Top"), "-1") << "a skipped category keeps its key";
  }
}

TEST(DressingRoomLook, BackgroundTintsAccessoryFOrderAndUnknownIndices) {
  {
    DressingRoom r;
    r.store.SetString("Temp_Bg", "101_5");  // position 0, colour 4
    ASSERT_TRUE(r.enter());
    EXPECT_EQ(r.live().Bg->color, *eng::Color::fromHex("D2F9A4"));
    EXPECT_EQ(r.clone().Bg->color, *eng::Color::fromHex("D2F9A4"));
    // A colour of background 101 swaps no picture: the default sprite stays, tiled, and only the
    // renderer's tint changes.
    EXPECT_EQ(r.live().Bg->sprite, r.live().BgImageDefault);
    EXPECT_EQ(r.live().Bg->drawMode, eng::SpriteDrawMode::Tiled);
  }
  {
    DressingRoom r;
    // Colour position 1 has white as its tint, so here white is a real choice and not the fallback
    // for an index out of range.
    r.store.SetString("Temp_Bg", "101_2");
    ASSERT_TRUE(r.enter());
    EXPECT_EQ(r.live().Bg->color, eng::Color::white());
  }
  {
    // The overlay tile draws the same picture whatever tint was worn before it, and again on re-entry.
    DressingRoom r;
    r.store.SetString("Temp_Bg", "101_5");
    // Owning background 107 before entry gives it a button, which the tap on position 6 (107 -
    // 101) needs.
    r.store.SetInt("unlockedItemInfo_16-107_1", 0);
    ASSERT_TRUE(r.enter());
    ASSERT_TRUE(r.wear(16, 6));
    EXPECT_EQ(r.key("Temp_Bg"), "107_1");
    // The earlier tint D2F9A4 has to be replaced by white, since a leftover tint would colour the
    // new picture as well.
    EXPECT_EQ(r.live().Bg->color, eng::Color::white());
    EXPECT_EQ(r.clone().Bg->color, eng::Color::white());
    EXPECT_TRUE(r.live().Bg11->activeSelf());
    // Entry draws from the stored keys by another path than a tap does, so the same result is
    // checked on both.
    ASSERT_TRUE(r.reenter());
    EXPECT_EQ(r.live().Bg->color, eng::Color::white());
    EXPECT_TRUE(r.live().Bg11->activeSelf());
  }
  {
    // Wings and tails hang behind the figure and its back hair; held things stay in front of the hands.
    DressingRoom r;
    ASSERT_TRUE(r.enter());
    auto& g = r.live().AccLayers(15);
    // One layer per catalogue position; the loops below index up to 9.
    ASSERT_GE(g.size(), 10u);
    for (int pos : {0, 1, 2, 3, 9}) EXPECT_LT(g[size_t(pos)]->sortingOrder, r.live().HairBack->sortingOrder) << pos;
    for (int pos : {4, 5, 6, 7, 8}) EXPECT_GT(g[size_t(pos)]->sortingOrder, r.live().TopFront->sortingOrder) << pos;
    // The clone shifts its sorting orders by one offset, so taking that offset away must give the
    // live figure's order.
    EXPECT_EQ(r.clone().AccLayers(15)[0]->sortingOrder - r.clone().sortingOffset, g[0]->sortingOrder);
  }
  // The item number alone sets the order: 113 and 110 go to 5, 112 stays at 1, and the colour
  // suffix of 110_2 changes nothing.
  for (auto [accF, order] : {std::pair{"113_1", 5}, std::pair{"112_1", 1}, std::pair{"110_2", 5}}) {
    DressingRoom r;
    r.store.SetString("Temp_AccF", accF);
    ASSERT_TRUE(r.enter());
    EXPECT_EQ(r.live().AccF_Front->sortingOrder, order) << accF;
    EXPECT_EQ(r.clone().AccF_Front->sortingOrder, order + r.clone().sortingOffset) << accF;
  }
  {
    DressingRoom r;
    r.store.SetString("Temp_Hair", "999_9");
    // The number in the key is the accessory's position, and so its layer: AccB2 holds item 103,
    // drawn on layer 2 of category 10, while layer 1 stays off.
    r.store.SetString("Temp_AccB2", "103_2");
    ASSERT_TRUE(r.enter());
    EXPECT_TRUE(shows(r.live().HairFront, "101_1")) << "an unknown index draws the first item";
    EXPECT_EQ(r.key("Temp_Hair"), "999_9") << "the stored value is kept as it was";
    EXPECT_TRUE(r.live().AccLayers(10)[2]->gameObject()->activeSelf());
    EXPECT_TRUE(r.clone().AccLayers(10)[2]->gameObject()->activeSelf());
    EXPECT_FALSE(r.live().AccLayers(10)[1]->gameObject()->activeSelf());
    EXPECT_NE(r.live().AccLayers(10)[2]->sprite.name().find("103_2"), std::string::npos) << "a worn colour is drawn again";
  }
}

// currentSlot is the prefix of the keys to read. With "3", entry takes 3_Hair and 3_AccG1, draws
// them and writes them under Temp, where later changes are made.
TEST(DressingRoomLook, ASlotPrefixIsReadAndCopiedIntoTheWorkingLook) {
  DressingRoom r;
  r.store.SetString("currentSlot", "3");
  r.store.SetString("3_Hair", "103_2");
  r.store.SetString("3_AccG1", "102_1");
  ASSERT_TRUE(r.enter());
  EXPECT_EQ(r.key("Temp_Hair"), "103_2");
  EXPECT_EQ(r.key("Temp_AccG1"), "102_1");
  EXPECT_TRUE(shows(r.live().HairFront, "103_2"));
}

TEST(DressingRoomLook, AStoredSlotThatNamesNoSlotShowsTheWorkingLookAsItIs) {
  // Used as prefixes these values would lead to keys such as 7_Hair, which hold nothing here;
  // entry has to fall back to the Temp keys and leave them unchanged.
  for (const char* stored : {"7", "-1", "../0"}) {
    DressingRoom r;
    r.store.SetString("currentSlot", stored);
    r.store.SetString("Temp_Hair", "105_2");
    r.store.SetString("Temp_Onepiece", "111_1");
    r.store.SetString("Temp_Top", "-1");
    r.store.SetString("Temp_Pants", "-1");
    ASSERT_TRUE(r.enter()) << stored;
    EXPECT_EQ(r.key("Temp_Hair"), "105_2") << stored;
    EXPECT_EQ(r.key("Temp_Onepiece"), "111_1") << stored;
    EXPECT_EQ(r.key("Temp_Top"), "-1") << stored << ": no top next to the one-piece";
    EXPECT_EQ(r.key("Temp_Pants"), "-1") << stored;
    EXPECT_TRUE(shows(r.live().HairFront, "105_2")) << stored;
  }
}

TEST(LookModel, RulesByIndex) {
  // Each index goes through both rules, though a real one belongs to a single category. Only the
  // number before the underscore counts: 107_3 gives body 0 like any 107. An unlisted number such
  // as 99, or text that is no index, ends at body 1 and order 1.
  struct Case {
    const char* idx;
    int body;
    int accF;
  } cases[] = {{"101_1", 0, 1}, {"107_3", 0, 1}, {"108_1", 1, 1}, {"109_2", 0, 1}, {"110_1", 0, 5},
               {"111_1", 1, 1}, {"113_4", 1, 5}, {"124_1", 1, 1}, {"99_1", 1, 1},  {"x", 1, 1}};
  for (auto& c : cases) {
    EXPECT_EQ(game::BodyTopTypeForOnepiece(c.idx), c.body) << c.idx;
    EXPECT_EQ(game::AccFSortingOrder(c.idx), c.accF) << c.idx;
  }
  // Tints exist for colour positions up to 11; 12 and -1 fall outside and give white instead of
  // reading past the table.
  EXPECT_EQ(game::GetBgColor(12), eng::Color::white());
  EXPECT_EQ(game::GetBgColor(-1), eng::Color::white());
  EXPECT_EQ(game::GetBgColor(11), *eng::Color::fromHex("C7B3FF"));
  // Accessory groups worn side by side add the position to the key (category 10, position 7),
  // while hair, with one item at a time, needs only its name.
  EXPECT_EQ(game::LookKey("3", 10, 7), "3_AccB7");
  EXPECT_EQ(game::LookKey("Temp", 1), "Temp_Hair");
}

// ---------------------------------------------------------------- tabs and mapping

TEST(DressingRoomTabs, MappingFunctionsOnVariantsOfOneItem) {
  DressingRoom r;
  r.store.SetString("Temp_Hair", "106_2");  // a worn variant whose button carries 106_1
  ASSERT_TRUE(r.enter());
  CoordiManager& c = *r.coordi;
  game::ItemListMng* hair = c.itemList(1);
  // The mapping functions count categories from 0, while itemList and colorList count from 1, so 0
  // here and itemList(1) above both mean hair.
  int p = c.GetIndexOfMyCategory(0, "106_2");
  ASSERT_NE(hair->button(p), nullptr);
  EXPECT_EQ(hair->button(p)->index, "106_1") << "variants map to their item's button";
  EXPECT_EQ(c.GetIndexOfMyCategory(0, "106_3"), p);
  // "-1" passes through as -1, so nothing gets marked; an index that simply isn't found gives 0
  // instead. Callers must keep the two apart.
  EXPECT_EQ(c.GetIndexOfMyCategory(0, "-1"), -1);
  EXPECT_EQ(c.GetIndexOfMyCategory(0, "102_1"), 0) << "an item not owned maps to the first button";
  // The position in the whole catalogue, owned or not: 106 - 101 = 5. The button position p can
  // differ, because the list holds owned items in reverse order.
  EXPECT_EQ(c.GetIndexOfAllCategory(0, "106_3"), 5);
  EXPECT_EQ(c.GetIndexOfAllCategory(0, "999_1"), 0);
  // Searches the colours of catalogue item 5 for the exact index, so 106_3 is at 2. An index of
  // another item, like 101_3 below, isn't found and gives 0.
  EXPECT_EQ(c.GetIndexOfAllColorList(0, 5, "106_3"), 2);
  EXPECT_EQ(c.GetIndexOfAllColorList(0, 5, "-1"), -1);
  EXPECT_EQ(c.GetIndexOfAllColorList(0, 5, "101_3"), 0);
  EXPECT_TRUE(r.selected(hair->button(p))) << "the worn variant marks its item";
  // The catalogue position of the worn hair 106, not its button's position.
  EXPECT_EQ(c.selectedColorArrayNum, 5);

  c.OpenColorList();
  game::ColorListMng* colours = c.colorList(1);
  ASSERT_EQ(colours->buttonCount(), 4u);
  EXPECT_EQ(c.GetIndexOfMyColorList(0, "106_3"), 2);
  EXPECT_EQ(c.GetIndexOfMyColorList(0, "106_9"), 0);
  EXPECT_EQ(c.GetIndexOfMyColorList(0, "-1"), -1);
  // Button 1 is the worn 106_2; button 0, the colour the item's own button carries, must not be
  // marked with it.
  EXPECT_TRUE(r.selected(colours->button(1))) << "the worn variant is on the selected background";
  EXPECT_FALSE(r.selected(colours->button(0)));
  EXPECT_TRUE(colours->button(2)->isLock);
}

TEST(DressingRoomTabs, SelectingATabShowsItsListAndOffersColoursOnlyForAWornItem) {
  DressingRoom r;
  ASSERT_TRUE(r.enter());
  CoordiManager& c = *r.coordi;
  // Raises the tab's new mark first, so that the 0 read further down proves that opening the tab
  // cleared it.
  r.store.SetInt("isNewCategoryItem7", 1);
  c.SelectCategory(7);
  EXPECT_TRUE(c.TabList[7]->activeSelf());
  EXPECT_TRUE(c.TabOnButtons[7]->activeSelf());
  EXPECT_FALSE(c.TabOnButtons[1]->activeSelf());
  EXPECT_FALSE(c.BtnColor->activeSelf()) << "no one-piece worn: nothing marked, no colours";
  // The default of -1 tells a written 0 from a key that was removed or never set.
  EXPECT_EQ(r.store.GetInt("isNewCategoryItem7", -1), 0) << "opening a tab clears its mark";
  // The lists share one scroll content, so its height has to follow the tab, or the scroll range
  // would be that of another list.
  EXPECT_EQ(c.ScrollContent->rect.sizeDelta.y, c.itemListHeight[7]);
  for (int n = 1; n <= 16; ++n) EXPECT_FALSE(c.CategoryNewBtns[n]->activeSelf()) << n;
}

// ---------------------------------------------------------------- wearing

TEST(DressingRoomWearing, ATopOverAOnePieceBringsTheDefaultPants) {
  DressingRoom r;
  ASSERT_TRUE(r.enter());
  ASSERT_TRUE(r.wear(7, 10));  // one-piece 111
  EXPECT_EQ(r.key("Temp_Onepiece"), "111_1");
  // A one-piece excludes top and pants, so wearing one writes "-1" to both keys and empties their
  // sprites on both figures.
  EXPECT_EQ(r.key("Temp_Top"), "-1");
  EXPECT_EQ(r.key("Temp_Pants"), "-1");
  EXPECT_EQ(spriteName(r.live().TopFront), "");
  EXPECT_EQ(spriteName(r.clone().Pants), "");
  EXPECT_EQ(r.live().BodyUpper->sprite, r.live().BodyTopType[1]);

  // The one-piece had removed the pants as well. Putting on a top takes the one-piece off, so the
  // pants need their default back or the legs would stay bare.
  ASSERT_TRUE(r.wear(5, 5));  // top 106
  EXPECT_EQ(r.key("Temp_Onepiece"), "-1");
  EXPECT_EQ(r.key("Temp_Top"), "106_1");
  EXPECT_EQ(r.key("Temp_Pants"), "101_1");
  EXPECT_EQ(spriteName(r.live().Onepiece), "");
  EXPECT_EQ(spriteName(r.clone().Onepiece), "");
  EXPECT_TRUE(shows(r.live().TopFront, "106_1"));
  EXPECT_TRUE(shows(r.live().Pants, "101_1"));
  EXPECT_TRUE(shows(r.clone().Pants, "101_1"));
  EXPECT_EQ(r.live().BodyUpper->sprite, r.live().BodyTopType[0]) << "without a one-piece the full torso, as on re-entry";
  EXPECT_TRUE(r.selected(r.item(6, 0))) << "the default pants are marked";
}

// Taking a one-piece off by its own tap has no new top to rely on, so top and pants both return to
// 101_1 and the torso goes back to variant 0 on both figures.
TEST(DressingRoomWearing, TappingTheWornOnePieceRestoresTopPantsAndBody) {
  DressingRoom r;
  ASSERT_TRUE(r.enter());
  ASSERT_TRUE(r.wear(7, 10));
  ASSERT_TRUE(r.DressingRoom::tap(r.item(7, 10)));
  EXPECT_EQ(r.key("Temp_Onepiece"), "-1");
  EXPECT_EQ(r.key("Temp_Top"), "101_1");
  EXPECT_EQ(r.key("Temp_Pants"), "101_1");
  EXPECT_TRUE(shows(r.live().TopFront, "101_1"));
  EXPECT_TRUE(shows(r.clone().Pants, "101_1"));
  EXPECT_EQ(spriteName(r.live().Onepiece), "");
  EXPECT_EQ(r.live().BodyUpper->sprite, r.live().BodyTopType[0]);
  EXPECT_EQ(r.clone().BodyUpper->sprite, r.clone().BodyTopType[0]);
  EXPECT_FALSE(r.selected(r.item(7, 10)));
  // Nothing is worn in this tab any more, so there is no item whose colours could be offered.
  EXPECT_FALSE(r.coordi->BtnColor->activeSelf());
}

TEST(DressingRoomWearing, AlwaysWornAndOptionalCategoriesTakeOffDifferently) {
  DressingRoom r;
  ASSERT_TRUE(r.enter());
  // Hair can never be empty: the worn hair's tap puts the default on.
  ASSERT_TRUE(r.wear(1, 5));
  EXPECT_EQ(r.key("Temp_Hair"), "106_1");
  EXPECT_TRUE(shows(r.clone().HairFront, "106_1"));
  EXPECT_TRUE(r.coordi->BtnColor->activeSelf());
  ASSERT_TRUE(r.DressingRoom::tap(r.item(1, 5)));
  EXPECT_EQ(r.key("Temp_Hair"), "101_1");
  EXPECT_TRUE(shows(r.live().HairFront, "101_1"));
  EXPECT_TRUE(r.selected(r.item(1, 0)));
  EXPECT_FALSE(r.selected(r.item(1, 5)));
  // The colour button goes away with the tap that took the hair off, even though the default now
  // worn has colours and shows the button on a fresh entry.
  EXPECT_FALSE(r.coordi->BtnColor->activeSelf());
  EXPECT_EQ(r.coordi->selectedColorArrayNum, 0);

  // On a fresh install the first tap on shoes puts them on; the second takes them off.
  ASSERT_TRUE(r.wear(8, 1));
  EXPECT_EQ(r.key("Temp_Shoes"), "102_1");
  EXPECT_TRUE(shows(r.live().Shoes, "102_1"));
  ASSERT_TRUE(r.DressingRoom::tap(r.item(8, 1)));
  // Taking off writes "-1" and doesn't delete the key, so a removed item stays distinct from one
  // never chosen.
  EXPECT_EQ(r.key("Temp_Shoes"), "-1");
  EXPECT_EQ(spriteName(r.live().Shoes), "");
  EXPECT_EQ(spriteName(r.clone().Shoes), "");

  // A new item loses its mark once worn, in memory, on the button and in the store.
  game::ClothesDB& db = *game::ClothesDB::instance();
  // Shoes position 15 is item 116, which is why the stored flag below is named 8-116_1.
  ASSERT_TRUE(db.Shoes[15].isNew);
  ASSERT_TRUE(r.wear(8, 15));
  EXPECT_FALSE(db.Shoes[15].isNew);
  // Reading with default 1 makes a missing key fail here; only a written 0 passes.
  EXPECT_EQ(r.store.GetInt("newItemInfo_8-116_1", 1), 0);
  EXPECT_FALSE(r.item(8, 15)->gameObject()->FindChild("NewIcon")->activeSelf());
}

TEST(DressingRoomWearing, TwoAccessoriesOfGroupBAreWornTogetherAndTakenOffByTheirOwnTap) {
  DressingRoom r;
  ASSERT_TRUE(r.enter());
  ASSERT_TRUE(r.wear(10, 4));  // 105_1
  // Group B has a key and a layer for each position, so a second accessory joins the first. In a
  // category with a single key it would replace it.
  ASSERT_TRUE(r.DressingRoom::tap(r.item(10, 6)));  // 107_1
  EXPECT_EQ(r.key("Temp_AccB4"), "105_1");
  EXPECT_EQ(r.key("Temp_AccB6"), "107_1");
  EXPECT_TRUE(r.live().AccLayers(10)[4]->gameObject()->activeSelf());
  EXPECT_TRUE(r.live().AccLayers(10)[6]->gameObject()->activeSelf());
  EXPECT_TRUE(r.clone().AccLayers(10)[6]->gameObject()->activeSelf());
  EXPECT_TRUE(r.selected(r.item(10, 4)));
  EXPECT_TRUE(r.selected(r.item(10, 6)));

  ASSERT_TRUE(r.DressingRoom::tap(r.item(10, 4)));
  EXPECT_EQ(r.key("Temp_AccB4"), "-1");
  // Taking off position 4 must touch only AccB4 and its layer; the accessory at position 6 keeps
  // its key, picture and mark.
  EXPECT_EQ(r.key("Temp_AccB6"), "107_1");
  EXPECT_FALSE(r.live().AccLayers(10)[4]->gameObject()->activeSelf());
  EXPECT_FALSE(r.clone().AccLayers(10)[4]->gameObject()->activeSelf());
  EXPECT_TRUE(r.live().AccLayers(10)[6]->gameObject()->activeSelf());
  EXPECT_FALSE(r.selected(r.item(10, 4)));
  EXPECT_TRUE(r.selected(r.item(10, 6)));
}

TEST(DressingRoomWearing, TheResetClearsTheWorkingLookAndLeavesTheSlotOnShowAsSaved) {
  DressingRoom r;
  // Entry copies slot 2 into the Temp keys, so the changes that follow are made on the copy and
  // the saved slot can be compared afterwards.
  r.store.SetString("currentSlot", "2");
  r.store.SetString("2_Hair", "106_2");
  r.store.SetString("2_AccB4", "105_1");
  r.store.SetString("2_Shoes", "102_1");
  ASSERT_TRUE(r.enter());
  ASSERT_TRUE(r.wear(7, 10));
  ASSERT_TRUE(r.wear(14, 3));
  r.coordi->OpenPopup(r.coordi->PopupReset.get());
  ASSERT_TRUE(r.coordi->isOpenPopup);
  r.coordi->ResetChar();
  EXPECT_FALSE(r.coordi->isOpenPopup);
  EXPECT_FALSE(r.coordi->PopupReset->activeSelf());
  // The reset writes the same seven defaults as a fresh install.
  for (const char* s : {"_Hair", "_Eyebrow", "_Eye", "_Mouth", "_Top", "_Pants", "_Bg"}) EXPECT_EQ(r.key(std::string("Temp") + s), "101_1") << s;
  // The optional categories get an explicit "-1", even AccG0, which wasn't worn here.
  for (const char* s : {"_Onepiece", "_Shoes", "_AccF", "_AccB4", "_AccG0"}) EXPECT_EQ(r.key(std::string("Temp") + s), "-1") << s;
  // The slot's keys change with its picture, when the player saves into it, and only then.
  EXPECT_EQ(r.key("2_Hair"), "106_2");
  EXPECT_EQ(r.key("2_AccB4"), "105_1");
  EXPECT_EQ(r.key("2_Shoes"), "102_1");
  // The default top leaves the back layer empty, so a picture from an earlier top must not remain
  // on it.
  EXPECT_EQ(spriteName(r.live().TopBack), "");
  EXPECT_FALSE(r.live().AccLayers(10)[4]->gameObject()->activeSelf());
  EXPECT_EQ(r.live().BodyUpper->sprite, r.live().BodyTopType[0]);
  EXPECT_TRUE(r.selected(r.item(1, 0)));
  EXPECT_FALSE(r.selected(r.item(1, 5)));

  // With "2" still in place, re-entry would copy the saved slot over the working look and hide
  // whether the reset had been stored.
  r.store.SetString("currentSlot", "Temp");  // as the home screen's way in sets it
  ASSERT_TRUE(r.reenter());
  EXPECT_TRUE(shows(r.live().HairFront, "101_1"));
  EXPECT_TRUE(shows(r.live().TopFront, "101_1"));
  EXPECT_EQ(spriteName(r.live().Onepiece), "");
  EXPECT_EQ(spriteName(r.live().Shoes), "");
  EXPECT_EQ(spriteName(r.live().AccF_Front), "");
  EXPECT_FALSE(r.live().AccLayers(10)[4]->gameObject()->activeSelf());
}

// ---------------------------------------------------------------- colours

TEST(DressingRoomColours, WearingTakingOffAndTheBodyWithTopsAndOnePieces) {
  DressingRoom r;
  ASSERT_TRUE(r.enter());
  CoordiManager& c = *r.coordi;
  // Top 101 in its second colour, then the same colour again: the default top over the full torso.
  c.SelectCategory(5);
  ASSERT_TRUE(c.BtnColor->activeSelf());
  ASSERT_TRUE(r.wearColour(5, 1));
  EXPECT_EQ(r.key("Temp_Top"), "101_2");
  EXPECT_TRUE(shows(r.live().TopFront, "101_2"));
  EXPECT_TRUE(shows(r.clone().TopFront, "101_2"));
  EXPECT_TRUE(r.selected(r.colour(5, 1)));
  // A tap on the colour already worn takes the item off. A top can't be empty, so the default
  // 101_1 comes on, which here is the same item in its first colour.
  ASSERT_TRUE(r.DressingRoom::tap(r.colour(5, 1)));
  EXPECT_EQ(r.key("Temp_Top"), "101_1");
  EXPECT_TRUE(shows(r.live().TopFront, "101_1"));
  EXPECT_EQ(r.live().BodyUpper->sprite, r.live().BodyTopType[0]);
  EXPECT_EQ(r.clone().BodyUpper->sprite, r.clone().BodyTopType[0]);
  EXPECT_FALSE(c.ColorScrollView->activeSelf()) << "taking it off closes the colour list";
  EXPECT_FALSE(c.BtnColor->activeSelf());

  // One-piece 111 worn through its colour list selects body variant 1, as re-entry draws it.
  ASSERT_TRUE(r.wear(7, 10));
  ASSERT_TRUE(r.wearColour(7, 1));
  EXPECT_EQ(r.key("Temp_Onepiece"), "111_2");
  EXPECT_EQ(r.key("Temp_Top"), "-1");
  // The torso depends on the item number, so 111_2 selects the same variant as 111_1.
  EXPECT_EQ(r.live().BodyUpper->sprite, r.live().BodyTopType[1]);
  EXPECT_EQ(r.clone().BodyUpper->sprite, r.clone().BodyTopType[1]);
  ASSERT_TRUE(r.reenter());
  EXPECT_EQ(r.live().BodyUpper->sprite, r.live().BodyTopType[1]);
  EXPECT_TRUE(shows(r.live().Onepiece, "111_2"));
}

TEST(DressingRoomColours, BackgroundAndAccessoryColours) {
  DressingRoom r;
  ASSERT_TRUE(r.enter());
  // The default background's colours are tints of one picture.
  r.coordi->SelectCategory(16);
  ASSERT_TRUE(r.wearColour(16, 4));
  EXPECT_EQ(r.key("Temp_Bg"), "101_5");
  EXPECT_EQ(r.live().Bg->color, *eng::Color::fromHex("D2F9A4"));
  EXPECT_EQ(r.clone().Bg->color, *eng::Color::fromHex("D2F9A4"));
  // Taking off the worn tint returns to colour position 0, F9D4CA, because a background is always
  // present.
  ASSERT_TRUE(r.DressingRoom::tap(r.colour(16, 4)));
  EXPECT_EQ(r.key("Temp_Bg"), "101_1");
  EXPECT_EQ(r.live().Bg->color, *eng::Color::fromHex("F9D4CA"));

  // An accessory's colour stays on its own layer and keeps the list open; the next visit shows it.
  ASSERT_TRUE(r.wear(10, 4));
  ASSERT_TRUE(r.wearColour(10, 1));
  // The colour changes the value, not the key: 105_2 replaces 105_1 under AccB4.
  EXPECT_EQ(r.key("Temp_AccB4"), "105_2");
  EXPECT_NE(r.live().AccLayers(10)[4]->sprite.name().find("105_2"), std::string::npos);
  ASSERT_TRUE(r.DressingRoom::tap(r.colour(10, 1)));
  EXPECT_EQ(r.key("Temp_AccB4"), "-1");
  EXPECT_FALSE(r.live().AccLayers(10)[4]->gameObject()->activeSelf());
  // Unlike the top above, an accessory taken off through its colour leaves the colour list open.
  EXPECT_TRUE(r.coordi->ColorScrollView->activeSelf());
}

TEST(DressingRoomColours, ABoughtItemIsWornInItsFirstColourWithoutAnUnlock) {
  DressingRoom r;
  // Only the item itself is marked as owned; no colour key is written, so the free first colour
  // has to follow from owning the item.
  r.store.SetInt("unlockedItemInfo_1-118_1", 0);  // hair 118, bought for jewels in the catalogue
  ASSERT_TRUE(r.enter());
  ASSERT_TRUE(r.wear(1, 17));
  EXPECT_EQ(r.key("Temp_Hair"), "118_1");
  ASSERT_TRUE(r.wearColour(1, 0));
  EXPECT_FALSE(r.coordi->PopupUnlockColor->activeSelf()) << "the colour it is worn in asks for no unlock";
  EXPECT_FALSE(r.colour(1, 0)->isLock);
  EXPECT_TRUE(r.colour(1, 1)->isLock) << "later colours stay locked";
}

// Each row gives the balances before and after, and which currency pays. The edges are the exact
// price, one coin less, the last pass and no pass. The other balance is filled in the failing coin
// row, so falling back to passes would show.
TEST(DressingRoomColours, UnlockingByCoinsOrPass) {
  struct Case {
    const char* what;
    int coins, passes;
    bool byTicket;
    bool unlocked;
    int coinsAfter, passesAfter;
    const char* alert;
  } cases[] = {
      {"exactly the price leaves 0", 1000, 0, false, true, 0, 0, nullptr},
      {"one coin less alerts", 999, 5, false, false, 999, 5, "Not Enough Coin!"},
      {"one pass leaves 0", 0, 1, true, true, 0, 0, nullptr},
      {"no pass alerts", 5000, 0, true, false, 5000, 0, "Not Enough ColorPass!"},
  };
  for (auto& k : cases) {
    DressingRoom r;
    r.store.SetInt(game::Util::kCoinKey, k.coins);
    r.store.SetInt(game::Util::kColorPassKey, k.passes);
    ASSERT_TRUE(r.enter());
    CoordiManager& c = *r.coordi;
    // Tapping a locked colour wears nothing; it opens the popup and leaves the item and its
    // category in colorItemIndex and colorCategoryNum, while the unlock calls below take no
    // argument.
    ASSERT_TRUE(r.wearColour(1, 2)) << k.what;  // hair 101_3 is locked: the unlock popup
    EXPECT_TRUE(c.PopupUnlockColor->activeSelf()) << k.what;
    EXPECT_EQ(c.colorItemIndex, "101_3");
    EXPECT_EQ(c.colorCategoryNum, 1);
    EXPECT_EQ(r.coordi->txtColorUnlockCoin->text, "1000");
    // Watches balances and unlock flag together from here on, so that a state where only one of
    // them has changed would be recorded.
    test_support::CommitWatch commits(r.store, {game::Util::kCoinKey, game::Util::kColorPassKey, "unlockedItemColorInfo_1-101_3"});
    if (k.byTicket) c.UnlockColorByTicket();
    else c.UnlockColorByCoin();
    // The starting state counts as one. A paid unlock adds exactly one more, so 2; storing payment
    // and unlock separately would give 3, and a stop between them could cost the player the coins.
    // A refusal stores nothing and stays at 1.
    EXPECT_EQ(commits.states.size(), k.unlocked ? 2u : 1u) << k.what << ": paid and unlocked in one commit\n" << commits.describe();
    EXPECT_EQ(r.store.GetInt(game::Util::kCoinKey, -1), k.coinsAfter) << k.what;
    EXPECT_EQ(r.store.GetInt(game::Util::kColorPassKey, -1), k.passesAfter) << k.what;
    // The default 1 stands for locked, so the refused rows pass when the key was never written.
    EXPECT_EQ(r.store.GetInt("unlockedItemColorInfo_1-101_3", 1), k.unlocked ? 0 : 1) << k.what;
    // The unlock has to reach the catalogue in memory, the button's flag and its lock icon as well
    // as the store, or the screen would disagree with the saved state until the next load.
    EXPECT_EQ(game::ClothesDB::instance()->Hair[0].color[2].isLock, !k.unlocked) << k.what;
    EXPECT_EQ(r.colour(1, 2)->isLock, !k.unlocked) << k.what;
    EXPECT_EQ(r.colour(1, 2)->gameObject()->FindChild("Lock")->activeSelf(), !k.unlocked) << k.what;
    EXPECT_EQ(r.key("Temp_Hair"), "101_1") << "unlocking does not wear: " << k.what;
    EXPECT_FALSE(c.PopupUnlockColor->activeSelf()) << k.what;
    if (k.alert) {
      EXPECT_TRUE(c.PopupAlert->activeSelf()) << k.what;
      EXPECT_EQ(c.txtAlertContent->text, k.alert) << k.what;
    } else {
      EXPECT_FALSE(c.PopupAlert->activeSelf()) << k.what;
    }
    if (k.unlocked) {
      ASSERT_TRUE(r.DressingRoom::tap(r.colour(1, 2)));
      EXPECT_EQ(r.key("Temp_Hair"), "101_3") << "the next tap wears it: " << k.what;
    }
  }
}

// ---------------------------------------------------------------- the screen

TEST(DressingRoomScreen, BalancesInTheirFormatsAndTheBackKey) {
  DressingRoom r;
  // 1234567 shows as 1.234M, cut off and not rounded to 1.235M. 12345 shows as 12.3K with one
  // decimal, and 45 stays as it is.
  r.store.SetInt(game::Util::kCoinKey, 1234567);
  r.store.SetInt(game::Util::kJewelKey, 45);
  r.store.SetInt(game::Util::kColorPassKey, 12345);
  ASSERT_TRUE(r.enter());
  CoordiManager& c = *r.coordi;
  EXPECT_EQ(c.coinAmountLabel->text, "1.234M");
  EXPECT_EQ(c.jewelAmountLabel->text, "45");
  EXPECT_EQ(c.colorPassAmountLabel->text, "12.3K");

  c.ShowColorUnlockPopup();
  // One full press: a frame passes with the key down and another after its release, so two calls
  // count as two presses and not as one held key.
  auto back = [&] {
    auto& in = eng::InputState::of(r.world);
    in.keyDown(eng::Key::Escape);
    r.frames(1);
    in.keyUp(eng::Key::Escape);
    r.frames(1);
  };
  // The first press only closes the open popup and the scene stays; the second, with nothing open,
  // goes to the home screen.
  back();
  EXPECT_FALSE(c.PopupUnlockColor->activeSelf());
  EXPECT_EQ(r.world.scenes().activeSceneName(), "Coordi");
  back();
  EXPECT_EQ(r.world.scenes().activeSceneName(), "Home");
}

TEST(DressingRoomScreen, TextsOfTheOtherLanguages) {
  // The French texts hold a no-break space before the closing mark, so an ordinary space in the
  // tables would fail the comparison. The code zh has to give Chinese texts while the store keeps
  // zh.
  struct Case {
    const char* code;
    const char* closeTitle;
    const char* closeOK;
    const char* closeContent;
    const char* resetContent;
    const char* permissionTitle;
    const char* notEnoughCoin;
  } cases[] = {
      {"fr", "Voulez-vous finir?", "Oui", "Voulez-vous vraiment quitter le jeu\u00a0?", "Voulez-vous réinitialiser la tenue\u00a0?",
       "Autorisation de stockage requise", "Pas assez de pièces\u00a0!"},
      {"zh", "你确定要退出吗?", "確定", "确定要退出游戏吗？", "要重置搭配吗？", "保存截图需要存储权限", "金币不足！"},
  };
  for (auto& k : cases) {
    DressingRoom r;
    r.store.SetString("Language", k.code);
    ASSERT_TRUE(r.enter());
    CoordiManager& c = *r.coordi;
    EXPECT_EQ(c.txtCloseTitle->text, k.closeTitle) << k.code;
    EXPECT_EQ(c.txtCloseOK->text, k.closeOK) << k.code;
    EXPECT_EQ(c.txtCloseContent->text, k.closeContent) << k.code;
    EXPECT_EQ(c.txtResetContent->text, k.resetContent) << k.code;
    EXPECT_EQ(c.txtPermissionTitle->text, k.permissionTitle) << k.code;
    // This is the text kept for the alert, not a label on show, so it can be checked without
    // failing a purchase.
    EXPECT_EQ(c.notEnoughCoin, k.notEnoughCoin) << k.code;
    EXPECT_EQ(r.key("Language"), k.code) << "the stored code stays";
  }
  DressingRoom kr;
  kr.store.SetString("Language", "kr");
  ASSERT_TRUE(kr.enter());
  EXPECT_EQ(kr.coordi->txtResetContent->text, "코디를 초기화하시겠습니까?");
  EXPECT_EQ(kr.coordi->notEnoughTicket, "컬러 아이템이 부족해요!");
}

TEST(DressingRoomScreen, SettingsPageSoundButtonAndTheCatalogueButton) {
  DressingRoom r;
  ASSERT_TRUE(r.enter());
  // The app's settings page opens through the Android bridge.
  r.coordi->OpenAppSetting();
  EXPECT_EQ(r.host->profileAndroid->settingsOpened(), 1);
  // The sound button turns music and effects off together and shows it.
  CoordiManager& c = *r.coordi;
  EXPECT_EQ(c.soundButtonImage->sprite, c.imgSoundOn);
  c.ChangeSoundOptions();
  EXPECT_EQ(c.soundButtonImage->sprite, c.imgSoundOff);
  // Both keys must be written as 0; the default -1 would expose one that the button left out.
  EXPECT_EQ(r.store.GetInt("sound", -1), 0);
  EXPECT_EQ(r.store.GetInt("fx", -1), 0);
  c.ChangeSoundOptions();
  EXPECT_EQ(c.soundButtonImage->sprite, c.imgSoundOn);
  r.coordi->OpenAll();
  // The scene change takes effect during the next frame.
  r.frames(1);
  EXPECT_EQ(r.world.scenes().activeSceneName(), "Home");
  EXPECT_EQ(r.store.GetInt("OpenAll", 0), 0) << "the home screen took the request";
  EXPECT_TRUE(game::ClothesDB::instance()->PopupAll->activeInHierarchy()) << "and opened the catalogue";
}

TEST(DressingRoomScreen, TheListScrollsWithTheWheelAndAFingerAndATapWears) {
  DressingRoom r;
  r.pointer = true;
  ASSERT_TRUE(r.enter());
  auto* scroll = r.coordi->ScrollView->GetComponent<eng::ui::ScrollRect>();
  auto& in = eng::InputState::of(r.world);
  // The item column on the 540 x 960 screen (origin lower-left): x 429..532, y 249..814.
  const eng::Vec2 column{480, 560};
  // On the scroll scale 1 is the top, so each downward move must lower the value.
  ASSERT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
  in.pointerMove(eng::InputState::kMouse, column);
  in.wheel({0, -2});
  r.frames(2);
  EXPECT_LT(scroll->verticalNormalizedPosition(), 1.0f) << "the wheel scrolls the hair list";
  // Twenty notches up after two down go far past the top; the view has to stop at 1.
  in.wheel({0, 20});
  r.frames(2);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-3);

  // A finger drag upwards scrolls and wears nothing.
  in.pointerDown(0, column);
  r.frames(1);
  // Six steps of 25 pixels take the finger from y 560 to 710, still inside the column. A frame
  // after each step lets the scroll view see a moving drag instead of one jump.
  for (int i = 1; i <= 6; ++i) {
    in.pointerMove(0, {column.x, column.y + 25.0f * i});
    r.frames(1);
  }
  in.pointerUp(0, {column.x, column.y + 150});
  // Gives the fling time to run on after the release before the position is read.
  r.frames(30);
  EXPECT_LT(scroll->verticalNormalizedPosition(), 0.9f);
  // The drag began over the item buttons, so its release must not count as a tap on one.
  EXPECT_EQ(r.key("Temp_Hair"), "101_1");

  // A tap on the first button (the last catalogue item) wears it.
  r.coordi->SelectCategory(1);
  // Choosing the tab again has to bring the list back to its top after the drag, or the point y
  // 770 would fall on a later button.
  r.frames(1);
  in.pointerDown(0, {480, 770});
  r.frames(1);
  in.pointerUp(0, {480, 770});
  r.frames(1);
  // Item 125 is the last in the catalogue and so, in the reversed list, the first button.
  EXPECT_EQ(r.key("Temp_Hair"), "125_1");
}

TEST(DressingRoomScreen, TheLookAndAnUnlockedColourSurviveARestart) {
  // Declared before both stores, so the directory outlives them and the second one finds the file
  // the first has written.
  test_support::TempDir dir;
  {
    // The inner block ends the first session: room and store are gone before the file is opened
    // again. The store comes before the room, so it is destroyed after the room that points to it.
    eng::SqliteStore store(dir / "prefs.sqlite");
    DressingRoom r;
    // Replaces the room's own store before entry, so that the look is read from and written to the
    // file.
    r.world.store = &store;
    // Exactly the price of one colour, so the balance after the restart must be 0.
    store.SetInt(game::Util::kCoinKey, 1000);
    ASSERT_TRUE(r.enter());
    ASSERT_TRUE(r.wear(7, 10));
    ASSERT_TRUE(r.wear(10, 4));
    ASSERT_TRUE(r.wearColour(10, 1));
    ASSERT_TRUE(r.wear(1, 0));
    ASSERT_TRUE(r.wearColour(1, 2));  // locked: unlock it with the coins
    r.coordi->UnlockColorByCoin();
  }
  eng::SqliteStore store(dir / "prefs.sqlite");
  DressingRoom r;
  r.world.store = &store;
  ASSERT_TRUE(r.enter());
  EXPECT_TRUE(shows(r.live().Onepiece, "111_1"));
  EXPECT_EQ(spriteName(r.live().TopFront), "");
  EXPECT_EQ(r.live().BodyUpper->sprite, r.live().BodyTopType[1]);
  EXPECT_NE(r.live().AccLayers(10)[4]->sprite.name().find("105_2"), std::string::npos);
  // The lock state is read from the second room's catalogue, so it can only have come through the
  // file.
  EXPECT_FALSE(game::ClothesDB::instance()->Hair[0].color[2].isLock);
  EXPECT_EQ(store.GetInt(game::Util::kCoinKey, -1), 0);
}
