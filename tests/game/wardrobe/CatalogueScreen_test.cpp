// The catalogue screen that ClothesDB carries (the prefab "Catalogue") and the acquisition of
// locked items from it.
#include "game/wardrobe/CatalogueScreen.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/backends/desktop/SqliteStore.hpp"
#include "engine/content/SceneFile.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/foundation/Util.hpp"
#include "game/services/AdManager.hpp"
#include "game/services/SoundManager.hpp"
#include "game/wardrobe/ClothesDB.hpp"
#include "game/wardrobe/Item2.hpp"
#include "support/GameWorld.hpp"
#include "support/Probe.hpp"

using game::ClothesDB;
using game::Item2;

namespace {

using Json = nlohmann::json;

// The authored catalogue file of a category, from content/catalogue.
Json realCategory(const std::string& code) {
  // If the file is missing or malformed, parse() throws, so the test stops here instead of going
  // on with an empty catalogue.
  std::ifstream in(std::string(VESTORA_CONTENT_DIR) + "/catalogue/" + code + ".json");
  return Json::parse(in);
}

// The shipped catalogue, with some categories rewritten by `edit`, in a folder of its own.
struct CatalogueFolder {
  std::string dir = testing_support::makeTempDir("vestora-catalogue-screen");
  // `edit` is called for every category and has to check the code itself. The default is an empty
  // function, which would throw if called, hence the test before the call.
  explicit CatalogueFolder(const std::function<void(const std::string& code, Json& doc)>& edit = {}) {
    for (const auto& c : game::kCategories) {
      Json doc = realCategory(std::string(c.code));
      if (edit) edit(std::string(c.code), doc);
      // Unedited categories are written too, because this folder stands in for the whole shipped
      // one. The destructor deletes it, so keep the object alive as long as the Host that reads
      // it.
      testing_support::writeFile(dir + "/" + std::string(c.code) + ".json", doc.dump());
    }
  }
  ~CatalogueFolder() { testing_support::removeTree(dir); }
};

// The services and a canvas holding the catalogue prefab, as the home scene includes it.
struct Host : test_support::GameWorld {
  ClothesDB* db = nullptr;
  game::Util* wallet = nullptr;
  game::AdManager* ads = nullptr;
  std::string catalogue;  // a catalogue folder of our own, or the shipped one

