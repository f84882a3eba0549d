#pragma once
// The stages of the spot-the-difference game as the content file lists them
// (content/stages/stages.json): per stage the feed post that plays it, the look, background and
// props both pictures are drawn from, the differences picture B applies, and the catalogue
// items its first clear unlocks. Read once per screen; checked whole by Check().
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace game {

struct StageProp {
  std::string id;
  std::string sprite;  // the name after the prop folder: "cup_pink"
  eng::Vec2 pos;       // picture pixels from the centre, y up
  float scale = 0.75f;
};

struct StageDifference {
  enum class Kind { Colour, Remove, Move, Swap };
  Kind kind = Kind::Remove;
  int category = 0;    // Colour, Remove of a worn item
  std::string index;   // the index B wears instead (Colour) or the worn item B lacks (Remove)
  std::string prop;    // Remove of a prop, Move, Swap
  eng::Vec2 to;        // Move: where B has the prop
  std::string sprite;  // Swap: B's sprite
  bool onProp() const { return !prop.empty(); }
};

struct StageItem {
  int category = 0;
  std::string index;
};

struct StageInfo {
  int stage = 0;
  int category = 0, num = 0;  // the feed post
  std::string background;     // a background index string
  std::vector<StageItem> look;
  std::vector<StageProp> props;
  std::vector<StageDifference> differences;  // point p is differences[p - 1]
  std::vector<StageItem> rewards;
  const StageProp* Prop(const std::string& id) const;
};

struct StageBook {
  int MaxPoint = 5;
  int BonusHintCount = 3;
  eng::Vec2 pictureSize{1000, 700};
  std::string propFolder = "ui/stage/prop_";
  std::vector<StageInfo> stages;

  // Stage s (1-based), or null when the content has no such stage.
  const StageInfo* Find(int stage) const;
  // The stage played for a feed post, or null.
  const StageInfo* FindPost(int category, int num) const;
  // What is wrong with the content, one line per fault naming the stage; empty when sound.
  std::vector<std::string> Check() const;
};

// Reads the file; a missing or broken file gives an empty book and a log line.
StageBook LoadStageBook(const std::string& path);
StageBook ParseStageBook(const std::string& jsonText, const std::string& label);

}  // namespace game
