// The shipped stages: sound content, every mini-game item of the catalogue won by exactly one
// stage (the one its price names), and every touch area lying over a difference a player can
// see, in both pictures.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/content/SceneFile.hpp"
#include "engine/render/Camera.hpp"
#include "game/dressing/LookModel.hpp"
#include "game/minigames/StageContent.hpp"
#include "game/minigames/StagePicture.hpp"
#include "game/wardrobe/Categories.hpp"
#include "game/minigames/StageWorld.hpp"

namespace {

// Reads the real content folder given at build time, so a content change alone can make these
// tests fail.
game::StageBook shipped() { return game::LoadStageBook(std::string(VESTORA_CONTENT_DIR) + "/stages/stages.json"); }

struct Box {
  int x0, y0, x1, y1;  // screen pixels, lower-left origin, inclusive
};

// Maps the two opposite corners of the area, its size multiplied by the object's world scale, to
// pixels. The 540 by 960 has to match the texture rendered below, and rotation is not taken into
// account.
Box screenBox(eng::Camera& cam, const eng::BoxCollider2D& box) {
  const eng::Vec2 c = box.worldCenter();
  const eng::Vec3 s = box.gameObject()->lossyScale();
  const eng::Vec2 lo = cam.WorldToScreenPoint({c.x - box.size.x * s.x / 2, c.y - box.size.y * s.y / 2, 0}, 540, 960);
  const eng::Vec2 hi = cam.WorldToScreenPoint({c.x + box.size.x * s.x / 2, c.y + box.size.y * s.y / 2, 0}, 540, 960);
  return {static_cast<int>(lo.x), static_cast<int>(lo.y), static_cast<int>(hi.x), static_cast<int>(hi.y)};
}

// The largest difference in one of the three upper bytes; the lowest byte is left out. For
// 0x80402000 and 0x80702000 it is 0x30, which is 48.
int channelGap(uint32_t a, uint32_t b) {
  int gap = 0;
  for (int shift : {24, 16, 8}) gap = std::max(gap, std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)));
  return gap;
}

}  // namespace

TEST(StageContent, TheShippedStagesAreSound) {
  const game::StageBook book = shipped();
  ASSERT_GE(book.stages.size(), 15u);
  EXPECT_EQ(book.MaxPoint, 5);
  // Each fault becomes a failure of its own, so one run lists them all.
  for (const std::string& fault : book.Check()) ADD_FAILURE() << fault;
  std::set<int> followers;
  for (const auto& s : book.stages) followers.insert(s.category);
  EXPECT_EQ(followers.size(), 5u);
}

// The book allows 2 differences and its first stage has 3, each broken in its own way: an unknown
// prop, a category the look does not wear, and a swap without a sprite. The second entry calls
// itself 3 and reuses post 1-0. Check must go on after the first fault to name them all, and it
// names a stage by its place in the list.
TEST(StageContent, CheckNamesTheFaultsOfABrokenStage) {
  const game::StageBook book = game::ParseStageBook(R"({"MaxPoint": 2, "stages": [
      {"stage": 1, "category": 1, "num": 0, "look": [{"category": 5, "index": "101_1"}],
       "props": [{"id": "a", "sprite": "cup_pink", "pos": [0, 0]}],
       "differences": [{"kind": "move", "prop": "zz", "to": [1, 1]}, {"kind": "remove", "category": 10, "index": "101_1"},
                       {"kind": "swap", "prop": "a"}]},
      {"stage": 3, "category": 1, "num": 0, "differences": []}]})",
                                                    "test");
  const std::vector<std::string> faults = book.Check();
  const std::string all = [&] {
    std::string s;
    for (auto& f : faults) s += f + "\n";
    return s;
  }();
  for (const char* expected : {"stage 1: 3 differences, not 2", "stage 1: difference on the unknown prop zz",
                               "stage 1: difference on category 10 that the look does not wear", "stage 1: swap of a names no sprite",
                               "stage 2: numbered 3", "stage 2: a second stage for the same post"})
    EXPECT_NE(all.find(expected), std::string::npos) << expected << " in\n" << all;
}

