// Animators play named states from clip files: keyed values between keys, loops and one-shots,
// and the errors a broken clip or an unknown state gives.
#include <gtest/gtest.h>

#include "engine/ui/Animator.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "support/UiWorld.hpp"

using namespace eng;
using namespace eng::ui;

namespace {

// Call this before loading a scene that names these clips. The paths inside a clip, such as "Dot",
// are relative to the object that holds the Animator; a track without a path drives that object
// itself.
void writeClips(uitest::UiWorld& u) {
  u.sprite("face/open", uitest::picture(4, 4, 0xffffffff));
  u.sprite("face/shut", uitest::picture(4, 4, 0x000000ff));
  // No length is given, so the clip ends at its last key, 0.5 s.
  uitest::writeText(u.world.contentDir / "anims/pop.json", R"({"tracks": [
      {"property": "scale", "keys": [[0, [0, 0]], [0.5, [1, 1]]]},
      {"property": "alpha", "keys": [[0, 0], [0.5, 1]]},
      {"path": "Dot", "property": "position", "keys": [[0, [0, 0]], [0.5, [100, -50]]]}]})");
  // The explicit length matters: the last key is at 0.8 s, and the shut eye has to stay until the
  // loop restarts at 1 s.
  uitest::writeText(u.world.contentDir / "anims/blink.json", R"({"length": 1, "loop": true, "tracks": [
      {"path": "Eye", "property": "sprite", "keys": [[0, "face/open"], [0.8, "face/shut"]]},
      {"path": "Dot", "property": "active", "keys": [[0, true], [0.5, false]]}]})");
  uitest::writeText(u.world.contentDir / "anims/eyes.json", R"({"states": {"EyeBlink": "blink", "Pop": "pop"}, "default": "EyeBlink"})");
  // Valid JSON whose only fault is the property name, so the error comes from checking the track
  // and not from parsing.
  uitest::writeText(u.world.contentDir / "anims/broken.json", R"({"tracks": [{"property": "size", "keys": [[0, 1]]}]})");
}

// The animator text is pasted in as the last entry of Popup's component list, so it must be one
// complete JSON object without a trailing comma. The CanvasGroup is there to receive the alpha
// track, and the children Eye and Dot are the targets of the clip paths.
std::string scene(const std::string& animator) {
  return uitest::canvasScene(R"({"name": "Popup", "rect": {"anchor": [0.5, 0.5], "size": [200, 200]},
      "components": [{"type": "CanvasGroup"}, )" + animator + R"(],
      "children": [{"name": "Eye", "components": [{"type": "Image", "sprite": "face/open"}]},
                   {"name": "Dot", "rect": {"anchor": [0.5, 0.5], "size": [10, 10]}, "components": [{"type": "Image"}]}]})");
}

}  // namespace

TEST(Animator, PlaysAStateOnceAndHoldsItsLastFrame) {
  uitest::UiWorld u;
  writeClips(u);
  u.scene("S", scene(R"({"type": "Animator", "states": [{"name": "Open", "clip": "pop"}]})"));
  ASSERT_TRUE(u.load("S"));
  auto* anim = u.find("Canvas/Popup")->GetComponent<Animator>();
  GameObject* popup = u.find("Canvas/Popup");
  anim->Play("Open");
  EXPECT_EQ(anim->currentState(), "Open");
  // Play applies the keys at time 0 at once: no frame has run yet, and the scale is already 0.
  EXPECT_EQ(popup->transform.localScale.x, 0);
  u.frames(15);  // a quarter of a second: half way
  // 0.25 s lies midway between the keys at 0 and 0.5 s, so scale and alpha are near 0.5 and Dot's
  // x is near 50. The tolerances allow for about one frame of difference.
  EXPECT_NEAR(popup->transform.localScale.x, 0.5f, 0.02f);
  EXPECT_NEAR(popup->GetComponent<CanvasGroup>()->alpha, 0.5f, 0.02f);
  EXPECT_NEAR(u.find("Canvas/Popup/Dot")->rect.anchoredPosition.x, 50, 2);
  // 45 frames make 0.75 s, past the clip's end. The exact checks below show that the values land
  // on the last keys and do not overshoot.
  u.frames(30);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_FLOAT_EQ(popup->transform.localScale.y, 1);
  EXPECT_EQ(u.find("Canvas/Popup/Dot")->rect.anchoredPosition, (Vec2{100, -50}));
}

