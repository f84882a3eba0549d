/*
 * Checks the title screen's character preview, its texts and its popups. Most tests load the Intro
 * scene with a store they control, then compare the sprites on the character's layers with the
 * lists GameManager holds. Choices are stored under keys that start with the slot number, such as
 * "0_Eye". What is read at start, like the slot and the language, must be stored before enter(); a
 * choice changed later shows once setItemState is called again.
 */
#include "game/hub/GameManager.hpp"

#include <gtest/gtest.h>

#include "HubWorld.hpp"
#include "game/wardrobe/Categories.hpp"
#include "game/wardrobe/ClothesDB.hpp"
#include "support/LogCapture.hpp"

using game::GameManager;
using test_support::HubWorld;

namespace {

// A test fills the store first if it needs to, then calls enter(), and only after that may it use
// gm.
struct Title : HubWorld {
  GameManager* gm = nullptr;
  void enter() {
    ASSERT_TRUE(load("Intro"));
    // The frame gives the scene's objects time to start before the instance is fetched and
    // isLoaded is checked.
    frames(1);
    gm = GameManager::instance();
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(gm->isLoaded);
  }
  // A missing layer gives a text of its own, so comparing with "" proves that the layer exists and
  // merely shows no sprite.
  static std::string name(const eng::Ref<eng::SpriteRenderer>& r) { return r ? r->sprite.name() : "(no layer)"; }
};

}  // namespace

TEST(TitlePreview, AFreshInstallShowsTheFirstSpriteOfEveryListAndWritesNothing) {
  Title t;
  // The capture has to begin before enter(), because the message checked below is logged while the
  // scene comes up.
  test_support::LogCapture log;
  t.enter();
  GameManager& g = *t.gm;
  EXPECT_EQ(g.HairFront->sprite, g.HairFrontImages.at(0));
  EXPECT_NE(Title::name(g.HairFront).find("101_1"), std::string::npos);
  // The back hair is found by the front's file number, not by its position in a list, so the two
  // parts belong to the same style.
  EXPECT_EQ(Title::name(g.HairBack), "coordi_list/hair/back/" + g.HairFrontFileNumbers.at(0) + "_1") << "the back named after the front";
  EXPECT_EQ(g.Eyebrow->sprite, g.EyebrowImages.at(0));
  EXPECT_EQ(g.Eye->sprite, g.EyeImages.at(0));
  EXPECT_EQ(g.Mouth->sprite, g.MouthImages.at(0));
  EXPECT_EQ(g.TopFront->sprite, g.TopFrontImages.at(0));
  EXPECT_EQ(g.Pants->sprite, g.PantsImages.at(0));
  // With nothing stored these layers stay empty, unlike hair, eyes, top and pants, which fall back
  // to position 0.
  for (auto* none : {&g.Onepiece, &g.Shoes, &g.AccFront}) EXPECT_EQ(Title::name(*none), "");
  EXPECT_EQ(g.Bg->sprite, g.BgImageDefault);
  EXPECT_EQ(g.Bg->color, *eng::Color::fromHex("F9D4CA"));
  EXPECT_FALSE(g.Bg11->activeSelf());
  EXPECT_FLOAT_EQ(g.Bg->size.y, 21.420002f);
  EXPECT_TRUE(g.IntroUI->activeInHierarchy());
  EXPECT_EQ(g.BgImages.size(), g.BgIcons.size()) << "a picture for every background position";
  EXPECT_TRUE(log.has("GameManager: ", "씬 이름이 뭐냐고 : Intro"));
  // Slot 0's choices live under keys starting with "0_", so finding that text in a key would mean
  // the preview had stored something.
  for (const auto& e : t.store.Entries()) EXPECT_EQ(e.key.find("0_"), std::string::npos) << "the preview writes no key: " << e.key;
}

