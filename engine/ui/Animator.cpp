/*
 * Loads keyframe clips from JSON and plays them on an object and the objects below it. LoadClip
 * reads and checks a file once per world, and animators share the read-only result. resolve()
 * merges the scene's states with those of the controller file on first use, so Play and HasState
 * work before Start has run. Play picks a clip and rewinds, Update moves time_ on, and apply()
 * writes the values for time_ into the targets.
 */
#include "engine/ui/Animator.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <variant>

#include "engine/content/SceneFile.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"

namespace eng::ui {

// A new value needs a name in parseClip's table and a case in two switches: the one there that
// reads keys and the one in apply() that writes them.
enum class Prop { Position, Scale, Rotation, Alpha, Color, Sprite, Active };

// Only the fields that suit the track's Prop are filled: rotation and alpha use v[0], position and
// scale v[0] and v[1], colour all four as r, g, b, a. Sprite and active tracks use `sprite` and
// `on`.
struct AnimKey {
  float t = 0;
  float v[4] = {0, 0, 0, 0};
  Sprite sprite;
  bool on = false;
};

// parseClip leaves `keys` sorted by time and with at least one entry; apply() relies on both, as
// it reads keys[i] from index 0 without a check.
struct AnimTrack {
  std::string path;
  Prop prop;
  std::vector<AnimKey> keys;
};

struct AnimClip {
  std::string name;
  float length = 0;
  bool loop = false;
  std::vector<AnimTrack> tracks;
};

namespace {

// Keyed by clip name. A null entry marks a clip that failed to load, so its error is logged once
// and the file is not read again in this world.
struct ClipCache {
  std::map<std::string, std::shared_ptr<const AnimClip>> clips;
};

// Throws on the first bad track or key, so one mistake rejects the whole clip. `label` and the
// track's number, counted from 1, go into the message.
AnimClip parseClip(const Json& doc, const std::string& label) {
  AnimClip c;
  if (!doc.is_object()) throw SceneError(label + ": a clip is an object with \"tracks\"");
  c.loop = doc.value("loop", false);
  const Json& tracks = doc.value("tracks", Json::array());
  if (!tracks.is_array()) throw SceneError(label + ": \"tracks\" must be a list");
  float last = 0;
  for (size_t ti = 0; ti < tracks.size(); ++ti) {
    const Json& tj = tracks[ti];
    std::string where = label + ": track " + std::to_string(ti + 1);
    if (!tj.is_object()) throw SceneError(where + " must be an object");
    AnimTrack t;
    t.path = tj.value("path", std::string());
    std::string prop = tj.value("property", std::string());
    static const std::map<std::string, Prop> props = {{"position", Prop::Position}, {"scale", Prop::Scale},
                                                      {"rotation", Prop::Rotation}, {"alpha", Prop::Alpha},
                                                      {"color", Prop::Color},       {"sprite", Prop::Sprite},
                                                      {"active", Prop::Active}};
    auto p = props.find(prop);
    if (p == props.end())
      throw SceneError(where + ": unknown property '" + prop + "' (position, scale, rotation, alpha, color, sprite, active)");
    t.prop = p->second;
    const Json& keys = tj.value("keys", Json::array());
    if (!keys.is_array() || keys.empty()) throw SceneError(where + ": needs \"keys\": [[time, value], ...]");
    for (auto& kj : keys) {
      if (!kj.is_array() || kj.size() != 2 || !kj[0].is_number()) throw SceneError(where + ": a key is [time, value]");
      AnimKey k;
      k.t = kj[0].get<float>();
      const Json& v = kj[1];
      switch (t.prop) {
        case Prop::Rotation:
        case Prop::Alpha:
          if (!v.is_number()) throw SceneError(where + ": " + prop + " keys hold numbers");
          k.v[0] = v.get<float>();
          break;
        case Prop::Position:
        case Prop::Scale:
          if (!v.is_array() || v.size() < 2 || !v[0].is_number() || !v[1].is_number())
            throw SceneError(where + ": " + prop + " keys hold [x, y]");
          k.v[0] = v[0].get<float>();
          k.v[1] = v[1].get<float>();
          break;
        case Prop::Color: {
          Color col;
          LoadContext ctx;
          try {
            FieldCodec<Color>::read(col, v, ctx);
          } catch (const SceneError& e) {
            // Thrown again to put the clip and track in front of the codec's own message.
            throw SceneError(where + ": " + e.what());
          }
          k.v[0] = col.r;
          k.v[1] = col.g;
          k.v[2] = col.b;
          k.v[3] = col.a;
          break;
        }
        case Prop::Sprite: {
          if (!v.is_string()) throw SceneError(where + ": sprite keys hold sprite names");
          std::string error;
          // Sprite names are looked up while loading, in the current world, so an unknown name
          // rejects the clip here and apply() only has to copy the result.
          k.sprite = Graphics::of(World::current()).sprites.find(v.get<std::string>(), &error);
          if (!k.sprite) throw SceneError(where + ": " + error);
          break;
        }
        case Prop::Active:
          if (!v.is_boolean()) throw SceneError(where + ": active keys hold true or false");
          k.on = v.get<bool>();
          break;
      }
      t.keys.push_back(k);
    }
    // The file may list keys in any order. The sort is stable so that keys with equal times keep
    // their file order: with [1, 0] then [1, 5] the value jumps to 5 at time 1, because apply()
    // takes the last key at or before now.
    std::stable_sort(t.keys.begin(), t.keys.end(), [](const AnimKey& a, const AnimKey& b) { return a.t < b.t; });
    last = std::max(last, t.keys.back().t);
    c.tracks.push_back(std::move(t));
  }
  // A length in the file wins over the last key's time. With keys up to 1.8 and length 2 the last
  // values hold for 0.2 seconds; a shorter length cuts off the keys after it.
  c.length = doc.contains("length") && doc["length"].is_number() ? doc["length"].get<float>() : last;
  return c;
}

}  // namespace

// An empty name, or one containing "..", is refused before a path is looked up, and is cached as
// null like a broken file.
std::shared_ptr<const AnimClip> LoadClip(const std::string& name) {
  World& w = World::current();
  auto& cache = w.module<ClipCache>();
  if (auto it = cache.clips.find(name); it != cache.clips.end()) return it->second;
  std::string label = "anims/" + name + ".json";
  std::shared_ptr<const AnimClip> clip;
  if (name.empty() || name.find("..") != std::string::npos) {
    log::error("animator", "not a clip name: '", name, "'");
  } else {
    try {
      auto c = std::make_shared<AnimClip>(parseClip(ReadJsonFile(ContentFile(w, label), label), label));
      c->name = name;
      clip = c;
    } catch (const SceneError& e) {
      log::error("animator", e.what());
    }
  }
  cache.clips[name] = clip;
  return clip;
}

void Animator::Describe(TypeBuilder<Animator>& t) {
  t.field("controller", &Animator::controller);
  t.field("states", &Animator::states);
  t.field("defaultState", &Animator::defaultState);
  t.field("speed", &Animator::speed);
  t.field("unscaledTime", &Animator::unscaledTime);
}

// Runs once. The flag is set before anything is read, so a broken controller is not tried again,
// and later edits to `states` or `controller` have no effect. The scene's states go in first and
// Play takes the first match, so they win over controller states of the same name. Returns true
// even after an error.
bool Animator::resolve() {
  if (resolved_) return true;
  resolved_ = true;
  all_ = states;
  if (!controller.empty()) {
    std::string label = "anims/" + controller + ".json";
    try {
      Json doc = ReadJsonFile(ContentFile(world(), label), label);
      const Json& st = doc.value("states", Json::object());
      if (!st.is_object()) throw SceneError(label + ": \"states\" maps state names to clip names");
      for (auto& [name, clip] : st.items()) {
        if (!clip.is_string()) throw SceneError(label + ": state '" + name + "' must name a clip");
        all_.push_back({name, clip.get<std::string>()});
      }
      if (defaultState.empty()) defaultState = doc.value("default", std::string());
    } catch (const SceneError& e) {
      log::error("animator", e.what());
    } catch (const Json::exception& e) {
      // Reached, for example, when "default" is not a string, since value() then throws a type
      // error. States added before the error stay in all_.
      log::error("animator", label, ": ", e.what());
    }
  }
  return true;
}

bool Animator::HasState(const std::string& state) {
  resolve();
  return std::any_of(all_.begin(), all_.end(), [&](const AnimState& s) { return s.name == state; });
}

// Nothing is assigned until the clip is there, so an unknown state or a broken clip leaves the
// current one playing.
void Animator::Play(const std::string& state) {
  resolve();
  for (auto& s : all_) {
    if (s.name != state) continue;
    auto clip = LoadClip(s.clip);
    if (!clip) return;
    clip_ = clip;
    current_ = state;
    time_ = 0;
    playing_ = true;
    // Shows the first frame at once rather than at the next Update.
    apply();
    return;
  }
  log::error("animator", gameObject()->path(), ": no state '", state, "'");
}

// A state that code has already played is kept. resolve() must come first, as it may fill
// defaultState from the controller.
void Animator::Start() {
  resolve();
  if (current_.empty() && !defaultState.empty()) Play(defaultState);
}

void Animator::Update() {
  if (!playing_ || !clip_) return;
  float dt = (unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed;
  time_ += dt;
  if (clip_->loop && clip_->length > 0) {
    // Keeps the remainder, so a loop loses no time: with length 2, time 2.1 becomes 0.1. A looping
    // clip of length 0 takes the other branch, as fmod by zero gives NaN.
    time_ = std::fmod(time_, clip_->length);
  } else if (time_ >= clip_->length) {
    // Set back to the end before the last apply(), so the final pose is exact however far the
    // frame overshot.
    time_ = clip_->length;
    apply();
    playing_ = false;  // holds the last frame
    return;
  }
  apply();
}

// Targets are looked up by path on every call; a track whose object is not found is skipped for
// that call only.
void Animator::apply() {
  if (!clip_) return;
  for (const AnimTrack& t : clip_->tracks) {
    GameObject* target = t.path.empty() ? gameObject() : gameObject()->Find(t.path);
    if (!target) continue;
    // The key at or before now, and the next one.
    size_t i = 0;
    while (i + 1 < t.keys.size() && t.keys[i + 1].t <= time_) ++i;
    const AnimKey& a = t.keys[i];
    const AnimKey& b = i + 1 < t.keys.size() ? t.keys[i + 1] : a;
    // For keys [0, 1] and [0.5, 0] at time 0.125, f is 0.25 and lerp(0) gives 0.75. Past the last
    // key b is a itself, so f stays 0 and the value holds; the b.t > a.t test also avoids dividing
    // by zero.
    float f = (b.t > a.t && time_ > a.t) ? std::clamp((time_ - a.t) / (b.t - a.t), 0.0f, 1.0f) : 0.0f;
    if (time_ < a.t) f = 0;
    auto lerp = [&](int c) { return a.v[c] + (b.v[c] - a.v[c]) * f; };
    switch (t.prop) {
      // Keys hold x and y only, so z is carried over from the target.
      case Prop::Position:
        if (target->hasRect) target->rect.anchoredPosition = {lerp(0), lerp(1)};
        else target->transform.localPosition = {lerp(0), lerp(1), target->transform.localPosition.z};
        break;
      case Prop::Scale: target->transform.localScale = {lerp(0), lerp(1), target->transform.localScale.z}; break;
      case Prop::Rotation: target->transform.localRotation = lerp(0); break;
      case Prop::Alpha:
        // Only the first of these that exists is written: with a CanvasGroup present, the
        // graphic's own alpha stays as it is.
        if (auto* g = target->GetComponent<CanvasGroup>()) g->alpha = lerp(0);
        else if (auto* gr = target->GetComponent<Graphic>()) gr->color.a = lerp(0);
        else if (auto* sr = target->GetComponent<SpriteRenderer>()) sr->color.a = lerp(0);
        break;
      case Prop::Color: {
        Color c{lerp(0), lerp(1), lerp(2), lerp(3)};
        if (auto* gr = target->GetComponent<Graphic>()) gr->color = c;
        else if (auto* sr = target->GetComponent<SpriteRenderer>()) sr->color = c;
        break;
      }
      case Prop::Sprite:
        if (auto* im = target->GetComponent<Image>()) im->sprite = a.sprite;
        else if (auto* sr = target->GetComponent<SpriteRenderer>()) sr->sprite = a.sprite;
        break;
      case Prop::Active:
        // The animator's own object is left out, so an active track with an empty path does
        // nothing. SetActive is called only on a change.
        if (target != gameObject() && target->activeSelf() != a.on) target->SetActive(a.on);
        break;
    }
  }
}

ENG_COMPONENT(Animator)

}  // namespace eng::ui

void eng::FieldCodec<eng::ui::AnimState>::read(eng::ui::AnimState& v, const eng::Json& j, eng::LoadContext&) {
  // Both fields are checked before v is written, so a malformed entry leaves it untouched.
  if (!j.is_object() || !j.contains("name") || !j["name"].is_string() || !j.contains("clip") || !j["clip"].is_string())
    throw SceneError("a state is {\"name\": \"EyeBlink\", \"clip\": \"eye_blink\"}");
  v.name = j["name"].get<std::string>();
  v.clip = j["clip"].get<std::string>();
}
