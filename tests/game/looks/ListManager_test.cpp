// The slot screen played as a player does: the real scene, thumbnails as real JPEG files in the
// thumbnail folder, the offline video for a new slot.
#include "game/looks/ListManager.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/ImageCodec.hpp"
#include "game/wardrobe/ClothesDB.hpp"
#include "support/LooksWorld.hpp"

using test_support::LooksWorld;

namespace {

// The slot number is appended directly, then a child's name: slot 2's lock is at kSlot +
// "2/Locked".
const std::string kSlot = "Canvas/SafeArea/Body/Grid/Slot";

// Runs the slot screen on a throwaway store and folder. A test puts its stored keys and thumbnails
// in place first and then calls enter(), so that the screen starts up from them. Until enter() has
// succeeded, slots is null.
struct Slots : LooksWorld {
  game::ListManager* slots = nullptr;
  // Passing false swaps the gallery for the in-memory one, whose next write a test can make fail.
  Slots(bool realGallery = true) : LooksWorld({}, realGallery) {
    store.SetInt("CharSlot0", 1);  // the title opens slot 0 at every start
  }
  std::filesystem::path thumbs() { return dir / "thumbnails"; }
  std::filesystem::path thumb(const std::string& prefix) { return thumbs() / ("Thumbnail_Slot_" + prefix + ".jpg"); }
  // A picture of one colour as the look's thumbnail.
  void writeThumb(const std::string& prefix, uint32_t rgba = 0x8080ffff) {
    // Creating a folder that already exists is no error, so a test may write several thumbnails in
    // a row.
    std::filesystem::create_directories(thumbs());
    // The colour is packed as red, green, blue, alpha from the high byte down: 0xff0000ff is
    // opaque red and 0x0000ffff opaque blue. A failed assertion here leaves only this helper, and
    // the test goes on.
    ASSERT_TRUE(host->images->saveJpeg(uitest::picture(60, 120, rgba), thumb(prefix), 90));
  }
  bool enter() {
    if (!load("Slots")) return false;
    slots = game::ListManager::instance();
    return slots != nullptr;
  }
  // What slot n shows: "locked", "open", "picture" or "nothing".
  std::string shows(int n) {
    const std::string s = kSlot + std::to_string(n);
    // The first active child in this order decides the answer, so "picture" wins even if another
    // child is active too.
    if (active(s + "/Picture")) return "picture";
    if (active(s + "/Open")) return "open";
    if (active(s + "/Locked")) return "locked";
    return "nothing";
  }
  bool tapSlot(int n) { return click(kSlot + std::to_string(n)); }
  // With the popup closed this gives a fixed marker, so text left in a hidden popup can't satisfy
  // a test.
  std::string alert() { return active("Canvas/PopupAlert") ? text("Canvas/PopupAlert/Panel/Content") : "(no alert)"; }
};

}  // namespace

TEST(ListManager, AFreshInstallOpensSlotZeroOnlyAndAnyLockedSlotOpensTheLowestAtOnce) {
  Slots s;
  s.host->services.rewardedUnitTest = s.host->services.rewardedUnitProduction = "offline-rewarded-test";
  ASSERT_TRUE(s.enter());
  EXPECT_EQ(s.shows(0), "open");
  for (int n = 1; n < game::kSlotCount; ++n) EXPECT_EQ(s.shows(n), "locked") << n;

  ASSERT_TRUE(s.tapSlot(2));
  EXPECT_TRUE(s.active("Canvas/PopupUnlock"));
  EXPECT_EQ(s.slots->selectedSlotNum, -1);  // the selection stays as it was
  // Its confirm button opens slot 1 at once, not the one tapped, with no video to wait for.
  ASSERT_TRUE(s.click("Canvas/PopupUnlock/Panel/OK"));
  EXPECT_FALSE(s.active("Canvas/PopupUnlock"));
  EXPECT_FALSE(s.slots->isOpenPopup);
  EXPECT_EQ(s.store.GetInt("CharSlot1"), 1);
  EXPECT_EQ(s.store.GetInt("CharSlot2"), 0);
  EXPECT_EQ(s.shows(1), "open");
  EXPECT_EQ(s.shows(2), "locked");
  // A watched video of the slot kind (its reward handler) opens the next one.
  s.slots->UnlockSlot();
  EXPECT_EQ(s.shows(2), "open");

  ASSERT_TRUE(s.tapSlot(1));
  EXPECT_EQ(s.slots->selectedSlotNum, 1);
  EXPECT_TRUE(s.active(kSlot + "1/Select"));
  EXPECT_FALSE(s.active(kSlot + "0/Select"));
}