// The title's character also wears the scene's accessories, on the groups the preview's keys
// never touch; an entry naming no catalogue item is left out.
TEST(TitlePreview, TheSceneAccessoriesAreWornBesideThePreview) {
  Title t;
  t.enter();
  GameManager& g = *t.gm;
  t.frames(2);
  ASSERT_TRUE(g.keyArtDressed);
  ASSERT_FALSE(g.keyArtAccessories.empty());
  const game::ClothesDB& db = *game::ClothesDB::instance();
  for (const std::string& entry : g.keyArtAccessories) {
    SCOPED_TRACE(entry);
    // An entry is a category code, a space and an item index. Both parts are cut at the first
    // space.
    const game::CategoryInfo* c = game::CategoryByCode(entry.substr(0, entry.find(' ')));
    ASSERT_TRUE(c && c->multiSelect);
    const std::string index = entry.substr(entry.find(' ') + 1);
    const auto& list = db.List(c->number);
    int on = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      // The layers run parallel to the category's catalogue list: layer i shows item i. That is
      // how an active layer is traced back to its item.
      const auto& layer = g.rig->AccLayers(c->number).at(i);
      if (!layer->gameObject()->activeSelf()) continue;
      ++on;
      EXPECT_EQ(game::ItemNumber(list[i].index), game::ItemNumber(index));
      EXPECT_NE(layer->sprite.name().find(index), std::string::npos) << layer->sprite.name();
    }
    // Exactly one layer of the category may be on, so the entry is worn and nothing else from its
    // list is.
    EXPECT_EQ(on, 1);
  }

  Title bad;
  bad.enter();
  // Three kinds of entry that can't be worn: a number the catalogue lacks, a category that takes a
  // single item, and a text without a space.
  bad.gm->keyArtAccessories = {"accA 999_1", "shoes 101_1", "nonsense"};
  // Clearing the flag makes the next frame dress the character again, this time from the changed
  // list. The flag is set once more even though entries were left out.
  bad.gm->keyArtDressed = false;
  test_support::LogCapture log;
  bad.frames(1);
  EXPECT_TRUE(bad.gm->keyArtDressed);
  EXPECT_TRUE(log.has("GameManager: ", "no accessory for the title: shoes 101_1"));
  EXPECT_EQ(Title::name(bad.gm->Shoes), "") << "a single category is not the title's to dress";
}

TEST(TitlePreview, ANameKeyDecidesAndAKeyOfAnotherKindReadsAsAbsent) {
  Title t;
  t.enter();
  GameManager& g = *t.gm;
  // These four writes cover a file name, a position, a text where a position is expected, and an
  // unknown name. They take effect at setItemState(0), which reads slot 0's keys again.
  t.store.SetString("0_HairFileName", g.HairFrontFileNumbers.at(3));
  t.store.SetInt("0_Eye", 2);
  t.store.SetString("0_Mouth", "105_2");  // slot 0's text look key shares the name
  t.store.SetString("0_ShoesFileName", "no such sprite");
  g.setItemState(0);
  EXPECT_EQ(g.HairFront->sprite, g.HairFrontImages.at(3));
  EXPECT_EQ(g.Eye->sprite, g.EyeImages.at(2));
  EXPECT_EQ(g.Mouth->sprite, g.MouthImages.at(0));
  EXPECT_EQ(g.Shoes->sprite, g.ShoesImages.at(0)) << "a name no sprite carries gives position 0";

  // A name that occurs twice in a list selects the later position.
  g.EyeFileNumbers.at(5) = g.EyeFileNumbers.at(1);
  // Position 5 was just given the name of position 1, so the search meets it twice and answers 5.
  // An unknown name gives 0 here, but kNotFound in the search for back parts, so a missing back is
  // not mistaken for the first one.
  EXPECT_EQ(g.getImageNum(3, g.EyeFileNumbers.at(1)), 5);
  EXPECT_EQ(g.getImageNum(3, "nothing"), 0);
  EXPECT_EQ(g.getBackImageNum(1, "nothing"), GameManager::kNotFound);
  EXPECT_EQ(g.getBackImageNum(5, g.TopFrontFileNumbers.at(0)), GameManager::kNotFound) << "a top without a back";
}

