// The slot rules on the store alone: which prefixes may name a file, opening slots, copying
// and resetting looks key by key.
#include "game/looks/SlotBook.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "game/looks/LookFiles.hpp"
#include "support/GameWorld.hpp"
#include "support/TempDir.hpp"

using game::SlotBook;

namespace {
// Each book() call makes a new SlotBook over the same folder and counts, so whatever carries over
// from one call to the next lives in the store or the folder and not in the object.
struct Book : test_support::GameWorld {
  test_support::TempDir dir;
  SlotBook::AccessoryCounts counts{};
  Book() { counts[9] = 3; }  // accessory A lists three items; the other groups none
  SlotBook book() { return SlotBook(game::kSlotCount, dir.path(), counts); }
  void touch(const std::string& name) { std::ofstream(dir / name) << "x"; }
};
}  // namespace

TEST(SlotBook, OnlyTempAndSlotNumbersInRangeNameAThumbnail) {
  struct Case {
    const char* prefix;
    bool ok;
  } cases[] = {{"Temp", true}, {"0", true},  {"5", true},    {"6", false},      {"-1", false},  {"01", false},
               {"", false},    {"1/2", false}, {"../x", false}, {"../../etc", false}, {" 1", false}, {"temp", false}};
  Book b;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prefix);
    EXPECT_EQ(game::IsSlotPrefix(c.prefix), c.ok);
    // A refused prefix is no error here: it falls back to the working look's file, so "6" and
    // "../x" both end at Thumbnail_Slot_Temp.jpg.
    const auto path = b.book().ThumbnailPath(c.prefix);
    EXPECT_EQ(path.parent_path(), b.dir.path());  // never outside the folder
    EXPECT_EQ(path.filename().string(), c.ok ? game::ThumbnailName(c.prefix) : "Thumbnail_Slot_Temp.jpg");
  }
}

TEST(SlotBook, UnlockOpensTheLowestLockedSlotAndDropsItsLeftoverThumbnail) {
  Book b;
  // With slot 0 open, slot 1 is the lowest locked one. The file touched next stands for a picture
  // left from earlier use, which must not show up in the newly opened slot.
  b.store.SetInt("CharSlot0", 1);
  b.touch("Thumbnail_Slot_1.jpg");
  SlotBook slots = b.book();
  EXPECT_EQ(slots.UnlockLowest(), 1);
  EXPECT_EQ(b.store.GetInt("CharSlot1"), 1);
  EXPECT_FALSE(slots.HasThumbnail("1"));
  EXPECT_FALSE(slots.IsOpen(2));
  for (int n = 2; n < game::kSlotCount; ++n) EXPECT_EQ(slots.UnlockLowest(), n);
  EXPECT_EQ(slots.UnlockLowest(), -1);  // all open
}

TEST(SlotBook, CopyingALookCopiesOneAccessoryKeyPerCatalogueItemWithDefaultsForAbsentKeys) {
  Book b;
  b.store.SetString("Temp_Hair", "105_2");
  b.store.SetString("Temp_AccA1", "102_1");
  b.store.SetString("Temp_AccA3", "104_1");  // beyond the catalogue: not part of the look
  // Accessory A has a count of 3, so the copy writes 2_AccA0 to 2_AccA2 and stops there. Group B
  // has a count of 0 and gets no key at all.
  b.book().CopyLook("Temp", "2");
  EXPECT_EQ(b.store.GetString("2_Hair"), "105_2");
  EXPECT_EQ(b.store.GetString("2_Eye"), "101_1");
  EXPECT_EQ(b.store.GetString("2_Onepiece"), "-1");
  EXPECT_EQ(b.store.GetString("2_AccF"), "-1");
  EXPECT_EQ(b.store.GetString("2_AccA0"), "-1");
  EXPECT_EQ(b.store.GetString("2_AccA1"), "102_1");
  EXPECT_EQ(b.store.GetString("2_AccA2"), "-1");
  EXPECT_FALSE(b.store.HasKey("2_AccA3"));
  EXPECT_FALSE(b.store.HasKey("2_AccB0"));
}

TEST(SlotBook, ResettingTheMainSlotMakesTheWorkingLookMainAgain) {
  Book b;
  // Slot 1 is the current one, so resetting slot 0 must leave currentSlot alone. Resetting slot 1
  // then moves it to Temp.
  b.store.SetString("currentSlot", "1");
  b.store.SetString("1_Top", "110_3");
  b.store.SetString("0_Top", "110_3");
  b.book().ResetLook("0");
  EXPECT_EQ(b.store.GetString("0_Top"), "101_1");
  EXPECT_EQ(b.store.GetString("currentSlot"), "1");
  b.book().ResetLook("1");
  EXPECT_EQ(b.store.GetString("1_Top"), "101_1");
  EXPECT_EQ(b.store.GetString("currentSlot"), "Temp");
}