TEST(ListManager, SavingIntoTheMainSlotUpdatesItAndMakingItMainAgainCopiesTheNewLook) {
  Slots s;
  s.store.SetInt("isSlotData0", 1);
  s.store.SetString("0_Hair", "102_1");
  s.writeThumb("0", 0xff0000ff);
  // No currentSlot is stored here, so the save takes its look and thumbnail from the "Temp"
  // prefix.
  s.store.SetString("Temp_Hair", "105_2");  // edited in the dressing room since
  s.writeThumb("Temp", 0x0000ffff);
  ASSERT_TRUE(s.enter());
  EXPECT_EQ(s.shows(0), "picture");

  ASSERT_TRUE(s.tapSlot(0));
  ASSERT_TRUE(s.click("Canvas/SafeArea/Actions/Save"));
  EXPECT_TRUE(s.active("Canvas/PopupSave"));
  EXPECT_EQ(s.store.GetString("0_Hair"), "105_2");
  EXPECT_EQ(s.store.GetInt("isSlotData0"), 1);
  auto copied = s.host->images->load(s.thumb("0"));
  ASSERT_TRUE(copied);
  // JPEG is lossy, so the colour is checked against limits and not for exact values.
  EXPECT_LT(copied->rgba[0], 60);  // the new thumbnail: blue, no longer red
  EXPECT_GT(copied->rgba[2], 190);

  ASSERT_TRUE(s.click("Canvas/PopupSave/Panel/OK"));
  // Three different values tell the outcomes apart: 105_2 at the end means the saved look was
  // copied back, 110_1 that nothing was copied, and 102_1 that the slot had kept its old look.
  s.store.SetString("Temp_Hair", "110_1");  // the working look moves on
  ASSERT_TRUE(s.click("Canvas/SafeArea/Actions/Main"));
  EXPECT_TRUE(s.active("Canvas/PopupChangeMain"));
  EXPECT_EQ(s.store.GetString("currentSlot"), "0");
  EXPECT_EQ(s.store.GetString("Temp_Hair"), "105_2");
  EXPECT_TRUE(s.active(kSlot + "0/Main"));
}

// Opened from the room's save button with slot 1 main: what is saved is the look dressed in the
// room with its picture; slot 1 keeps its keys and its picture.
TEST(ListManager, FromTheRoomTheDressedLookIsSavedWithItsPictureAndTheMainSlotKeepsItsOwn) {
  Slots s;
  s.store.SetInt("CharSlot1", 1);
  s.store.SetInt("isSlotData1", 1);
  s.store.SetString("currentSlot", "1");
  s.store.SetString("1_Hair", "102_1");
  s.writeThumb("1", 0xff0000ff);
  s.store.SetString("Temp_Hair", "105_2");  // dressed in the room, which took this picture
  s.writeThumb("Temp", 0x0000ffff);
  s.store.SetString("BeforeScene", "Coordi");
  ASSERT_TRUE(s.enter());
  ASSERT_TRUE(s.tapSlot(0));
  ASSERT_TRUE(s.click("Canvas/SafeArea/Actions/Save"));
  EXPECT_TRUE(s.active("Canvas/PopupSave"));
  auto blue = [&](const std::string& prefix) {
    auto picture = s.host->images->load(s.thumb(prefix));
    return picture && picture->rgba[0] < 60 && picture->rgba[2] > 190;
  };
  EXPECT_EQ(s.store.GetString("0_Hair"), "105_2");
  EXPECT_TRUE(blue("0"));
  EXPECT_EQ(s.store.GetString("1_Hair"), "102_1");
  EXPECT_FALSE(blue("1"));
  EXPECT_EQ(s.store.GetString("currentSlot"), "1");
}

