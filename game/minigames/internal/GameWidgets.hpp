#pragma once
// What the two job games do alike with their grids of picture widgets: copies of a template
// with a picture, the two display-order shuffles, animation states, and their round and best
// score labels.
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Text.hpp"
#include "game/foundation/Widgets.hpp"

namespace game::minigames {

// A shown copy of `templ` under `grid`, named `name`, with `picture` on its child at `imagePath`.
eng::GameObject* MakeWidget(eng::GameObject* templ, eng::GameObject* grid, const std::string& name,
                            const std::string& imagePath, const eng::Sprite& picture);
// Destroys every child of `grid` but `templ`.
void ClearGrid(eng::GameObject* grid, const eng::GameObject* templ);
// For each position c from 1 on, the child now at c goes to the front or the back, at random.
void ShuffleFrontOrBack(eng::GameObject* grid);
// For each position d from 1 on, the child at d goes to a random position 0 .. d.
void ShuffleInsert(eng::GameObject* grid);
// Plays an animation state on the widget when it has one.
void PlayState(eng::GameObject* widget, const std::string& state);
// The widget's button may be pressed (or not).
void SetPressable(eng::GameObject* widget, bool on);

// The round label: with the built-in prefix, "ROUND 2" in the language `code`; a prefix the
// scene sets is shown as it is ("<prefix> 2").
inline constexpr const char* kRoundPrefix = "ROUND";
std::string RoundLabel(const std::string& prefix, const std::string& code, int round);
// "HIGH SCORE 300" in the language `code`.
std::string HighScoreLabel(const std::string& code, const std::string& score);

}  // namespace game::minigames

namespace game::minigames {
// The first object named `name` below `root` (depth first), or null.
eng::GameObject* FindNamed(eng::GameObject* root, const std::string& name);
}  // namespace game::minigames
