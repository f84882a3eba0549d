/*
 * Plays a text script against a running world, one command a line, and prints the object tree for
 * layout checks. Text is cut into numbered lines first; each step then splits one line into words,
 * acts on the world through its input, scenes, store and clock, and compares what it finds.
 * Commands that need time to pass only queue frames and follow-up actions, which are played out
 * before the next line is read. The first failure or a quit settles the status for good. The world
 * must outlive the driver, and the script has to be loaded before the first step.
 */
#include "engine/app/ScriptDriver.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/Log.hpp"
#include "engine/core/Numbers.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/platform/ImageCodec.hpp"
#include "engine/platform/Store.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/ScreenDrawer.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/internal/CanvasWalk.hpp"

namespace eng {

namespace {

// The length of one headless frame in game seconds; it must match what env_.frame() advances, or
// wait would play the wrong time.
constexpr double kStep = 1.0 / 60.0;

// Words, with "quoted text" as one word (\" \\ \n inside quotes).
bool tokenize(const std::string& line, std::vector<std::string>& out, std::string& error) {
  // A quote opens a quoted word only where a word starts; inside a bare word it is an ordinary
  // character. So say "hi there" gives two words, and "" gives one empty word.
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    // Blanks at the end of the line add no empty word.
    if (i >= line.size()) break;
    std::string tok;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // \n and \t become control characters, and any other escaped character stands for itself,
        // which covers \" and \\.
        if (c == '\\' && i < line.size()) {
          char n = line[i++];
          tok += n == 'n' ? '\n' : n == 't' ? '\t' : n;
        } else {
          tok += c;
        }
      }
      if (!closed) {
        error = "a quoted text is not closed";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') tok += line[i++];
    }
    out.push_back(tok);
  }
  return true;
}

// Lets paths, names and values hold spaces without quotes. Bare words are joined by one space, so
// a run of blanks between them shrinks to one; quoting keeps them.
std::string joinFrom(const std::vector<std::string>& t, size_t from) {
  std::string s;
  for (size_t i = from; i < t.size(); ++i) s += (i > from ? " " : "") + t[i];
  return s;
}

// The whole word must be a number: "3x" is refused because parsing has to end at the last
// character. Infinity and NaN are refused too, so callers can compare and round the result.
bool toDouble(const std::string& s, double& v) {
  if (s.empty()) return false;
  const char* b = s.data() + (s[0] == '+' ? 1 : 0);
  auto r = ParseFloating(b, s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}
bool toInt(const std::string& s, long long& v) {
  if (s.empty()) return false;
  // from_chars accepts a minus but no plus sign, so a leading plus is stepped over by hand.
  const char* b = s.data() + (s[0] == '+' ? 1 : 0);
  auto r = std::from_chars(b, s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Line breaks are escaped so that a text of several lines still takes one line in the tree and in
// failure messages.
std::string quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\n') out += "\\n";
    else if (c == '"') out += "\\\"";
    else out += c;
  }
  return out + "\"";
}

std::string storeValueText(const StoreEntry& e) {
  switch (e.kind()) {
    case ValueKind::Int: return std::to_string(std::get<int32_t>(e.value));
    case ValueKind::Float: {
      char buf[32];
      // %g keeps six significant digits, so a float's text can differ from the stored value;
      // expect key therefore also compares floats as numbers.
      std::snprintf(buf, sizeof buf, "%g", static_cast<double>(std::get<float>(e.value)));
      return buf;
    }
    case ValueKind::Text: return std::get<std::string>(e.value);
  }
  return {};
}

// How a canvas' reference pixels map to the screen: the scale of the outermost canvas.
struct ScreenMap {
  int screenW = 0, screenH = 0;
  float scale = 0;  // 0: not inside a canvas
};

// Writes go and everything below it, two spaces deeper at each level. map is passed by value on
// purpose: a scale found at a canvas reaches its descendants but not its siblings.
void dumpObject(const GameObject* go, int depth, std::string& out, ScreenMap map) {
  out.append(static_cast<size_t>(depth) * 2, ' ');
  out += go->name;
  if (!go->activeSelf()) out += " (inactive)";
  // Only a canvas met while the scale is still 0 sets it, so nested canvases keep the outermost
  // one's scale.
  if (map.scale == 0 && go->GetComponent<ui::Canvas>()) map.scale = ui::ScaleOfCanvas(go, map.screenW, map.screenH);
  if (map.scale > 0 && go->hasRect) {
    // Screen pixels with the origin at the top left, as a layout check reads them.
    const Rect& r = go->rect.computed;
    auto px = [](float v) { return static_cast<int>(std::lround(v)); };
    // Computed rects have y running up, so the top edge is the screen height less the scaled y +
    // h. On a 540 x 960 screen at scale 0.5, x=100 y=1720 w=200 h=100 prints as 50,50,100,50.
    out += " rect=" + std::to_string(px(r.x * map.scale)) + "," +
           std::to_string(px(map.screenH - (r.y + r.h) * map.scale)) + "," + std::to_string(px(r.w * map.scale)) + "," +
           std::to_string(px(r.h * map.scale));
  }
  for (auto& c : go->components()) {
    if (auto* t = dynamic_cast<const ui::Text*>(c.get())) out += " text=" + quote(t->text);
    else if (auto* im = dynamic_cast<const ui::Image*>(c.get())) out += im->sprite ? " image=" + im->sprite.name() : " image";
    else if (auto* sr = dynamic_cast<const SpriteRenderer*>(c.get()))
      out += " sprite=" + (sr->sprite ? sr->sprite.name() : std::string("none"));
    else if (auto* b = dynamic_cast<const ui::Button*>(c.get())) out += b->interactable ? " button" : " button(disabled)";
    else if (auto* ti = c->typeInfo()) out += " " + ti->name;
    // Joined without a space to the word just written, so it reads as that component's state.
    if (!c->enabled()) out += "(off)";
  }
  out += '\n';
  for (auto& ch : go->children()) dumpObject(ch.get(), depth + 1, out, map);
}

}  // namespace