TEST(ListManager, SavingCopiesOneAccessoryKeyPerCatalogueItem) {
  Slots s;
  s.writeThumb("Temp");
  ASSERT_TRUE(s.enter());
  const int items = static_cast<int>(game::ClothesDB::instance()->List(10).size());
  // With a single item the last index would be 0, and a save that copied only the first key would
  // pass.
  ASSERT_GT(items, 1);
  // Only the last key is given a known value. With 3 items this is Temp_AccB2 = "12_1", which must
  // arrive as 0_AccB2.
  s.store.SetString("Temp_AccB" + std::to_string(items - 1), "1" + std::to_string(items - 1) + "_1");
  ASSERT_TRUE(s.tapSlot(0));
  ASSERT_TRUE(s.click("Canvas/SafeArea/Actions/Save"));
  for (int i = 0; i < items; ++i) EXPECT_TRUE(s.store.HasKey("0_AccB" + std::to_string(i))) << i;
  EXPECT_EQ(s.store.GetString("0_AccB" + std::to_string(items - 1)), "1" + std::to_string(items - 1) + "_1");
  // Indexes run from 0 to items - 1, so a key numbered items would mean the copy ran one too far.
  EXPECT_FALSE(s.store.HasKey("0_AccB" + std::to_string(items)));
}

TEST(ListManager, DeletingTheMainSlotEmptiesItRemovesTheWorkingThumbnailAndMakesTempMain) {
  Slots s;
  s.store.SetInt("isSlotData0", 1);
  // This makes slot 0 the main slot, which is why deleting it also affects the working thumbnail
  // and currentSlot.
  s.store.SetString("currentSlot", "0");
  s.store.SetString("0_Top", "110_2");
  s.writeThumb("0");
  s.writeThumb("Temp");
  ASSERT_TRUE(s.enter());
  ASSERT_TRUE(s.tapSlot(0));
  ASSERT_TRUE(s.click("Canvas/SafeArea/Actions/Delete"));
  EXPECT_TRUE(s.active("Canvas/PopupDelete"));
  ASSERT_TRUE(s.click("Canvas/PopupDelete/Panel/OK"));
  EXPECT_FALSE(s.active("Canvas/PopupDelete"));
  EXPECT_EQ(s.shows(0), "open");
  EXPECT_FALSE(std::filesystem::exists(s.thumb("0")));
  EXPECT_FALSE(std::filesystem::exists(s.thumb("Temp")));
  EXPECT_EQ(s.store.GetString("currentSlot"), "Temp");
  // The deleted look goes back to a starting value; its key is not removed.
  EXPECT_EQ(s.store.GetString("0_Top"), "101_1");
  EXPECT_EQ(s.store.GetInt("isSlotData0"), 1);  // never set back; the missing file marks it empty
  // Now empty: making it main is refused.
  ASSERT_TRUE(s.click("Canvas/SafeArea/Actions/Main"));
  // This alert, and not "Select a target first", shows that slot 0 is still selected after the
  // delete.
  EXPECT_EQ(s.alert(), "Slot is empty");
}

TEST(ListManager, TheButtonsWithoutASelectedSlotAskForOne) {
  Slots s;
  ASSERT_TRUE(s.enter());
  for (const char* button : {"Save", "Main"}) {
    ASSERT_TRUE(s.click(std::string("Canvas/SafeArea/Actions/") + button));
    EXPECT_EQ(s.alert(), "Select a target first") << button;
    // Closing the alert makes the next button raise its own; otherwise the text left from Save
    // would pass for Main.
    ASSERT_TRUE(s.click("Canvas/PopupAlert/Panel/OK"));
  }
  // Delete opens its confirmation even with nothing selected, and the alert comes only after OK.
  ASSERT_TRUE(s.click("Canvas/SafeArea/Actions/Delete"));
  ASSERT_TRUE(s.click("Canvas/PopupDelete/Panel/OK"));
  EXPECT_EQ(s.alert(), "Select a target first");
}

