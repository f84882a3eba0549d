// The story feed: posts out up to NextMiniGame, newest first; likes stored and counted on both
// pages; followers listed by their first post, with marks that stay away once seen; the stored
// tab; the game button; and a mini-game item of the catalogue won through its post.
#include <gtest/gtest.h>

#include "engine/content/SceneFile.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/foundation/Language.hpp"
#include "game/dressing/CharacterRig.hpp"
#include "game/hub/StoryManager.hpp"
#include "game/minigames/StageContent.hpp"
#include "game/minigames/StageWorld.hpp"
#include "game/wardrobe/ClothesDB.hpp"

using test_support::StageWorld;

namespace {

constexpr const char* kFeed = "Canvas/SafeArea/Pages/AllFeedsView/ScrollView/Content/";
constexpr const char* kFollowerFeed = "Canvas/SafeArea/Pages/individualFeed/ScrollView/Content/";

game::StoryManager* enterFeed(StageWorld& w) {
  if (!w.load("Story")) return nullptr;
  for (int i = 0; i < 5; ++i) {
    auto* story = game::StoryManager::instance();
    if (story && story->isBuilt()) return story;
    w.frames(1);
  }
  return nullptr;
}

// The names of the post copies of a page, top to bottom.
std::vector<std::string> shown(StageWorld& w, const std::string& page) {
  std::vector<std::string> out;
  eng::GameObject* content = w.world.Find(page.substr(0, page.size() - 1));
  for (const auto& child : content->children())
    if (!child->isPendingDestroy()) out.push_back(child->name);
  return out;
}

}  // namespace

// One post per stage, by the follower and place the stage names, with a text in every language.
TEST(StoryFeed, TheShippedFeedHasAPostForEveryStageInEveryLanguage) {
  const auto feed = eng::ReadJsonFile(std::string(VESTORA_CONTENT_DIR) + "/story/feed.json", "feed");
  const game::StageBook book = game::LoadStageBook(std::string(VESTORA_CONTENT_DIR) + "/stages/stages.json");
  ASSERT_EQ(feed["followers"].size(), 5u);
  ASSERT_EQ(feed["posts"].size(), book.stages.size());
  for (size_t p = 0; p < book.stages.size(); ++p) {
    const auto& post = feed["posts"][p];
    SCOPED_TRACE("post " + std::to_string(p));
    EXPECT_EQ(post["index"].get<int>(), static_cast<int>(p));
    EXPECT_EQ(post["category"].get<int>(), book.stages[p].category);
    EXPECT_EQ(post["num"].get<int>(), book.stages[p].num);
    for (std::string_view code : game::kLanguageCodes) {
      ASSERT_TRUE(post["text"].contains(std::string(code))) << code;
      EXPECT_FALSE(post["text"][std::string(code)].get<std::string>().empty()) << code;
    }
  }
}

TEST(StoryFeed, PostsAreOutUpToTheStagesClearedInOrderNewestFirst) {
  struct Case {
    int next;
    const char* language;
    std::vector<std::string> posts;
    const char* counter;
  } cases[] = {{0, "", {"Feed0"}, "TOTAL : 1/15"}, {3, "kr", {"Feed3", "Feed2", "Feed1", "Feed0"}, "전체 : 4/15"}};
  for (const Case& c : cases) {
    StageWorld w;
    w.store.SetInt("NextMiniGame", c.next);
    if (*c.language) w.store.SetString("Language", c.language);
    ASSERT_TRUE(enterFeed(w));
    EXPECT_EQ(shown(w, kFeed), c.posts) << c.next;
    EXPECT_EQ(w.text("Canvas/SafeArea/Pages/AllFeedsView/Counter"), c.counter);
    // Post 0 is Mimi's first: she is listed from now on.
    EXPECT_EQ(w.store.GetInt("showFollower1", 0), 1);
    EXPECT_EQ(w.store.GetInt("showFollower2", 0), c.next >= 1 ? 1 : 0);
    EXPECT_EQ(w.active("Canvas/SafeArea/Pages/FollowsView/Follower2"), false);  // not on show: another tab
  }
}