std::string DumpTree(World& world) {
  std::string out = "scene " + world.scenes().activeSceneName() + "\n";
  const Graphics& g = Graphics::of(world);
  for (auto& r : world.roots()) dumpObject(r.get(), 1, out, {g.screenWidth, g.screenHeight, 0});
  return out;
}

// The sink holds a pointer to this driver, which is why the class cannot be copied and the
// destructor must remove it. The lock covers lines logged from other threads while sawLog reads.
// Lines are kept from construction on, before any script is loaded.
ScriptDriver::ScriptDriver(Env env) : env_(std::move(env)) {
  sink_ = log::addSink([this](log::Level, const std::string& line) {
    std::lock_guard lock(logMutex_);
    logLines_.push_back(line);
  });
}

ScriptDriver::~ScriptDriver() { log::removeSink(sink_); }

// Only reading the file can fail here; the commands are not checked until their line is played.
bool ScriptDriver::load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "script: cannot read " + file.string();
    return false;
  }
  std::stringstream buf;
  buf << in.rdbuf();
  setText(buf.str(), file.filename().string());
  return true;
}

// Replaces the lines but leaves the play position and status alone, so it belongs before the first
// step.
void ScriptDriver::setText(const std::string& text, const std::string& name) {
  name_ = name;
  lines_.clear();
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    // Every kept line starts with a character that is not blank, so it yields at least one word;
    // runLine relies on this when it reads t[0]. A # later in a line is part of the text.
    if (start == std::string::npos || line[start] == '#') continue;
    lines_.push_back({n, line.substr(start)});
  }
}

// Records and prints the failure, then hands status back so that callers can return it directly.
// It does not stop the run itself: step() or a queued action has to store the result in status_.
int ScriptDriver::fail(const Line& line, int status, const std::string& why) {
  failure_ = name_ + ":" + std::to_string(line.number) + ": " + line.text + "\n  " + why;
  std::fprintf(stderr, "script: %s\n", failure_.c_str());
  return status;
}

// A count of zero queues nothing, so wait 0.001 (0.06 of a frame, rounded to 0) passes without
// playing a frame.
void ScriptDriver::frames(int n) {
  if (n > 0) queued_.push_back({n, {}});
}

void ScriptDriver::then(std::function<void()> action) { queued_.push_back({0, std::move(action)}); }

// The press goes in at once, the release after one frame and a second frame follows it, so the
// game sees both states in separate frames. The action copies its values because it runs after
// this call has returned.
void ScriptDriver::tapAt(float sx, float sy) {
  World* w = env_.world;
  InputState::of(*w).pointerDown(0, {sx, sy});
  frames(1);
  then([w, sx, sy] { InputState::of(*w).pointerUp(0, {sx, sy}); });
  frames(1);
}