  // A store passed in replaces only the world's pointer: `h.store` is still the fixture's own
  // store, so such tests read through their own variable. The Host does not own the store, which
  // has to outlive it.
  explicit Host(std::string folder = {}, eng::Store* storeToUse = nullptr) : catalogue(std::move(folder)) {
    if (storeToUse) world.store = storeToUse;
    host->services.rewardedUnitTest = "offline-rewarded-test";
  }
  void start() {
    eng::GameObject* services = world.CreateObject("Services");
    // Kept inactive while the services are added, so that the catalogue folder is already set when
    // ClothesDB becomes active.
    services->SetActive(false);
    wallet = services->AddComponent<game::Util>();
    db = services->AddComponent<ClothesDB>();
    if (!catalogue.empty()) db->catalogueFolder = catalogue;
    services->AddComponent<game::SoundManager>();
    ads = services->AddComponent<game::AdManager>();
    services->SetActive(true);
    eng::GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<eng::ui::Canvas>();
    eng::GameObject* prefab = eng::LoadPrefab(world, "Catalogue");
    ASSERT_NE(prefab, nullptr);
    // The copy under the canvas is what the tests look at; find() puts "Canvas/Catalogue/" before
    // the paths it is given.
    world.Instantiate(prefab, canvas);
    frames(2);
  }
  eng::GameObject* find(const std::string& path) { return world.Find("Canvas/Catalogue/" + path); }
  // Categories count from 1 and positions from 0, so button(1, 2) is the third hair item. The
  // database's arrays differ: itemListHeight and TabList are indexed by the category number, while
  // categoryItemCnt, categoryNewCnt and unlockCnt start at 0 for category 1.
  eng::GameObject* button(int category, int position) {
    return find("PopupAll/Panel/ScrollView/ScrollContent/Page" + std::to_string(category) + "/itemButton" +
                std::to_string(position));
  }
  // A missing object or one without a button gives false, so callers can assert on the result
  // instead of crashing on a null pointer.
  bool click(eng::GameObject* go) {
    auto* b = go ? go->GetComponent<eng::ui::Button>() : nullptr;
    if (!b) return false;
    b->Click();
    return true;
  }
  bool tapItem(int category, int position) {
    // The page is opened first, as a player would have it open when tapping the item.
    db->OpenCatalogue(category);
    return click(button(category, position));
  }
  bool shown(const std::string& path) {
    eng::GameObject* go = find(path);
    // An object inside a closed popup counts as not shown even when its own flag is on, because
    // its parents are checked too.
    return go && go->activeInHierarchy();
  }
  std::string text(const std::string& path) {
    eng::GameObject* go = find(path);
    auto* t = go ? go->GetComponent<eng::ui::Text>() : nullptr;
    // The placeholder keeps a wrong path or a missing label apart from a label that is merely
    // empty.
    return t ? t->text : "(no text)";
  }
};

// `n` items of the shipped hair list (the first `owned` of them owned), in display order.
std::function<void(const std::string&, Json&)> hairItems(size_t n, size_t owned = 1) {
  // Both numbers are captured by value because the returned function runs after this call has
  // ended.
  return [n, owned](const std::string& code, Json& doc) {
    if (code != "hair") return;
    Json items = Json::array();
    for (size_t i = 0; i < n; ++i) {
      // The shipped items are reused in turn when n exceeds their number, so 140 items can be made
      // from a shorter list.
      Json item = doc["items"][i % doc["items"].size()];
      // A number of its own keeps a repeated item distinct: i = 0 gives 101 and i = 139 gives 240.
      std::string number = std::to_string(101 + i);
      item["Image"] = "Codi_Hair_Front_Image_" + number + "_1";
      item["isLock"] = i >= owned;
      item["color"] = Json::array();
      items.push_back(item);
    }
    doc["items"] = items;
  };
}

}  // namespace

TEST(CatalogueScreen, PageHeightsCountFiveToARowAndNeverLessThanOne) {
  struct Case {
    // The height is 12 plus 181 for each started row of five, with at least one row: 5 items need
    // one row (193), 6 need two (374) and 11 need three (555). An empty page keeps the height of
    // one row but has no children.
    size_t items;
    int height;
  } cases[] = {{0, 12 + 181}, {1, 12 + 181}, {5, 12 + 181}, {6, 12 + 362}, {11, 12 + 543}};
  for (auto& k : cases) {
    CatalogueFolder folder(hairItems(k.items, std::min<size_t>(k.items, 1)));
    Host h(folder.dir);
    h.start();
    EXPECT_EQ(h.db->itemListHeight[1], k.height) << k.items << " items";
    EXPECT_EQ(h.db->categoryItemCnt[0], static_cast<int>(k.items));
    h.db->OpenCatalogue(1);
    EXPECT_EQ(h.db->ScrollContent->rect.sizeDelta.y, k.height) << k.items << " items";
    EXPECT_EQ(h.find("PopupAll/Panel/ScrollView/ScrollContent/Page1")->childCount(), k.items);
  }
}

TEST(CatalogueScreen, TheCounterPadsSingleDigits) {
  EXPECT_EQ(ClothesDB::DoubleDigit(7), "07");
  EXPECT_EQ(ClothesDB::DoubleDigit(9), "09");
  EXPECT_EQ(ClothesDB::DoubleDigit(0), "00");
  EXPECT_EQ(ClothesDB::DoubleDigit(12), "12");
  EXPECT_EQ(ClothesDB::DoubleDigit(140), "140");
  // Owned and total are padded separately: 3 of 24 reads "03/24", while 140 keeps its three
  // digits.
  for (auto [n, owned, shown] : {std::tuple{24, 3, "03/24"}, std::tuple{140, 12, "12/140"}}) {
    CatalogueFolder folder(hairItems(static_cast<size_t>(n), static_cast<size_t>(owned)));
    Host h(folder.dir);
    h.start();
    h.db->OpenCatalogue(1);
    EXPECT_EQ(h.text("PopupAll/Panel/Counter/TotalCnt"), shown);
  }
}