TEST(Animator, LoopsSpriteAndActiveKeysFromAControllersDefaultState) {
  uitest::UiWorld u;
  writeClips(u);
  u.scene("S", scene(R"({"type": "Animator", "controller": "eyes"})"));
  ASSERT_TRUE(u.load("S"));
  u.frames();  // Start plays the default state
  auto* anim = u.find("Canvas/Popup")->GetComponent<Animator>();
  EXPECT_EQ(anim->currentState(), "EyeBlink");
  auto* eye = u.find("Canvas/Popup/Eye")->GetComponent<ui::Image>();
  GameObject* dot = u.find("Canvas/Popup/Dot");
  EXPECT_EQ(eye->sprite.name(), "face/open");
  // The frame that ran Start counts too: 37 frames at 60 a second. Sprite and active keys cannot
  // blend, so each holds until the next one; Dot went off at 0.5 s while the eye stays open until
  // 0.8 s.
  u.frames(36);  // 0.62 s
  EXPECT_FALSE(dot->activeSelf());
  u.frames(12);  // 0.82 s
  EXPECT_EQ(eye->sprite.name(), "face/shut");
  u.frames(12);  // 1.02 s: round again
  EXPECT_EQ(eye->sprite.name(), "face/open");
  EXPECT_TRUE(dot->activeSelf());
  EXPECT_TRUE(anim->isPlaying());
  // A state of the controller is known even when it has not been played.
  EXPECT_TRUE(anim->HasState("Pop"));
}

TEST(Animator, UnknownStatesAndBrokenClipsAreReported) {
  uitest::UiWorld u;
  writeClips(u);
  // The scene loads even though one clip is malformed and the other has no file; the errors are
  // expected from Play.
  u.scene("S", scene(R"({"type": "Animator", "states": [{"name": "Bad", "clip": "broken"}, {"name": "Gone", "clip": "nothing"}]})"));
  ASSERT_TRUE(u.load("S"));
  auto* anim = u.find("Canvas/Popup")->GetComponent<Animator>();
  uitest::LogCapture log;
  anim->Play("Sleep");
  EXPECT_TRUE(log.contains("Canvas/Popup: no state 'Sleep'"));
  anim->Play("Bad");
  // Tracks are numbered from 1 in the message: this is the clip's first and only track.
  EXPECT_TRUE(log.contains("anims/broken.json: track 1: unknown property 'size'"));
  anim->Play("Gone");
  EXPECT_TRUE(log.contains("anims/nothing.json: cannot read"));
  // None of the three failed calls leaves the animator playing.
  EXPECT_FALSE(anim->isPlaying());
}

// A content folder that brings only some of the game's files plays the program's own animations.
TEST(Animator, ControllersAndClipsTheContentFolderLacksComeFromTheProgramsOwn) {
  uitest::UiWorld u;  // its content folder has scenes and no anims/
  // The child names must match the paths in the built-in clip, or the check on CardBack at the end
  // would have nothing to observe. Card is a root object without a Canvas, so an Animator does not
  // need one.
  u.scene("S", R"({"objects": [{"name": "Card", "components": [{"type": "Animator", "controller": "CardGameCard"}],
      "children": [{"name": "CardFront", "children": [{"name": "CardBack"}]}]}]})");
  ASSERT_TRUE(u.load("S"));
  auto* anim = u.find("Card")->GetComponent<Animator>();
  uitest::LogCapture log;
  // A missing controller would show up here first, with the last log line as the reason.
  ASSERT_TRUE(anim->HasState("Select")) << log.last();
  anim->Play("Select");
  EXPECT_TRUE(anim->isPlaying()) << log.last();
  u.frames(15);
  EXPECT_FALSE(u.find("Card/CardFront/CardBack")->activeSelf()) << "the card turned face up";
}