TEST(ListManager, SpeaksTheStoredLanguageBeyondKoreanAndJapanese) {
  struct Case {
    const char* code;
    const char* saveLabel;
    const char* alert;
  } cases[] = {{"de", "Speichern", "Wählen Sie zuerst einen Platz aus."}, {"zh", "保存", "请先选择一个栏位。"}};
  for (const auto& k : cases) {
    Slots s;
    s.store.SetString("Language", k.code);
    ASSERT_TRUE(s.enter());
    EXPECT_EQ(s.text("Canvas/SafeArea/Actions/Save/Label"), k.saveLabel) << k.code;
    ASSERT_TRUE(s.click("Canvas/SafeArea/Actions/Save"));
    EXPECT_EQ(s.alert(), k.alert) << k.code;
    EXPECT_EQ(s.store.GetString("Language"), k.code) << "the stored code stays";
  }
}

TEST(ListManager, AZeroLengthThumbnailLeavesTheSlotWithoutAPicture) {
  Slots s;
  s.store.SetInt("isSlotData0", 1);
  std::filesystem::create_directories(s.thumbs());
  // Opening and closing the stream creates an empty file. The file exists, so the slot isn't shown
  // as "open" as it is after a delete, but there is no image in it to show.
  std::ofstream(s.thumb("0")).close();
  ASSERT_TRUE(s.enter());
  EXPECT_EQ(s.shows(0), "nothing");
}

// The working look's thumbnail may be gone (a delete removes it): the look is still saved
// and the slot shows a picture drawn from it.
TEST(ListManager, SavingWithoutTheSourceThumbnailDrawsOneFromTheLook) {
  Slots s;
  s.store.SetString("Temp_Top", "105_2");
  ASSERT_TRUE(s.enter());
  ASSERT_TRUE(s.tapSlot(0));
  ASSERT_TRUE(s.click("Canvas/SafeArea/Actions/Save"));
  EXPECT_TRUE(s.active("Canvas/PopupSave"));
  EXPECT_EQ(s.store.GetString("0_Top"), "105_2");
  EXPECT_EQ(s.shows(0), "picture");
  auto drawn = s.host->images->load(s.thumb("0"));
  ASSERT_TRUE(drawn);
  // This is the size ThumbnailRect gives for a 540 by 960 window with panels of 120, 220 and 220;
  // the width is 540 - 2 * 120 = 300.
  EXPECT_EQ(drawn->width, 300);
  EXPECT_EQ(drawn->height, 740);
}

TEST(ListManager, AFailedSaveSaysSoAndKeepsTheSlotsEarlierLookAndFile) {
  Slots s(false);  // the in-memory gallery, told to fail
  s.store.SetInt("isSlotData0", 1);
  s.store.SetString("0_Hair", "102_1");
  s.writeThumb("0", 0xff0000ff);
  s.writeThumb("Temp", 0x0000ffff);
  s.store.SetString("Temp_Hair", "105_2");
  const auto before = LooksWorld::bytes(s.thumb("0"));
  ASSERT_TRUE(s.enter());
  // The failure is set after the screen has loaded, so that it falls on the save below.
  s.host->memoryGallery->failNext("No space left on device");
  ASSERT_TRUE(s.tapSlot(0));
  ASSERT_TRUE(s.click("Canvas/SafeArea/Actions/Save"));
  EXPECT_EQ(s.alert(), "Sorry. The file has not been saved.");
  EXPECT_FALSE(s.active("Canvas/PopupSave"));
  // The look's keys must not change when the picture can't be written, or the slot would show one
  // look and hold another.
  EXPECT_EQ(s.store.GetString("0_Hair"), "102_1");
  EXPECT_EQ(LooksWorld::bytes(s.thumb("0")), before);
}