// Searches all lines since the driver was made and uses none up, so the same line can satisfy
// several expectations.
bool ScriptDriver::sawLog(const std::string& part) {
  std::lock_guard lock(logMutex_);
  for (auto& l : logLines_)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

int ScriptDriver::run() {
  int status;
  while ((status = step()) == kRunning) {
  }
  return status;
}

int ScriptDriver::step() {
  // Once settled, the status stays: further calls return it and play nothing.
  if (status_ != kRunning) return status_;
  for (;;) {
    // What the last line queued comes first: its frames, one per step, and the actions after them.
    while (queuedAt_ < queued_.size()) {
      Queued& q = queued_[queuedAt_];
      if (q.frames > 0) {
        --q.frames;
        env_.frame();
        ++frames_;
        // A quit counts as success even when lines remain. nextLine_ has already moved past the
        // line that queued this frame, hence the - 1 in the message.
        if (env_.world->quitRequested()) {
          log::info("script", "the game quit at line ", lines_[nextLine_ - 1].number);
          return status_ = 0;
        }
        return kRunning;
      }
      // The action is moved out and the index advanced before it runs, because an action that
      // queues more may reallocate queued_ and leave q dangling.
      auto action = std::move(q.action);
      ++queuedAt_;
      if (action) action();
      // An action has no return value; it reports a failure by setting status_, as the scene
      // command does.
      if (status_ != kRunning) return status_;
    }
    queued_.clear();
    queuedAt_ = 0;
    // The script ends only here, with the queue played out, so the last line's frames and checks
    // still count.
    if (nextLine_ >= lines_.size()) return status_ = 0;
    const Line& line = lines_[nextLine_++];
    if (int status = runLine(line); status != 0) return status_ = status;
    // Catches a quit during a line that queued nothing. With frames queued, the check after each
    // frame does it instead.
    if (queued_.empty() && env_.world->quitRequested()) {
      log::info("script", "the game quit at line ", line.number);
      return status_ = 0;
    }
  }
}

// Runs one line and returns 0 to go on, 1 when the game's state is not as required, or 2 when the
// line cannot be run as written. A 0 may still be followed by queued work that fails later.
int ScriptDriver::runLine(const Line& line) {
  World& w = *env_.world;
  std::vector<std::string> t;
  std::string err;
  if (!tokenize(line.text, t, err)) return fail(line, 2, err);
  const std::string& cmd = t[0];
  // True when at least n words follow the command.
  auto need = [&](size_t n) { return t.size() >= n + 1; };
  auto findObject = [&](const std::string& path, GameObject*& out) -> std::string {
    out = w.Find(path);
    return out ? "" : "no object at '" + path + "'";
  };

  if (cmd == "wait") {
    double s;
    if (t.size() != 2 || !toDouble(t[1], s) || s < 0) return fail(line, 2, "usage: wait SECONDS");
    // Rounded to the nearest frame: wait 1.5 is 1.5 / (1/60) = 90 frames.
    frames(static_cast<int>(std::lround(s / kStep)));
    return 0;
  }
  if (cmd == "frames") {
    long long n;
    if (t.size() != 2 || !toInt(t[1], n) || n < 0) return fail(line, 2, "usage: frames N");
    frames(static_cast<int>(n));
    return 0;
  }
  if (cmd == "tap") {
    if (!need(1)) return fail(line, 2, "usage: tap PATH");
    std::string path = joinFrom(t, 1);
    GameObject* go;
    if (auto e = findObject(path, go); !e.empty()) return fail(line, 1, e);
    if (!go->activeInHierarchy()) return fail(line, 1, "'" + path + "' is not active");
    Vec2 screen;
    if (ui::RootCanvasOf(go)) {
      // The layout is brought up to date first, since the computed rect read next decides where
      // the press lands.
      ui::LayoutNow(w);
      Rect r = go->rect.computed;
      screen = ui::CanvasToScreen(go, {r.x + r.w / 2, r.y + r.h / 2});
    } else {
      Camera* cam = Camera::main();
      if (!cam) return fail(line, 1, "'" + path + "' is not on a canvas and there is no camera");
      Vec3 p = go->position();
      // A collider may sit off its object's position, so its centre is pressed instead; the depth
      // stays the object's.
      if (auto* col = go->GetComponent<Collider2D>()) {
        Vec2 c = col->worldCenter();
        p = {c.x, c.y, p.z};
      }
      screen = cam->WorldToScreenPoint(p);
    }
    GameObject* hit = ui::EventSystem::of(w).HitAt(w, screen);
    // A hit on a parent or child of the object counts as the object. Anything else only warns, and
    // the press still goes in, just as a player's finger would land on whatever is on top.
    if (hit != go && !(hit && (hit->isDescendantOf(go) || go->isDescendantOf(hit))))
      log::warn("script", "tap ", path, ": the press lands on ", hit ? "'" + hit->path() + "'" : std::string("nothing"));
    tapAt(screen.x, screen.y);
    return 0;
  }
  if (cmd == "tap-at") {
    double x, y;
    if (t.size() != 3 || !toDouble(t[1], x) || !toDouble(t[2], y)) return fail(line, 2, "usage: tap-at X Y (reference pixels)");
    Graphics& g = Graphics::of(w);
    // Scales each axis from the 1080 x 1920 reference and flips y, as input counts it from the
    // bottom. On a 540 x 960 screen, tap-at 540 480 presses at 270, 720.
    float sx = static_cast<float>(x / 1080.0 * g.screenWidth);
    float sy = static_cast<float>(g.screenHeight - y / 1920.0 * g.screenHeight);
    tapAt(sx, sy);
    return 0;
  }
  if (cmd == "back") {
    if (t.size() != 1) return fail(line, 2, "usage: back");
    InputState::of(w).keyDown(Key::Escape);
    frames(1);
    then([&w] { InputState::of(w).keyUp(Key::Escape); });
    frames(1);
    return 0;
  }
  if (cmd == "scene") {
    if (!need(1)) return fail(line, 2, "usage: scene NAME");
    std::string name = joinFrom(t, 1);
    w.scenes().LoadScene(name);
    frames(1);
    // The check waits for a frame after the load request. By then runLine has returned, so line
    // and name are copied and the result goes into status_.
    then([this, &w, line, name] {
      if (w.scenes().activeSceneName() != name) status_ = fail(line, 1, "the scene '" + name + "' did not load (see the log)");
    });
    return 0;
  }
  if (cmd == "clock") {
    if (t.size() != 2) return fail(line, 2, "usage: clock +SECONDS or clock -SECONDS");
    // Only a fake clock can be moved; with any other clock the cast gives null and the line fails
    // with status 2.
    auto* fake = dynamic_cast<FakeClock*>(&w.wallClock());
    if (!fake) return fail(line, 2, "the wall clock is the system's; clock needs a headless run or --now");
    int64_t target = 0;
    std::string error;
    if (!FakeClock::parseJump(t[1], fake->nowMicros(), target, error)) return fail(line, 2, "usage: clock +SECONDS or clock -SECONDS: " + error);
    fake->set(target);
    return 0;
  }
  if (cmd == "background" || cmd == "foreground") {
    // As a phone reports it: leaving loses the focus, then pauses; coming back resumes, then focuses.
    if (t.size() != 1) return fail(line, 2, "usage: " + cmd);
    if (cmd == "background") {
      w.SendApplicationFocus(false);
      w.SendApplicationPause(true);
    } else {
      w.SendApplicationPause(false);
      w.SendApplicationFocus(true);
    }
    frames(1);
    return 0;
  }
  if (cmd == "set") {
    if (t.size() < 4) return fail(line, 2, "usage: set KEY int|float|text VALUE");
    if (!w.store) return fail(line, 2, "no store");
    const std::string& key = t[1];
    const std::string& kind = t[2];
    std::string value = joinFrom(t, 3);
    if (kind == "int") {
      long long v;
      // toInt parses 64 bits, so the range is checked before narrowing: 2147483648 is refused
      // rather than wrapped.
      if (!toInt(value, v) || v < INT32_MIN || v > INT32_MAX) return fail(line, 2, "'" + value + "' is not a 32-bit integer");
      w.store->SetInt(key, static_cast<int32_t>(v));
    } else if (kind == "float") {
      double v;
      if (!toDouble(value, v)) return fail(line, 2, "'" + value + "' is not a number");
      w.store->SetFloat(key, static_cast<float>(v));
    } else if (kind == "text") {
      w.store->SetString(key, value);
    } else {
      return fail(line, 2, "the kind is int, float or text");
    }
    // Saved at once, so the value does not depend on the game saving later.
    if (!w.store->Save()) return fail(line, 1, "the store could not save");
    log::info("script", "saved ", key, "=", value);  // a save that returned (the page's save tests)
    return 0;
  }
  if (cmd == "expect") {
    if (!need(2)) return fail(line, 2, "usage: expect scene|key|active|inactive|text|log ...");
    const std::string& what = t[1];
    if (what == "scene") {
      std::string name = joinFrom(t, 2);
      const std::string& now = w.scenes().activeSceneName();
      return now == name ? 0 : fail(line, 1, "the scene is '" + now + "'");
    }
    if (what == "key") {
      if (t.size() < 4) return fail(line, 2, "usage: expect key KEY VALUE");
      if (!w.store) return fail(line, 2, "no store");
      std::string want = joinFrom(t, 3);
      auto e = w.store->Entry(t[2]);
      if (!e) return fail(line, 1, "the store has no key '" + t[2] + "'");
      std::string have = storeValueText(*e);
      // Text is compared first and is the only test for int and text keys: an int holding 5 does
      // not match 5.0.
      if (have == want) return 0;
      double a, b;
      if (e->kind() == ValueKind::Float && toDouble(want, b)) {
        a = std::get<float>(e->value);
        // The tolerance is 0.0001 for values up to 1 and grows in proportion above that. For 250
        // it is 0.025, so 250.02 passes and 250.03 fails.
        if (std::abs(a - b) <= 1e-4 * std::max(1.0, std::abs(b))) return 0;
      }
      return fail(line, 1, "'" + t[2] + "' holds " + quote(have));
    }
    if (what == "active" || what == "inactive") {
      std::string path = joinFrom(t, 2);
      GameObject* go;
      if (auto e = findObject(path, go); !e.empty()) return fail(line, 1, e);
      bool active = go->activeInHierarchy();
      if (active == (what == "active")) return 0;
      return fail(line, 1, "'" + path + "' is " + (active ? "active" : "inactive"));
    }
    if (what == "text") {
      if (t.size() < 4) return fail(line, 2, "usage: expect text PATH \"...\"");
      // The last word is the expected text and all between is the path, so a text with spaces
      // needs quotes while the path does not: Menu/Play Button "Go now" checks "Go now" at
      // Menu/Play Button.
      std::string want = t.back();
      std::vector<std::string> pathParts(t.begin() + 2, t.end() - 1);
      std::string path = joinFrom(pathParts, 0);
      GameObject* go;
      if (auto e = findObject(path, go); !e.empty()) return fail(line, 1, e);
      auto* text = go->GetComponent<ui::Text>();
      // Falls back to a text below the object, so a button's path can be used to check its label.
      if (!text) text = go->GetComponentInChildren<ui::Text>(true);
      if (!text) return fail(line, 1, "'" + path + "' has no text");
      return text->text == want ? 0 : fail(line, 1, "the text is " + quote(text->text));
    }
    if (what == "log") {
      std::string want = joinFrom(t, 2);
      return sawLog(want) ? 0 : fail(line, 1, "no diagnostic line contains " + quote(want));
    }
    return fail(line, 2, "unknown expectation '" + what + "'");
  }
  if (cmd == "shot") {
    if (t.size() != 2) return fail(line, 2, "usage: shot NAME.png");
    const std::string& name = t[1];
    // No slash and no .. keeps the picture directly inside the shots folder; at least five
    // characters means .png alone is refused.
    if (name.find('/') != std::string::npos || name.find("..") != std::string::npos || name.size() < 5 ||
        name.substr(name.size() - 4) != ".png")
      return fail(line, 2, "a shot is a plain file name ending in .png");
    // Without a folder the line passes, so one script can run with or without pictures.
    if (env_.shotsDir.empty()) {
      log::info("script", "shot ", name, " skipped: no --shots folder");
      return 0;
    }
    auto img = ui::PresentedScreen(w);  // what the player sees: the last frame as it was shown
    if (!img || !env_.codec) return fail(line, 1, "the screen could not be read");
    std::error_code ec;
    // ec is not looked at; the result of savePng decides whether the line passes.
    std::filesystem::create_directories(env_.shotsDir, ec);
    std::string error;
    if (!env_.codec->savePng(*img, env_.shotsDir / name, &error)) return fail(line, 1, "cannot save the shot: " + error);
    log::info("script", "shot ", (env_.shotsDir / name).string());
    return 0;
  }
  if (cmd == "dump") {
    std::fputs(DumpTree(w).c_str(), stdout);
    // Flushed at once, so the tree is out before the next line plays.
    std::fflush(stdout);
    return 0;
  }
  return fail(line, 2, "unknown command '" + cmd + "'");
}

}  // namespace eng