// Each post shows its stage as the stage game draws it: the dressed character in the setting.
TEST(StoryFeed, APostsPictureIsItsStageDrawn) {
  StageWorld w;
  w.store.SetInt("NextMiniGame", 1);
  ASSERT_TRUE(enterFeed(w));
  w.frames(4);
  for (const char* post : {"Feed0", "Feed1"}) {
    eng::GameObject* scene = w.world.Find(std::string(kFeed) + post + "/Bg/Picture/Scene");
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->GetComponent<eng::ui::Image>()->sprite.name(), std::string("story/post") + (post[4]));
    EXPECT_FALSE(w.active(std::string(kFeed) + post + "/Bg/Picture/Props"));
  }
}

TEST(StoryFeed, ALikeIsStoredAndCountedOnBothPages) {
  StageWorld w;
  ASSERT_TRUE(enterFeed(w));
  const std::string count = std::string(kFeed) + "Feed0/Bg/Top/LikeButton/TextLikeCnt";
  EXPECT_EQ(w.text(count), "12");
  ASSERT_TRUE(w.click(std::string(kFeed) + "Feed0/Bg/Top/LikeButton"));
  EXPECT_EQ(w.text(count), "13");
  EXPECT_EQ(w.store.GetInt("LikeButtonClicked_0", 0), 1);

  // The same post on its follower's page counts the like too, and takes it back.
  ASSERT_TRUE(w.click("Canvas/SafeArea/BottomMenu/Menu2"));
  ASSERT_TRUE(w.click("Canvas/SafeArea/Pages/FollowsView/Follower1"));
  const std::string count2 = std::string(kFollowerFeed) + "Feed0/Bg/Top/LikeButton/TextLikeCnt";
  EXPECT_EQ(w.text(count2), "13");
  ASSERT_TRUE(w.click(std::string(kFollowerFeed) + "Feed0/Bg/Top/LikeButton"));
  EXPECT_EQ(w.text(count2), "12");
  EXPECT_EQ(w.store.GetInt("LikeButtonClicked_0", 1), 0);
}

TEST(StoryFeed, AFollowersPageShowsTheirPostsOutSoFarAndIsWhereTheFeedReopens) {
  StageWorld w;
  w.store.SetInt("NextMiniGame", 6);
  ASSERT_TRUE(enterFeed(w));
  ASSERT_TRUE(w.click("Canvas/SafeArea/BottomMenu/Menu2"));
  EXPECT_TRUE(w.active("Canvas/SafeArea/Pages/FollowsView/Follower1/NewIcon"));
  ASSERT_TRUE(w.click("Canvas/SafeArea/Pages/FollowsView/Follower1"));
  EXPECT_EQ(shown(w, kFollowerFeed), (std::vector<std::string>{"Feed1", "Feed0"}));  // posts 5 and 0
  EXPECT_EQ(w.text("Canvas/SafeArea/Pages/individualFeed/Header/Counter"), "TOTAL : 2/3");
  EXPECT_FALSE(w.active("Canvas/SafeArea/BottomMenu"));
  EXPECT_EQ(w.store.GetInt("clickNewFollower1", 1), 0);

  // Its game button starts post 5's stage; back from the stage, the same page is open.
  ASSERT_TRUE(w.click(std::string(kFollowerFeed) + "Feed1/Bg/Bottom/GameButton"));
  EXPECT_EQ(w.store.GetInt("Stage", 0), 6);
  EXPECT_EQ(w.store.GetInt("miniGame_Category", 0), 1);
  EXPECT_EQ(w.store.GetInt("miniGame_Num", -1), 1);
  EXPECT_EQ(w.store.GetInt("LatestStoryTabMenu", -1), 3);
  EXPECT_EQ(w.scene(), "MiniGame1");
  ASSERT_TRUE(enterFeed(w));
  EXPECT_TRUE(w.active("Canvas/SafeArea/Pages/individualFeed"));
  // The mark once seen stays away.
  ASSERT_TRUE(w.click("Canvas/SafeArea/Pages/individualFeed/Header/BackButton"));
  EXPECT_TRUE(w.active("Canvas/SafeArea/Pages/FollowsView/Follower1"));
  EXPECT_FALSE(w.active("Canvas/SafeArea/Pages/FollowsView/Follower1/NewIcon"));
  EXPECT_TRUE(w.active("Canvas/SafeArea/Pages/FollowsView/Follower2/NewIcon"));
}