TEST(TitlePreview, TheSlotNumberComesFromAnIntegerCurrentSlotOnly) {
  // Both values are stored as text. Even "3" gives slot 0, because the type of the key counts and
  // not whether the text could be read as a number.
  for (auto [text, slot] : {std::pair{"Temp", 0}, std::pair{"3", 0}}) {
    Title t;
    t.store.SetString("currentSlot", text);
    t.enter();
    EXPECT_EQ(t.gm->SlotNum, slot) << text;
  }
  Title t;
  // Slot 2 is stored as an integer before enter(), so the preview reads "2_Hair" and shows front
  // hair 4.
  t.store.SetInt("currentSlot", 2);
  t.store.SetInt("2_Hair", 4);
  t.enter();
  EXPECT_EQ(t.gm->SlotNum, 2);
  EXPECT_EQ(t.gm->HairFront->sprite, t.gm->HairFrontImages.at(4));
}

TEST(TitlePreview, OnePieceAndBackgroundPositions) {
  Title t;
  t.enter();
  GameManager& g = *t.gm;
  // A one-piece takes the place of top and trousers: their layers are emptied, and the upper and
  // lower body objects are switched off.
  t.store.SetInt("0_Onepiece", 2);
  g.setItemState(0);
  EXPECT_EQ(g.Onepiece->sprite, g.OnepieceImages.at(2));
  for (auto* emptied : {&g.TopFront, &g.TopBack, &g.Pants}) EXPECT_EQ(Title::name(*emptied), "");
  EXPECT_FALSE(g.BodyUpper->activeSelf());
  EXPECT_FALSE(g.BodyLower->activeSelf());

  // Positions without a picture of their own show the default sprite: -1, 0, 22 and 9999, which
  // lies past the end of the list. Only 0 is tinted, and only 22 turns on the Bg11 overlay.
  struct Case {
    int position;
    bool picture;  // BgImages at the position, else the default sprite
    const char* tint;
    bool overlay;
  } cases[] = {{-1, false, "FFFFFF", false}, {0, false, "F9D4CA", false}, {3, true, "FFFFFF", false},
               {22, false, "FFFFFF", true},  {30, true, "FFFFFF", false},  {9999, false, "FFFFFF", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    // The size is set to a value the preview would not choose, so a width that is still 1
    // afterwards shows that setItemState left it alone. That may happen at position 22 only.
    g.Bg->size = {1, 1};
    t.store.SetInt("0_Bg", c.position);
    g.setItemState(0);
    EXPECT_EQ(g.Bg->sprite, c.picture ? g.BgImages.at(static_cast<size_t>(c.position)) : g.BgImageDefault);
    EXPECT_EQ(g.Bg->color, *eng::Color::fromHex(c.tint));
    EXPECT_EQ(g.Bg11->activeSelf(), c.overlay);
    EXPECT_EQ(g.Bg->size.x == 1.0f, c.position == 22) << "22 keeps the size it had";
  }
}

TEST(TitlePreview, TextsFollowTheStoredLanguage) {
  struct Case {
    const char* code;
    const char* closeTitle, *closeOK, *closeContent, *permissionTitle, *resetTitle;
  } cases[] = {
      {"kr", "나가기", "종료하기", "게임을 종료 하시겠습니까?", "필요 권한 안내", "현재 코디 삭제"},
      {"en", "Exit", "Yes", "Are you sure you want to quit?", "Required permission information", "Coordination Delete"},
      {"jp", "終了しますか?", "OK", "ゲームを終了しますか?", "必要な権限のご案内", "コーデを削除"},
      {"de", "Möchten Sie es beenden?", "Ja", "Möchten Sie das Spiel wirklich beenden?", "Benötigte Berechtigung", "Outfit löschen"},
      {"zh", "你确定要退出吗?", "確定", "确定要退出游戏吗?", "所需权限", "删除搭配"},
      {"xx", "Exit", "Yes", "Are you sure you want to quit?", "Required permission information", "Coordination Delete"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // No scene is loaded here. GameManager gets bare text objects and a language set by hand, so
    // setLanguage is tested by itself, with a new world for each code.
    HubWorld w;
    eng::GameObject* root = w.world.CreateObject("Preview");
    auto widget = [&](const char* name) {
      auto* text = w.world.CreateObject(name, root)->AddComponent<eng::ui::Text>();
      // The placeholder makes a text that setLanguage didn't touch fail the comparison.
      text->text = "(authored)";
      return eng::Ref<eng::ui::Text>(text);
    };
    auto* g = root->AddComponent<GameManager>();
    g->txtCloseTitle = widget("CloseTitle"), g->txtCloseOK = widget("CloseOK"), g->txtCloseContent = widget("CloseContent");
    g->txtPermissionTitle = widget("PermissionTitle"), g->txtResetTitle = widget("ResetTitle");
    g->txtResetOK = widget("ResetOK"), g->txtPermissionContent = widget("PermissionContent");
    g->playLang = c.code;
    g->setLanguage();
    EXPECT_EQ(g->txtCloseTitle->text, c.closeTitle);
    EXPECT_EQ(g->txtCloseOK->text, c.closeOK);
    EXPECT_EQ(g->txtCloseContent->text, c.closeContent);
    EXPECT_EQ(g->txtPermissionTitle->text, c.permissionTitle);
    EXPECT_EQ(g->txtResetTitle->text, c.resetTitle);
    // The unknown code "xx" gets the English texts, yet "xx" is what stays under the Language key.
    EXPECT_EQ(w.key("Language"), c.code) << "the stored code is never replaced";
  }
}

TEST(TitlePreview, WithJapaneseStoredTheSettingsHaveAShortTitleAndTheNoticeBelowIt) {
  Title t;
  t.store.SetString("Language", "jp");
  t.enter();
  // The loaded scene's popup title is shorter than the one setLanguage gives in the test above,
  // 終了しますか?.
  EXPECT_EQ(t.text("Canvas/PopupExit/Panel/Title/Text"), "終了");
  EXPECT_EQ(t.text("Canvas/PopupPermission1/Panel/Title/Text"), "必要な権限のご案内");
  // rfind with position 0 looks only at the start, so a result of 0 means the notice begins with
  // these words.
  EXPECT_EQ(t.text("Canvas/PopupPermission1/Panel/Content").rfind("スクリーンショットを保存するには", 0), 0u);
  EXPECT_NE(t.text("Canvas/PopupPermission1/Panel/Content").find("今後表示しない"), std::string::npos);
  EXPECT_EQ(t.text("Canvas/PopupPermission1/Panel/OK/Label"), "OK");
  EXPECT_EQ(t.key("Language"), "jp");
}

TEST(TitlePreview, PopupLayersSettingsAndTheWayHome) {
  Title t;
  t.enter();
  GameManager& g = *t.gm;
  eng::GameObject* sheet = t.world.Find("Canvas/PopupPermission1");
  // Discards the sounds recorded so far, so the check after ClosePopup2 sees just the opening and
  // the closing one.
  t.effects();
  g.OpenPopup2(sheet);
  EXPECT_TRUE(g.isOpenPopup2 && sheet->activeSelf() && g.CurrentPopup2 == sheet);
  g.ClosePopup2();
  EXPECT_FALSE(g.isOpenPopup2 || sheet->activeSelf() || g.CurrentPopup2);
  EXPECT_EQ(t.effects(), (std::vector<std::string>{"fx one-shot PopupOpenAC", "fx one-shot clickAC"}));

  // CloseAll hides the object held in PopupAll. The sheet is switched on by hand here, without
  // passing through OpenPopup2.
  g.PopupAll = sheet;
  sheet->SetActive(true);
  g.CloseAll();
  EXPECT_FALSE(sheet->activeSelf());

  ASSERT_TRUE(t.click("Canvas/SafeArea/SettingsButton"));
  ASSERT_TRUE(t.click("Canvas/PopupPermission1/Panel/OK"));
  // OK on the permission sheet opens the device's settings once and closes the sheet as well.
  EXPECT_EQ(t.host->profileAndroid->settingsOpened(), 1);
  EXPECT_FALSE(sheet->activeSelf());
  EXPECT_EQ(g.GetSDKLevel(), 0) << "not on Android";

  ASSERT_TRUE(t.click("Canvas/SafeArea/CharacterTap"));
  EXPECT_EQ(t.scene(), "Home") << "the preview's start goes home directly";
}
