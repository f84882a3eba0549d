/*
 * Adds the component to an object on a screen with a simulated notch and reads the anchors it set.
 * It then toggles the notch and counts log lines to show that the anchors are applied again on a
 * change and at no other time.
 */
#include "game/foundation/SafeArea.hpp"

#include <gtest/gtest.h>

#include "support/GameWorld.hpp"
#include "support/LogCapture.hpp"

namespace {

TEST(SafeArea, TheBoxFollowsTheSafeAreaAndOnlyWhenItChanges) {
  test_support::GameWorld w;
  test_support::LogCapture log;
  auto& device = *w.host->fakeDevice;
  device.setScreen({1080, 1920, 400});
  // Set before the component is added, because the checks after AddComponent run without a frame
  // in between.
  device.setSimulatedNotch(true);  // 96 px off the top, 48 px off the bottom
  eng::GameObject* box = w.world.CreateObject("Ui");
  auto* safe = box->AddComponent<game::SafeArea>();
  EXPECT_EQ(safe->Panel.get(), box);
  // From the lower left, 1920 - 96 - 48 leaves 1776 px above y = 48, giving anchors 48/1920 =
  // 0.025 and 1824/1920 = 0.95.
  EXPECT_EQ(safe->LastSafeArea, (eng::Rect{0, 48, 1080, 1776}));
  EXPECT_FLOAT_EQ(box->rect.anchorMin.x, 0);
  EXPECT_FLOAT_EQ(box->rect.anchorMin.y, 0.025f);
  EXPECT_FLOAT_EQ(box->rect.anchorMax.x, 1);
  EXPECT_FLOAT_EQ(box->rect.anchorMax.y, 0.95f);

  auto applied = [&] {
    int n = 0;
    for (auto& l : log.lines()) n += l.rfind("SafeArea: New safe area applied to Ui", 0) == 0;
    return n;
  };
  w.frames(5);
  EXPECT_EQ(applied(), 1) << "an unchanged area is not applied again";

  device.setSimulatedNotch(false);  // e.g. the phone turned
  w.frames(1);
  EXPECT_EQ(applied(), 2);
  EXPECT_EQ(box->rect.anchorMin, (eng::Vec2{0, 0}));
  EXPECT_EQ(box->rect.anchorMax, (eng::Vec2{1, 1}));
}

}  // namespace
