#include "game/dressing/CoordiManager.hpp"

#include <gtest/gtest.h>

#include "game/dressing/LookModel.hpp"
#include "support/GameWorld.hpp"

using game::CharacterRig;
using game::CoordiManager;

namespace {

// The real dressing-room scene and catalogue, with the catalogue service beside it.
struct Room : test_support::GameWorld {
  CoordiManager* coordi = nullptr;
  void enter() {
    world.CreateObject("Services")->AddComponent<game::ClothesDB>();
    ASSERT_TRUE(world.scenes().LoadSceneNow("Coordi"));
    frames(2);
    coordi = CoordiManager::instance();
    ASSERT_NE(coordi, nullptr);
    ASSERT_TRUE(coordi->isLoaded);
  }
  CharacterRig& live() { return *coordi->live; }
  CharacterRig& clone() { return *coordi->clone; }
  std::string key(const std::string& k) { return store.GetString(k, "(absent)"); }
};

std::string spriteName(const eng::Ref<eng::SpriteRenderer>& r) { return r ? r->sprite.name() : "(no layer)"; }

}  // namespace

TEST(DressingRoomLook, AFreshInstallDrawsTheDefaultsAndRecordsThem) {
  Room r;
  r.enter();
  for (const char* k : {"Temp_Hair", "Temp_Eyebrow", "Temp_Eye", "Temp_Mouth", "Temp_Top", "Temp_Pants", "Temp_Bg"})
    EXPECT_EQ(r.key(k), "101_1") << k;
  for (const char* k : {"Temp_Onepiece", "Temp_Shoes", "Temp_AccF", "Temp_AccA0"})
    EXPECT_EQ(r.key(k), "(absent)") << "nothing worn is not written: " << k;
  EXPECT_NE(spriteName(r.live().HairFront).find("101_1"), std::string::npos);
  EXPECT_EQ(spriteName(r.live().HairFront), spriteName(r.clone().HairFront)) << "the clone shows the same";
  EXPECT_EQ(spriteName(r.live().Onepiece), "");
  EXPECT_EQ(r.live().Bg->color, *eng::Color::fromHex("F9D4CA"));
  EXPECT_EQ(r.live().BodyUpper->sprite, r.live().BodyTopType[0]);
}

TEST(DressingRoomLook, OnePieceSelectsTheBodyVariantAndHidesNothingElse) {
  struct Case {
    const char* onepiece;
    int variant;
  } cases[] = {{"111_1", 1}, {"105_1", 0}, {"108_1", 1}, {"110_1", 0}};
  for (auto& c : cases) {
    Room r;
    r.store.SetString("Temp_Onepiece", c.onepiece);
    r.store.SetString("Temp_Top", "-1");
    r.store.SetString("Temp_Pants", "-1");
    r.enter();
    EXPECT_NE(spriteName(r.live().Onepiece).find(c.onepiece), std::string::npos) << c.onepiece;
    EXPECT_EQ(spriteName(r.live().TopFront), "") << c.onepiece;
    EXPECT_EQ(spriteName(r.live().Pants), "") << c.onepiece;
    EXPECT_EQ(r.live().BodyUpper->sprite, r.live().BodyTopType[static_cast<size_t>(c.variant)]) << c.onepiece;
    EXPECT_EQ(r.clone().BodyUpper->sprite, r.clone().BodyTopType[static_cast<size_t>(c.variant)]) << c.onepiece;
    EXPECT_EQ(r.key("Temp_Top"), "-1") << "a skipped category keeps its key";
  }
}

TEST(DressingRoomLook, BackgroundTintsAccessoryFOrderAndUnknownIndices) {
  {
    Room r;
    r.store.SetString("Temp_Bg", "101_5");  // position 0, colour 4
    r.enter();
    EXPECT_EQ(r.live().Bg->color, *eng::Color::fromHex("D2F9A4"));
    EXPECT_EQ(r.clone().Bg->color, *eng::Color::fromHex("D2F9A4"));
    EXPECT_EQ(r.live().Bg->sprite, r.live().BgImageDefault);
    EXPECT_EQ(r.live().Bg->drawMode, eng::SpriteDrawMode::Tiled);
  }
  {
    Room r;
    r.store.SetString("Temp_Bg", "101_2");
    r.enter();
    EXPECT_EQ(r.live().Bg->color, eng::Color::white());
  }
  for (auto [accF, order] : {std::pair{"113_1", 5}, std::pair{"112_1", 1}, std::pair{"110_2", 5}}) {
    Room r;
    r.store.SetString("Temp_AccF", accF);
    r.enter();
    EXPECT_EQ(r.live().AccF_Front->sortingOrder, order) << accF;
    EXPECT_EQ(r.clone().AccF_Front->sortingOrder, order + r.clone().sortingOffset) << accF;
  }
  {
    Room r;
    r.store.SetString("Temp_Hair", "999_9");
    r.store.SetString("Temp_AccB2", "103_1");
    r.enter();
    EXPECT_NE(spriteName(r.live().HairFront).find("101_1"), std::string::npos) << "an unknown index draws the first item";
    EXPECT_EQ(r.key("Temp_Hair"), "999_9") << "the stored value is kept as it was";
    EXPECT_TRUE(r.live().AccLayers(10)[2]->gameObject()->activeSelf());
    EXPECT_TRUE(r.clone().AccLayers(10)[2]->gameObject()->activeSelf());
    EXPECT_FALSE(r.live().AccLayers(10)[1]->gameObject()->activeSelf());
  }
}

TEST(DressingRoomLook, ASlotPrefixIsReadAndCopiedIntoTheWorkingLook) {
  Room r;
  r.store.SetString("currentSlot", "3");
  r.store.SetString("3_Hair", "103_2");
  r.store.SetString("3_AccG1", "102_1");
  r.enter();
  EXPECT_EQ(r.key("Temp_Hair"), "103_2");
  EXPECT_EQ(r.key("Temp_AccG1"), "102_1");
  EXPECT_NE(spriteName(r.live().HairFront).find("103_2"), std::string::npos);
}

TEST(LookModel, RulesByIndex) {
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
  EXPECT_EQ(game::GetBgColor(12), eng::Color::white());
  EXPECT_EQ(game::GetBgColor(-1), eng::Color::white());
  EXPECT_EQ(game::GetBgColor(11), *eng::Color::fromHex("C7B3FF"));
  EXPECT_EQ(game::LookKey("3", 10, 7), "3_AccB7");
  EXPECT_EQ(game::LookKey("Temp", 1), "Temp_Hair");
}