TEST(CatalogueScreen, ButtonsShowTagPriceLockNewAndColourMarks) {
  CatalogueFolder folder([](const std::string& code, Json& doc) {
    if (code != "hair") return;
    auto& items = doc["items"];
    // Together with the untouched first item this gives the three cases of the colour mark: the
    // shipped variants, exactly one, and none.
    items[1]["color"] = Json::array({items[1]["color"][0]});  // exactly one variant
    items[2]["color"] = Json::array();                        // none
  });
  Host h(folder.dir);
  h.start();
  h.db->OpenCatalogue(1);
  eng::GameObject* one = h.button(1, 1);
  ASSERT_NE(one, nullptr);
  EXPECT_TRUE(one->FindChild("ColorMark")->activeSelf()) << "one variant counts in the catalogue";
  EXPECT_FALSE(h.button(1, 2)->FindChild("ColorMark")->activeSelf());
  EXPECT_TRUE(h.button(1, 0)->FindChild("ColorMark")->activeSelf());

  // Hair 102 is locked, paid in jewels (way 4, "15"); hair 103 is a video (way 1: no price); 101 is owned.
  auto* jewels = one->GetComponent<Item2>();
  EXPECT_TRUE(jewels->isLock);
  EXPECT_TRUE(one->FindChild("Lock")->activeSelf());
  EXPECT_TRUE(jewels->Tag->activeSelf());
  EXPECT_EQ(jewels->TagIcon->sprite.name(), "ui/tags/tag_jewel");
  EXPECT_EQ(jewels->itemValue->text, "15");
  auto* video = h.button(1, 2)->GetComponent<Item2>();
  EXPECT_EQ(video->TagIcon->sprite.name(), "ui/tags/tag_video");
  EXPECT_FALSE(video->itemValue->gameObject()->activeSelf());
  EXPECT_EQ(video->TagIcon->gameObject()->rect.anchoredPosition.x, 0.0f) << "a lone video icon sits in the middle";
  EXPECT_NE(jewels->TagIcon->gameObject()->rect.anchoredPosition.x, 0.0f) << "a priced tag keeps its icon beside the price";
  for (const auto& title : h.db->txtTitles) EXPECT_FALSE(title->text.empty()) << title->gameObject()->path();
  EXPECT_EQ(h.db->txtShop->text, "Shop");
  auto* owned = h.button(1, 0)->GetComponent<Item2>();
  EXPECT_FALSE(owned->Tag->activeSelf());
  EXPECT_FALSE(h.button(1, 0)->FindChild("Lock")->activeSelf());
  EXPECT_TRUE(h.button(1, 22)->FindChild("NewIcon")->activeSelf());
  // The expected count is taken from the loaded items, so it follows the shipped catalogue when
  // items are marked new or lose the mark.
  int newHair = 0;
  for (const auto& item : h.db->Hair) newHair += item.isNew;
  EXPECT_EQ(h.db->categoryNewCnt[0], newHair);
  EXPECT_TRUE(h.db->CategoryNewBtns[0]->activeSelf());

  // Selecting a page shows it with its tab, clears the category's new key and scrolls to the top.
  h.store.SetInt("isNewCategoryItem5", 1);
  h.db->SelectCategory(5);
  EXPECT_TRUE(h.db->TabList[5]->activeSelf());
  EXPECT_FALSE(h.db->TabList[1]->activeSelf());
  EXPECT_TRUE(h.db->TabOnButtons[5]->activeSelf());
  EXPECT_EQ(h.store.GetInt("isNewCategoryItem5", -1), 0);
  // A scrollbar value of 1 is the top of the list.
  EXPECT_EQ(h.db->listScrollbar->value, 1.0f);
}