TEST(StoryFeed, ATabsNewMarkGoesTheFirstTimeItOpensAndStaysAway) {
  StageWorld w;
  ASSERT_TRUE(enterFeed(w));
  EXPECT_FALSE(w.active("Canvas/SafeArea/BottomMenu/Menu1/NewIcon"));  // the feed opened on it
  EXPECT_TRUE(w.active("Canvas/SafeArea/BottomMenu/Menu3/NewIcon"));
  ASSERT_TRUE(w.click("Canvas/SafeArea/BottomMenu/Menu3"));
  EXPECT_FALSE(w.active("Canvas/SafeArea/BottomMenu/Menu3/NewIcon"));
  EXPECT_EQ(w.store.GetInt("clickNewMenu3", 1), 0);
  ASSERT_TRUE(w.load("Home"));
  ASSERT_TRUE(enterFeed(w));
  EXPECT_TRUE(w.active("Canvas/SafeArea/Pages/AllFeedsView"));  // a tab is stored by the game button and the links only
  EXPECT_FALSE(w.active("Canvas/SafeArea/BottomMenu/Menu3/NewIcon"));
  EXPECT_TRUE(w.active("Canvas/SafeArea/BottomMenu/Menu2/NewIcon"));
}

TEST(StoryFeed, ASiblingAppOpensInTheBrowserOnlyWithANetwork) {
  StageWorld w;
  w.host->services.siblingAppUrls = {"https://example.invalid/1", "https://example.invalid/2", "https://example.invalid/3",
                                     "https://example.invalid/4"};
  ASSERT_TRUE(enterFeed(w));
  ASSERT_TRUE(w.click("Canvas/SafeArea/BottomMenu/Menu3"));
  w.host->fakeDevice->reachable = false;
  ASSERT_TRUE(w.click("Canvas/SafeArea/Pages/MoreAppsView/App2"));
  EXPECT_TRUE(w.host->recordingBrowser->opened().empty());
  w.host->fakeDevice->reachable = true;
  ASSERT_TRUE(w.click("Canvas/SafeArea/Pages/MoreAppsView/App2"));
  ASSERT_EQ(w.host->recordingBrowser->opened().size(), 1u);
  EXPECT_EQ(w.host->recordingBrowser->opened()[0], w.host->services.siblingAppUrls[1]);
  EXPECT_EQ(w.store.GetInt("LatestStoryTabMenu", -1), 2);
}

// From a locked mini-game item in the catalogue to its post, its stage cleared, the item owned
// and shown without its lock on the post.
TEST(StoryFeed, AMiniGameItemOfTheCatalogueIsWonThroughItsPost) {
  StageWorld w;
  w.store.SetInt("NextMiniGame", 1);
  ASSERT_TRUE(w.load("Home"));
  w.frames(2);
  game::ClothesDB* db = game::ClothesDB::instance();
  ASSERT_TRUE(db && db->isLoaded);
  // Hair 108 is priced "stage 2": the catalogue's game popup sends the player to the feed.
  db->OpenCatalogue(1);
  ASSERT_TRUE(w.click("Canvas/Catalogue/PopupAll/Panel/ScrollView/ScrollContent/Page1/itemButton7"));
  ASSERT_TRUE(w.active("Canvas/Catalogue/PopupGame"));
  ASSERT_TRUE(w.click("Canvas/Catalogue/PopupGame/Panel/BtnPlay"));
  w.frames(2);
  ASSERT_EQ(w.scene(), "Story");
  ASSERT_TRUE(enterFeed(w));
  ASSERT_TRUE(w.active(std::string(kFeed) + "Feed1/Bg/Items/Item0/LockIcon"));
  ASSERT_TRUE(w.click(std::string(kFeed) + "Feed1/Bg/Bottom/GameButton"));
  w.frames(3);
  ASSERT_TRUE(w.game() && w.game()->isSetUp());
  w.findAll();
  w.seconds(1);
  ASSERT_TRUE(w.active("Canvas/RewardClearUI"));
  EXPECT_EQ(w.store.GetInt("unlockedItemInfo_1-108_1", 1), 0);
  ASSERT_TRUE(w.click("Canvas/RewardClearUI/Panel/Exit"));
  ASSERT_TRUE(enterFeed(w));
  EXPECT_EQ(shown(w, kFeed).front(), "Feed2");  // the next post is out
  EXPECT_FALSE(w.active(std::string(kFeed) + "Feed1/Bg/Items/Item0/LockIcon"));
  bool owned = false;
  for (const auto& item : db->List(1)) owned = owned || (item.index == "108_1" && !item.isLock);
  EXPECT_TRUE(owned);
}