// The catalogue shows a mini-game item's stage as its price: that stage must give it.
TEST(StageContent, EveryMiniGameItemIsTheRewardOfTheStageItsPriceNames) {
  const game::StageBook book = shipped();
  // From category and index to the stage that gives the item. emplace refuses a key already
  // present, which is how an item given by two stages is noticed.
  std::map<std::pair<int, std::string>, int> rewardOf;
  for (const auto& s : book.stages)
    for (const auto& r : s.rewards) {
      EXPECT_TRUE(rewardOf.emplace(std::make_pair(r.category, r.index), s.stage).second)
          << r.category << "-" << r.index << " is the reward of two stages";
    }
  size_t wayTwo = 0;
  for (const auto& info : game::kCategories) {
    const auto doc = eng::ReadJsonFile(std::string(VESTORA_CONTENT_DIR) + "/catalogue/" + std::string(info.code) + ".json", "catalogue");
    for (const auto& item : doc["items"]) {
      // An item without a Type counts as 0 and is passed over.
      if (item.value("Type", 0) != 2) continue;
      ++wayTwo;
      // An item without its own index takes it from the image name with the category's prefix cut
      // off: a prefix of 4 turns "abc_101_1" into "101_1".
      const std::string index = item.contains("index") ? item["index"].get<std::string>()
                                                       : item["Image"].get<std::string>().substr(static_cast<size_t>(info.prefixLength));
      auto it = rewardOf.find({info.number, index});
      ASSERT_NE(it, rewardOf.end()) << info.code << " " << index << " is no stage's reward";
      // The price is stored as text, so the stage number is turned into text to compare.
      EXPECT_EQ(std::to_string(it->second), item["Price"].get<std::string>()) << info.code << " " << index;
    }
  }
  // Each such item has found its reward above, so a reward that belongs to none of them leaves the
  // map larger than the count.
  EXPECT_EQ(wayTwo, rewardOf.size()) << "a reward that is not a mini-game item";
  for (const auto& s : book.stages) EXPECT_FALSE(s.rewards.empty()) << "stage " << s.stage << " gives nothing";
}

// Drawn as the player sees them: inside every touch area of either picture the two pictures
// differ at that place, and no touch area hides most of another one.
TEST(StageContent, EveryTouchAreaLiesOverAVisibleDifferenceInBothPictures) {
  // Works on rendered pixels instead of the stage data, so a difference that is covered by
  // something else or too faint to see fails too.
  test_support::StageWorld w;
  const game::StageBook book = shipped();
  for (const auto& info : book.stages) {
    SCOPED_TRACE("stage " + std::to_string(info.stage));
    game::GameController* game = w.enter(info.stage, info.category, info.num);
    ASSERT_TRUE(game);
    w.frames(1);
    eng::Camera* cam = eng::Camera::main();
    eng::RenderTexture rt(540, 960);
    cam->Render(rt);
    auto img = rt.ReadPixels({0, 0, 540, 960});
    ASSERT_TRUE(img);
    auto at = [&](int x, int y) { return uitest::pixel(*img, x, 959 - y); };  // rows come out top first
    // Where picture B lies from picture A, in screen pixels.
    const eng::Vec2 originA = cam->WorldToScreenPoint(w.world.Find("Stage/Image A")->position(), 540, 960);
    const eng::Vec2 originB = cam->WorldToScreenPoint(w.world.Find("Stage/Image B")->position(), 540, 960);
    std::vector<std::vector<Box>> boxes;  // picture A's areas, per point
    for (int p = 1; p <= game->MaxPoint; ++p) {
      boxes.emplace_back();
      for (bool twin : {false, true}) {
        const game::Changeable* c = game->Point(twin, p);
        ASSERT_TRUE(c && c->area());
        // The offset runs from A to B and is turned round for B's areas. If B lies 300 pixels
        // right of A, an area in A is compared 300 to the right and one in B 300 to the left.
        const int sign = twin ? -1 : 1;
        const int dx = sign * static_cast<int>(originB.x - originA.x), dy = sign * static_cast<int>(originB.y - originA.y);
        // A point can have more than one area, as a moved prop does with its old and new place,
        // and each must show a change by itself.
        for (const eng::BoxCollider2D* area : c->areas()) {
          const Box ba = screenBox(*cam, *area);
          // Counts the pixels whose gap to the other picture is above 40, so slight shading does
          // not count. Both the pixel and its partner must lie on the screen, or the read would
          // leave the image.
          int differing = 0;
          for (int y = std::max(0, ba.y0); y <= std::min(959, ba.y1); ++y)
            for (int x = std::max(0, ba.x0); x <= std::min(539, ba.x1); ++x)
              if (y + dy >= 0 && y + dy < 960 && x + dx >= 0 && x + dx < 540 && channelGap(at(x, y), at(x + dx, y + dy)) > 40) ++differing;
          // About a fingertip of changed pixels at this size.
          EXPECT_GE(differing, 60) << "point " << p << (twin ? " B" : " A") << " covers only " << differing << " changed pixels";
          if (!twin) boxes.back().push_back(ba);
        }
      }
    }
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j)
        for (const Box& a : boxes[i])
          for (const Box& b : boxes[j]) {
            // Width and height of the shared part. Two areas of 40 by 40 sharing 20 by 40 have 800
            // in common, exactly half of 1600, which still passes; 21 by 40 gives 840 and fails.
            const int ox = std::min(a.x1, b.x1) - std::max(a.x0, b.x0), oy = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
            // Has to come before the product: areas apart in both directions give two negative
            // numbers, which would multiply to a false overlap.
            if (ox <= 0 || oy <= 0) continue;
            const int smaller = std::min((a.x1 - a.x0) * (a.y1 - a.y0), (b.x1 - b.x0) * (b.y1 - b.y0));
            EXPECT_LE(ox * oy, smaller / 2) << "points " << i + 1 << " and " << j + 1 << " overlap";
          }
  }
}