TEST(CatalogueScreen, AScreenThatHostsItLaterSpeaksTheLanguageStoredSince) {
  Host h;
  h.start();
  EXPECT_EQ(h.text("PopupAll/Panel/Title/Text"), "Wardrobe");
  // The catalogue lives on while the player picks German; the next screen to host it shows German.
  h.store.SetString("Language", "de");
  // Only the screen goes with the canvas. ClothesDB sits on the separate Services object and lives
  // on, so the second copy is filled by a database that was already running in English.
  eng::Destroy(h.world.Find("Canvas"));
  h.frames(1);
  eng::GameObject* canvas = h.world.CreateObject("Canvas");
  canvas->AddComponent<eng::ui::Canvas>();
  h.world.Instantiate(eng::LoadPrefab(h.world, "Catalogue"), canvas);
  h.frames(2);
  EXPECT_EQ(h.text("PopupAll/Panel/Title/Text"), "Kleiderschrank");
  EXPECT_EQ(h.text("PopupMoney/Panel/Content"), "Möchten Sie diesen Artikel erhalten?");
  h.db->OpenCatalogue(1);
  h.frames(1);
  EXPECT_EQ(h.text("PopupAll/Panel/Filter/Owned/Label"), "Im Besitz");
}

TEST(CatalogueAcquisition, MoneyItemsPayInCoinsOrJewels) {
  CatalogueFolder folder([](const std::string& code, Json& doc) {
    if (code != "hair") return;
    doc["items"][1]["Type"] = 3;
    // A price with a slash is coins, then jewels, and offers both buttons; a lone number is coins
    // only.
    doc["items"][1]["Price"] = "300/5";
    doc["items"][2]["Type"] = 3;
    doc["items"][2]["Price"] = "300";
  });
  // The two short cases hold plenty of the other currency, 9 jewels or 900 coins, to show that a
  // button draws on its own currency alone and that a refusal changes neither balance.
  struct Case {
    const char* what;
    int position;
    const char* pay;  // the pay button
    int coins, jewels;
    bool granted;
    int coinsAfter, jewelsAfter;
  } cases[] = {
      {"coins for 300/5", 1, "BtnCoin", 300, 0, true, 0, 0},
      {"jewels for 300/5", 1, "BtnJewel", 0, 5, true, 0, 0},
      {"one coin short", 1, "BtnCoin", 299, 9, false, 299, 9},
      {"one jewel short", 1, "BtnJewel", 900, 4, false, 900, 4},
      {"a single price in coins", 2, "BtnCoin", 1000, 0, true, 700, 0},
  };
  for (auto& k : cases) {
    // A new Host for each case brings back the locks and the balances; only the folder is shared.
    Host h(folder.dir);
    h.store.SetInt(game::Util::kCoinKey, k.coins);
    h.store.SetInt(game::Util::kJewelKey, k.jewels);
    h.start();
    const std::string index = h.db->Hair[static_cast<size_t>(k.position)].index;
    ASSERT_TRUE(h.tapItem(1, k.position)) << k.what;
    EXPECT_TRUE(h.shown("PopupMoney")) << k.what;
    // The request is the category number, an underscore and the item's index, for example
    // "1_103_1" for hair 103.
    EXPECT_EQ(h.store.GetString(ClothesDB::kRequestKey, ""), "1_" + index) << k.what;
    EXPECT_EQ(h.text("PopupMoney/Panel/BtnCoin/Price"), "300") << k.what;
    if (k.position == 1) EXPECT_EQ(h.text("PopupMoney/Panel/BtnJewel/Price"), "5");
    EXPECT_EQ(h.shown("PopupMoney/Panel/BtnJewel"), k.position == 1) << "a single price has one button: " << k.what;
    EXPECT_EQ(h.text("PopupMoney/Panel/Content"), "Would you like to acquire a costume?");

    ASSERT_TRUE(h.click(h.find("PopupMoney/Panel/" + std::string(k.pay)))) << k.what;
    EXPECT_FALSE(h.shown("PopupMoney")) << k.what;
    EXPECT_EQ(h.store.GetInt(game::Util::kCoinKey, -1), k.coinsAfter) << k.what;
    EXPECT_EQ(h.store.GetInt(game::Util::kJewelKey, -1), k.jewelsAfter) << k.what;
    // In this key 0 means unlocked. A refused item has no key, so the default of 1 stands for
    // still locked.
    EXPECT_EQ(h.store.GetInt("unlockedItemInfo_1-" + index, 1), k.granted ? 0 : 1) << k.what;
    EXPECT_EQ(h.db->Hair[static_cast<size_t>(k.position)].isLock, !k.granted) << k.what;
    EXPECT_EQ(h.button(1, k.position)->FindChild("Lock")->activeSelf(), !k.granted) << k.what;
    EXPECT_EQ(h.shown("PopupReward"), k.granted) << k.what;
    EXPECT_EQ(h.shown("PopupAlert"), !k.granted) << k.what;
    const std::string total = "/" + std::to_string(h.db->Hair.size());
    // The shipped hair list starts with 12 owned items, so a grant shows 13 at once, without
    // reopening the page.
    EXPECT_EQ(h.text("PopupAll/Panel/Counter/TotalCnt"), (k.granted ? "13" : "12") + total) << k.what;
    if (!k.granted) EXPECT_EQ(h.text("PopupAlert/Panel/Content"), "There is a shortage of wealth.");
    h.db->ClosePopup2();
    EXPECT_FALSE(h.db->isOpenPopup2);
  }
}