// The keys of a slot save land in one commit, while the slot's old picture is still in place
// and the new one waits beside it; only then does the new picture take its place. A crash at
// any moment leaves a picture that matches the committed keys, or one that is drawn again.
TEST(ListManager, ASlotSaveCommitsItsKeysOnceBeforeItsPictureTakesItsPlace) {
  Slots s;
  s.store.SetInt("isSlotData0", 1);
  s.store.SetString("0_Hair", "102_1");
  s.writeThumb("0", 0xff0000ff);
  s.writeThumb("Temp", 0x0000ffff);
  s.store.SetString("Temp_Hair", "105_2");
  s.store.Save();
  const auto before = LooksWorld::bytes(s.thumb("0"));
  const auto incoming = s.thumb("0").string() + ".new";
  ASSERT_TRUE(s.enter());
  ASSERT_TRUE(s.tapSlot(0));
  int commits = 0;
  s.store.OnCommit([&] {
    if (s.store.SavedValue("0_Hair") != eng::StoreValue(std::string("105_2"))) return;
    ++commits;
    EXPECT_EQ(LooksWorld::bytes(s.thumb("0")), before) << "the old picture stays until the keys are in";
    EXPECT_TRUE(std::filesystem::exists(incoming));
  });
  ASSERT_TRUE(s.click("Canvas/SafeArea/Actions/Save"));
  s.store.OnCommit(nullptr);
  EXPECT_EQ(commits, 1);
  EXPECT_TRUE(s.active("Canvas/PopupSave"));
  EXPECT_NE(LooksWorld::bytes(s.thumb("0")), before);
  EXPECT_FALSE(std::filesystem::exists(incoming));
}

// What a save stopped between its picture and its keys leaves: the new picture beside the old.
// At the next visit the slot is drawn again from the keys it has, whichever those are: the
// picture a whole save of that look draws (the catalogue's records complete first).
TEST(ListManager, ASlotSaveStoppedHalfWayIsDrawnAgainFromItsKeys) {
  std::vector<uint8_t> whole;
  {
    Slots s;
    s.store.SetString("Temp_Hair", "102_1");
    ASSERT_TRUE(s.enter());
    ASSERT_TRUE(s.tapSlot(0));
    ASSERT_TRUE(s.click("Canvas/SafeArea/Actions/Save"));
    whole = LooksWorld::bytes(s.thumb("0"));
  }
  Slots s;
  s.store.SetInt("isSlotData0", 1);
  s.store.SetString("0_Hair", "102_1");
  s.writeThumb("0", 0xff0000ff);
  std::filesystem::copy_file(s.thumb("0"), s.thumb("0").string() + ".new");
  ASSERT_TRUE(s.enter());
  s.frames(2);
  EXPECT_FALSE(std::filesystem::exists(s.thumb("0").string() + ".new"));
  EXPECT_EQ(s.shows(0), "picture");
  EXPECT_EQ(LooksWorld::bytes(s.thumb("0")), whole) << "drawn from the look, not the picture left behind";
}

TEST(ListManager, AStoredSlotPrefixOutOfRangeCountsAsTheWorkingLook) {
  // "01" is refused although it reads as the number 1: the prefix becomes part of key and file
  // names, where "01" and "1" differ.
  for (const char* bad : {"../../../tmp/x", "6", "-1", "01", ""}) {
    SCOPED_TRACE(bad);
    Slots s;
    s.store.SetString("currentSlot", bad);
    s.store.SetString("Temp_Hair", "105_2");
    s.writeThumb("Temp");
    ASSERT_TRUE(s.enter());
    EXPECT_EQ(s.slots->latestSlotNum, "Temp");
    ASSERT_TRUE(s.tapSlot(0));
    ASSERT_TRUE(s.click("Canvas/SafeArea/Actions/Save"));
    EXPECT_EQ(s.store.GetString("0_Hair"), "105_2");
    EXPECT_EQ(s.filesUnder(s.dir.path()).size(), 2u);  // Temp's and slot 0's thumbnails, nothing else
  }
}

TEST(ListManager, TheWayBackFollowsTheScreenThatOpenedIt) {
  struct Case {
    const char* before;
    const char* expected;
  } cases[] = {{"Home", "Home"}, {"Coordi", "Coordi"}, {"Shop", "Slots"}, {"", "Slots"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    Slots s;
    s.store.SetString("BeforeScene", c.before);
    ASSERT_TRUE(s.enter());
    ASSERT_TRUE(s.click("Canvas/SafeArea/BottomBar/Back"));
    // The frames let a scene change take effect before the name is read, and in the cases that
    // stay they give an unwanted change time to show.
    s.frames(2);
    EXPECT_EQ(s.world.scenes().activeSceneName(), c.expected);
  }
}