// The posts are drawn one after another on one stage: each post's setting and clothes go once the
// next one is composed, so the pictures held do not grow with the number of posts, and each
// picture is drawn at the size the card shows it.
TEST(StoryFeed, DrawingThePostsKeepsOneStagesPicturesAtATime) {
  StageWorld w;
  w.store.SetInt("NextMiniGame", 15);
  ASSERT_TRUE(enterFeed(w));
  auto& posts = game::StoryManager::instance()->allfeedObjects;
  auto drawn = [&] {
    size_t n = 0;
    for (const auto& post : posts)
      if (eng::GameObject* s = post->Find("Bg/Picture/Scene"))
        n += s->GetComponent<eng::ui::Image>()->sprite.name().rfind("story/post", 0) == 0;
    return n;
  };
  eng::SpriteLibrary& sprites = eng::Graphics::of(w.world).sprites;
  for (int i = 0; i < 60 && drawn() < 1; ++i) w.frames(1);
  // The posts the feed opens with on screen are drawn as it opens, the others one a frame.
  ASSERT_GE(drawn(), 1u);
  ASSERT_LT(drawn(), posts.size());
  const size_t withOne = sprites.loadedPages();  // the screen and the last drawn post's stage
  for (int i = 0; i < 300 && drawn() < posts.size(); ++i) w.frames(1);
  ASSERT_EQ(drawn(), posts.size());
  // A stage holds some thirty pictures at most; fifteen of them held would be hundreds.
  EXPECT_LE(sprites.loadedPages(), withOne + 45) << "pages held with one post drawn: " << withOne;
  eng::GameObject* scene = posts[0]->Find("Bg/Picture/Scene");
  EXPECT_NEAR(scene->GetComponent<eng::ui::Image>()->sprite.width(), scene->rect.sizeDelta.x * eng::ui::CanvasScaleOf(scene), 2.0f);
}

// The player never sees a post's bare setting before its character, nor the stage's bare body
// before its clothes: from the first frame a post or stage shows, its characters are dressed.
TEST(StoryFeed, APostAndItsStageShowTheirCharactersDressedFromTheirFirstFrame) {
  StageWorld w;
  w.store.SetInt("NextMiniGame", 5);
  ASSERT_TRUE(w.load("Home"));
  // Between frames a scene loads at once: what the world holds then is what the frame after
  // a button's load draws first.
  w.world.scenes().LoadScene("Story");
  const std::string top = std::string(kFeed) + "Feed5";
  int shownFor = 0;
  for (int frame = 0; frame < 8; ++frame) {
    w.frames(1);
    if (!w.active(top)) continue;
    ++shownFor;
    eng::GameObject* scene = w.world.Find(top + "/Bg/Picture/Scene");
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->GetComponent<eng::ui::Image>()->sprite.name(), "story/post5") << "frame " << frame;
    EXPECT_FALSE(w.active(top + "/Bg/Picture/Props")) << "frame " << frame;
  }
  ASSERT_GT(shownFor, 0) << "the newest post is at the top of the feed";

  w.world.Find(top + "/Bg/Bottom/GameButton")->GetComponent<eng::ui::Button>()->Click();
  ASSERT_EQ(w.scene(), "MiniGame1");
  for (int frame = 0; frame < 4; ++frame) {
    for (const char* picture : {"Stage/Image A", "Stage/Image B"}) {
      auto* rig = w.world.Find(picture)->GetComponent<game::CharacterRig>();
      ASSERT_TRUE(rig);
      if (!rig->BodyUpper->gameObject()->activeInHierarchy() && !rig->Onepiece->gameObject()->activeInHierarchy()) continue;
      EXPECT_TRUE(rig->HairFront->sprite) << picture << ", frame " << frame << ": the body shows bald";
      EXPECT_TRUE(rig->Bg->sprite && rig->Bg->gameObject()->activeInHierarchy()) << picture << ", frame " << frame;
    }
    w.frames(1);
  }
}