TEST(CatalogueAcquisition, JewelItemsSetItemsAndOwnedItems) {
  Host h;
  h.store.SetInt(game::Util::kJewelKey, 15);
  h.start();
  // Hair 102: jewels only, 15.
  ASSERT_TRUE(h.tapItem(1, 1));
  EXPECT_TRUE(h.shown("PopupGem"));
  EXPECT_EQ(h.text("PopupGem/Panel/BtnJewel/Price"), "15");
  ASSERT_TRUE(h.click(h.find("PopupGem/Panel/BtnJewel")));
  EXPECT_EQ(h.store.GetInt(game::Util::kJewelKey, -1), 0) << "exactly the price leaves 0";
  EXPECT_FALSE(h.db->Hair[1].isLock);
  h.db->ClosePopup2();

  // A set item (top 109, locked) copies the selection but offers nothing.
  const std::string before = h.store.GetString(ClothesDB::kRequestKey, "(absent)");
  // The step rests on shipped data, so this stops the test if top 109 is no longer a set item.
  ASSERT_TRUE(h.db->Top[8].isSet);
  ASSERT_TRUE(h.tapItem(5, 8));
  EXPECT_EQ(h.db->index, "109_1");
  EXPECT_FALSE(h.db->isOpenPopup2);
  for (const char* p : {"PopupAD", "PopupGame", "PopupMoney", "PopupGem"}) EXPECT_FALSE(h.shown(p)) << p;
  EXPECT_EQ(h.store.GetString(ClothesDB::kRequestKey, "(absent)"), before);

  // An owned item does nothing.
  h.db->index.clear();
  ASSERT_TRUE(h.tapItem(1, 0));
  EXPECT_EQ(h.db->index, "");
  EXPECT_FALSE(h.db->isOpenPopup2);
}

