/*
 * Turns stage JSON into a StageBook and looks up stages in it. Both loaders pass a parsed document
 * to parse and turn any standard exception into a log line and an empty book. Parsing fills
 * missing keys with defaults and doesn't judge the result; Check does that, and the loaders don't
 * call it. The lookups return pointers into the book's own vectors, so they hold only while the
 * book lives and its lists stay unchanged.
 */
#include "game/minigames/StageContent.hpp"

#include <set>

#include "engine/content/SceneFile.hpp"
#include "engine/core/Log.hpp"

namespace game {

namespace {
using Json = nlohmann::json;

eng::Vec2 vec(const Json& j) {
  // A missing or wrongly sized array gives the default vector; an element that isn't a number
  // throws and so costs the whole book.
  if (!j.is_array() || j.size() != 2) return {};
  return {j[0].get<float>(), j[1].get<float>()};
}

StageItem item(const Json& j) { return {j.value("category", 0), j.value("index", std::string())}; }

// The kind returned for an unknown word is only a placeholder; ok tells the caller whether the
// word was known.
StageDifference::Kind kindOf(const std::string& k, bool& ok) {
  ok = true;
  if (k == "colour") return StageDifference::Kind::Colour;
  if (k == "remove") return StageDifference::Kind::Remove;
  if (k == "move") return StageDifference::Kind::Move;
  if (k == "swap") return StageDifference::Kind::Swap;
  ok = false;
  return StageDifference::Kind::Remove;
}

// A missing key takes its default, but a key with the wrong type throws, and the loaders then drop
// all stages, including those already read.
StageBook parse(const Json& doc, const std::string& label) {
  StageBook book;
  book.MaxPoint = doc.value("MaxPoint", book.MaxPoint);
  book.BonusHintCount = doc.value("BonusHintCount", book.BonusHintCount);
  if (doc.contains("picture")) {
    // Reading a key from a const document requires that it exists, hence the contains tests.
    const Json& pic = doc["picture"];
    if (pic.contains("size")) book.pictureSize = vec(pic["size"]);
    book.propFolder = pic.value("propFolder", book.propFolder);
  }
  for (const Json& s : doc.value("stages", Json::array())) {
    StageInfo info;
    info.stage = s.value("stage", 0);
    info.category = s.value("category", 0);
    info.num = s.value("num", 0);
    info.background = s.value("background", std::string());
    for (const Json& l : s.value("look", Json::array())) info.look.push_back(item(l));
    for (const Json& p : s.value("props", Json::array()))
      info.props.push_back({p.value("id", std::string()), p.value("sprite", std::string()), vec(p.value("pos", Json::array())),
                            p.value("scale", 0.75f)});
    for (const Json& d : s.value("differences", Json::array())) {
      StageDifference diff;
      bool ok = false;
      diff.kind = kindOf(d.value("kind", std::string()), ok);
      // The difference is logged but still added, as a Remove, so the points after it keep their
      // numbers.
      if (!ok) eng::log::error("stage", label + ": stage " + std::to_string(info.stage) + ": unknown difference kind");
      diff.category = d.value("category", 0);
      diff.index = d.value("index", std::string());
      diff.prop = d.value("prop", std::string());
      diff.to = vec(d.value("to", Json::array()));
      diff.sprite = d.value("sprite", std::string());
      info.differences.push_back(diff);
    }
    for (const Json& r : s.value("rewards", Json::array())) info.rewards.push_back(item(r));
    book.stages.push_back(std::move(info));
  }
  return book;
}
}  // namespace

const StageProp* StageInfo::Prop(const std::string& id) const {
  for (const StageProp& p : props)
    if (p.id == id) return &p;
  return nullptr;
}

const StageInfo* StageBook::Find(int stage) const {
  // Stage 3 is expected at index 2. If that entry carries another number the result is null, even
  // when stage 3 sits elsewhere in the list.
  if (stage < 1 || stage > static_cast<int>(stages.size())) return nullptr;
  const StageInfo& s = stages[static_cast<size_t>(stage - 1)];
  return s.stage == stage ? &s : nullptr;
}

const StageInfo* StageBook::FindPost(int category, int num) const {
  // Searches the whole list, and the first match wins; Check reports posts that occur twice.
  for (const StageInfo& s : stages)
    if (s.category == category && s.num == num) return &s;
  return nullptr;
}

std::vector<std::string> StageBook::Check() const {
  std::vector<std::string> faults;
  std::set<std::pair<int, int>> posts;
  for (size_t i = 0; i < stages.size(); ++i) {
    const StageInfo& s = stages[i];
    // Named by place in the list, not by its own number: a fourth entry numbered 7 reads "stage 4:
    // numbered 7".
    const std::string name = "stage " + std::to_string(i + 1);
    auto fault = [&](const std::string& what) { faults.push_back(name + ": " + what); };
    if (s.stage != static_cast<int>(i) + 1) fault("numbered " + std::to_string(s.stage));
    if (s.category < 1 || s.category > 5) fault("follower " + std::to_string(s.category) + " is not 1-5");
    if (!posts.insert({s.category, s.num}).second) fault("a second stage for the same post");
    if (static_cast<int>(s.differences.size()) != MaxPoint)
      fault(std::to_string(s.differences.size()) + " differences, not " + std::to_string(MaxPoint));
    // One set holds both changed props and changed worn items; the "prop:" and "cat:" prefixes
    // keep their keys apart.
    std::set<std::string> ids, changed;
    for (const StageProp& p : s.props)
      if (!ids.insert(p.id).second) fault("prop " + p.id + " twice");
    for (const StageDifference& d : s.differences) {
      using K = StageDifference::Kind;
      if (d.onProp()) {
        if (!s.Prop(d.prop)) fault("difference on the unknown prop " + d.prop);
        // Two changes to one prop would make two points of the same object, even if their kinds
        // differ.
        if (!changed.insert("prop:" + d.prop).second) fault("prop " + d.prop + " changed twice");
        if (d.kind == K::Swap && d.sprite.empty()) fault("swap of " + d.prop + " names no sprite");
        if (d.kind == K::Colour) fault("a colour difference on a prop");
      } else {
        // Move and Swap work on a prop, so without a prop name they have no target.
        if (d.kind == K::Move || d.kind == K::Swap) fault("a move or swap names no prop");
        bool worn = false;
        // For Colour the index is what picture B wears instead, so only the category must be in
        // the look. For Remove it is the worn item itself, so both must match.
        for (const StageItem& l : s.look) worn = worn || (l.category == d.category && (d.kind == K::Colour || l.index == d.index));
        if (!worn) fault("difference on category " + std::to_string(d.category) + " that the look does not wear");
        // The key includes the index, so removing two different items of one category is allowed.
        if (!changed.insert("cat:" + std::to_string(d.category) + ":" + d.index).second) fault("item changed twice");
      }
    }
  }
  return faults;
}

StageBook ParseStageBook(const std::string& jsonText, const std::string& label) {
  try {
    // Syntax errors and wrong types both end in the catch below, so the caller gets a complete
    // book or an empty one, not half of one.
    return parse(Json::parse(jsonText), label);
  } catch (const std::exception& e) {
    eng::log::error("stage", label + ": " + e.what());
    return {};
  }
}

StageBook LoadStageBook(const std::string& path) {
  try {
    // The path also serves as the label, so an unknown kind is logged with the file it came from.
    return parse(eng::ReadJsonFile(path, path), path);
  } catch (const std::exception& e) {
    eng::log::error("stage", e.what());
    return {};
  }
}

}  // namespace game