TEST(CatalogueAcquisition, AVideoGrantsTheItemOnlyWhenItHasPaid) {
  Host h;
  h.start();
  // A video is requested ahead of time, because watching with none loaded would bring up the
  // not-ready popup instead.
  h.ads->RequestRewarded();
  h.seconds(1.5);  // the offline video has loaded
  // Hair 103 is offered for a video.
  ASSERT_TRUE(h.tapItem(1, 2));
  ASSERT_TRUE(h.shown("PopupAD"));
  EXPECT_EQ(h.store.GetString(ClothesDB::kRequestKey, ""), "1_103_1");
  ASSERT_TRUE(h.click(h.find("PopupAD/Panel/BtnWatch")));
  EXPECT_FALSE(h.shown("PopupAD"));
  h.seconds(1.5);
  ASSERT_TRUE(h.host->ads->pressClose()) << "closing early";
  h.seconds(1);
  EXPECT_TRUE(h.db->Hair[2].isLock) << "an early close grants nothing";
  // Checks that the key is absent, not just that it reads as locked: an early close writes
  // nothing.
  EXPECT_FALSE(h.store.HasKey("unlockedItemInfo_1-103_1"));

  h.seconds(1);
  // The offer closed when the first video started, so the item has to be tapped again; the second
  // waited for the next video to load.
  ASSERT_TRUE(h.tapItem(1, 2));
  ASSERT_TRUE(h.click(h.find("PopupAD/Panel/BtnWatch")));
  h.seconds(6);
  EXPECT_FALSE(h.db->Hair[2].isLock);
  EXPECT_EQ(h.store.GetInt("unlockedItemInfo_1-103_1", 1), 0);
  EXPECT_TRUE(h.shown("PopupReward"));
}

TEST(CatalogueAcquisition, AMiniGameItemLeadsToTheStoryFeed) {
  Host h;
  h.start();
  // Hair 104 is offered for a mini-game stage.
  ASSERT_EQ(h.db->Hair[3].Type, 2);
  ASSERT_TRUE(h.tapItem(1, 3));
  ASSERT_TRUE(h.shown("PopupGame"));
  ASSERT_TRUE(h.click(h.find("PopupGame/Panel/BtnPlay")));
  // The scene change is seen only after a frame has run.
  h.frames(1);
  EXPECT_EQ(h.world.scenes().activeSceneName(), "Story");
  EXPECT_TRUE(h.db->Hair[3].isLock) << "the stage grants it later";
}

TEST(CatalogueAcquisition, AGrantSurvivesARestart) {
  std::string dir = testing_support::makeTempDir("vestora-catalogue-restart");
  const std::string file = dir + "/store.db";
  {
    // The store is declared before the Host and so is destroyed after it, and both are gone before
    // the next block opens the same file, as in a real restart.
    eng::SqliteStore store(file);
    Host h({}, &store);
    store.SetInt(game::Util::kJewelKey, 15);
    // The jewels are saved before the services start. The test makes no Save() of its own after
    // the purchase.
    store.Save();
    h.start();
    ASSERT_TRUE(h.tapItem(1, 1));
    ASSERT_TRUE(h.click(h.find("PopupGem/Panel/BtnJewel")));
    ASSERT_FALSE(h.db->Hair[1].isLock);
  }
  {
    eng::SqliteStore store(file);
    Host h({}, &store);
    h.start();
    EXPECT_FALSE(h.db->Hair[1].isLock) << "owned after the restart";
    h.db->OpenCatalogue(1);
    EXPECT_FALSE(h.button(1, 1)->FindChild("Lock")->activeSelf());
    EXPECT_EQ(h.text("PopupAll/Panel/Counter/TotalCnt"), "13/" + std::to_string(h.db->Hair.size()));
  }
  testing_support::removeTree(dir);
}

TEST(CatalogueAcquisition, AnEmptyOrBrokenRequestGrantsNothing) {
  // In order: no request at all, a word in place of the category number, the number 17, a category
  // with nothing after the underscore, and one without an underscore.
  for (const char* request : {"", "hair_101_1", "17_101_1", "1_", "1"}) {
    Host h;
    h.store.SetString(ClothesDB::kRequestKey, request);
    h.start();
    h.db->GetItems();
    EXPECT_FALSE(h.shown("PopupReward")) << request;
    // The count of owned hair stays at the shipped 12, so nothing was unlocked in passing.
    EXPECT_EQ(h.db->unlockCnt[0], 12) << request;
    // The request "1_" has an empty index; joined to the key without a check it would write this
    // stub.
    EXPECT_FALSE(h.store.HasKey("unlockedItemInfo_1-")) << request;
  }
}
