/*
 * Checks how scene files become live objects and how one scene replaces another. A test writes
 * JSON scenes and prefabs into a temporary folder, points a World's contentDir at it, and loads
 * either at once, on the next frame or in the background. Results are read from the world, from
 * the shared journal that Probe components write to, and from captured log lines. The journal
 * outlives a single test, so tests that read it clear it first.
 */
#include "engine/core/SceneManager.hpp"

#include <gtest/gtest.h>

#include "engine/content/SceneFile.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Service.hpp"
#include "engine/core/World.hpp"
#include "support/Probe.hpp"

using eng::GameObject;
using eng::World;
using testing_support::journal;
using testing_support::Probe;

namespace {

constexpr double kStep = 1.0 / 60;

// A service with one field. The scene change test uses it to tell a kept instance from a freshly
// loaded one.
class Registry : public eng::Service<Registry> {
 public:
  int value = 0;
  static void Describe(eng::TypeBuilder<Registry>& t) { t.field("value", &Registry::value); }
};

// A component with one member for each kind of value a scene file can fill here: an object
// reference, a component reference, bindings and a plain number. Its operations append to calls,
// so a test can see which ran, in what order and with which arguments.
class Screen : public eng::Behaviour {
 public:
  eng::Ref<GameObject> popup;
  eng::Ref<Probe> probe;
  std::vector<eng::Binding> onTap;
  int coast = 1000;  // a setting with a built-in default
  std::vector<std::string> calls;
  // The strings given here are the names used in the JSON below, such as "coast" or
  // "Screen.Select". Renaming one breaks the scene texts and the expected error messages, but not
  // the build.
  static void Describe(eng::TypeBuilder<Screen>& t) {
    t.field("popup", &Screen::popup).field("probe", &Screen::probe).field("onTap", &Screen::onTap);
    t.field("coast", &Screen::coast);
    t.op("Select", &Screen::Select).op("Open", &Screen::Open).op("Toggle", &Screen::Toggle);
  }
  void Select(int category) { calls.push_back("Select " + std::to_string(category)); }
  void Open(GameObject* target) { calls.push_back("Open " + (target ? target->name : "null")); }
  void Toggle(bool on, std::string why) { calls.push_back(std::string("Toggle ") + (on ? "on " : "off ") + why); }
};

// A content folder for one test, removed with its files when the object goes. Declare it before
// the World that reads from it, so that it is destroyed last.
struct Content {
  std::string dir = testing_support::makeTempDir("vestora-scenes");
  ~Content() { testing_support::removeTree(dir); }
  void scene(const std::string& name, const std::string& json) {
    testing_support::writeFile(dir + "/scenes/" + name + ".json", json);
  }
  void prefab(const std::string& name, const std::string& json) {
    testing_support::writeFile(dir + "/prefabs/" + name + ".json", json);
  }
};

// Collects log lines while it lives. The sink holds this object's address, so an instance must not
// be copied or moved.
struct LogCapture {
  std::vector<std::string> lines;
  int id;
  LogCapture() { id = eng::log::addSink([this](eng::log::Level, const std::string& l) { lines.push_back(l); }); }
  ~LogCapture() { eng::log::removeSink(id); }
  bool has(const std::string& part) const {
    for (auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
};

const char* kTwoProbes = R"({"objects": [
  {"name": "Root", "components": [{"type": "Probe", "label": "%s"}]}
]})";

// Fills in the label by a plain text replacement. A quote or backslash in the label would break
// the JSON, as nothing is escaped.
std::string probes(const std::string& label) {
  std::string s = kTwoProbes;
  s.replace(s.find("%s"), 2, label);
  return s;
}

}  // namespace

// Registration stands outside the unnamed namespace, after both types are complete.
ENG_COMPONENT(Registry)
ENG_COMPONENT(Screen)

TEST(Scenes, ReferencesBindingsAndSettingsFromTheFile) {
  Content c;
  c.prefab("Card", R"({"objects": [{"name": "Card", "components": [{"type": "Probe", "label": "card"}]}]})");
  // References are paths from a root object down, and Manager stands after the Canvas it points
  // into. Popup starts inactive and must still be found. The prefab entry gives its own name and
  // position, so Card becomes FirstCard. The first three bindings name no target and run on the
  // Screen of their own object, while Probe.Note has to name the object that carries the Probe.
  c.scene("Coordi", R"({"objects": [
    {"name": "Canvas", "children": [
      {"name": "Popup", "active": false},
      {"name": "Tabs", "children": [{"name": "Tab5", "components": [{"type": "Probe", "label": "tab"}]}]},
      {"prefab": "Card", "name": "FirstCard", "position": [1, 2]}
    ]},
    {"name": "Manager", "components": [{"type": "Screen", "popup": "Canvas/Popup", "probe": "Canvas/Tabs/Tab5",
      "coast": 500,
      "onTap": [{"call": "Screen.Select", "args": [3]}, {"call": "Screen.Open", "args": ["Canvas/Popup"]},
                {"call": "Screen.Toggle", "args": [true, "why"]}, {"call": "Probe.Note", "args": ["hi"], "target": "Canvas/Tabs/Tab5"}]}]}
  ]})");
  World w;
  w.contentDir = c.dir;
  journal().clear();
  ASSERT_TRUE(w.scenes().LoadSceneNow("Coordi"));
  auto* screen = w.FindObjectOfType<Screen>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->popup.get(), w.Find("Canvas/Popup"));
  EXPECT_EQ(screen->probe.get(), w.Find("Canvas/Tabs/Tab5")->GetComponent<Probe>());
  EXPECT_EQ(screen->coast, 500);
  GameObject* card = w.Find("Canvas/FirstCard");
  ASSERT_NE(card, nullptr);
  // Two numbers in the file set x and y; z stays 0.
  EXPECT_EQ(card->transform.localPosition, (eng::Vec3{1, 2, 0}));
  EXPECT_EQ(card->GetComponent<Probe>()->label, "card");
  for (auto& b : screen->onTap) b.Invoke();
  // "Open Popup" also proves that the path argument arrived as a real object, since a null target
  // would give "Open null".
  EXPECT_EQ(screen->calls, (std::vector<std::string>{"Select 3", "Open Popup", "Toggle on why"}));
  EXPECT_EQ(journal().back(), "tab.Note(hi)");
  EXPECT_EQ(w.scenes().activeSceneName(), "Coordi");
}

// Loads one faulty scene per row and looks for the expected words in the log. The messages carry
// the object path, so a fault in a child reads A/B rather than just B.
TEST(Scenes, LoadErrorsNameTheFileAndTheObjectPath) {
  struct Case {
    const char* what;
    const char* objects;
    // Part of a log line is enough here: has() searches inside the lines, so the text before and
    // after may change.
    const char* message;
  } cases[] = {
      {"unknown component", R"([{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}])",
       "Bad.json: A/B: unknown component type 'Nope'"},
      {"unknown field", R"([{"name": "A", "components": [{"type": "Screen", "coats": 1}]}])",
       "Bad.json: A: Screen has no field 'coats'"},
      {"wrong field kind", R"([{"name": "A", "components": [{"type": "Screen", "coast": "lots"}]}])",
       "Bad.json: A: Screen.coast: expected a number"},
      {"missing reference", R"([{"name": "A", "components": [{"type": "Screen", "popup": "Canvas/Gone"}]}])",
       "Bad.json: A: no object at 'Canvas/Gone'"},
      {"unknown operation", R"([{"name": "A", "components": [{"type": "Screen", "onTap": [{"call": "Screen.Fly"}]}]}])",
       "Bad.json: A: Screen.onTap: [0]: unknown operation 'Screen.Fly'"},
      {"wrong argument count",
       R"([{"name": "A", "components": [{"type": "Screen", "onTap": [{"call": "Screen.Select", "args": []}]}]}])",
       "'Screen.Select' takes 1 argument(s), got 0"},
      {"wrong argument kind",
       R"([{"name": "A", "components": [{"type": "Screen", "onTap": [{"call": "Screen.Select", "args": ["3"]}]}]}])",
       "argument 1 of 'Screen.Select' must be int"},
      {"missing prefab", R"([{"name": "A", "children": [{"prefab": "Ghost"}]}])", "Bad.json: A/Ghost: no prefab 'Ghost'"},
  };
  for (auto& k : cases) {
    Content c;
    // The table holds just the objects array; this wraps it into a full scene.
    c.scene("Bad", std::string(R"({"objects": )") + k.objects + "}");
    c.scene("Good", probes("good"));
    World w;
    w.contentDir = c.dir;
    // A good scene goes in first, so that after the failure there is something to lose: its name
    // must stay active and its Root must still exist.
    ASSERT_TRUE(w.scenes().LoadSceneNow("Good"));
    LogCapture log;
    EXPECT_FALSE(w.scenes().LoadSceneNow("Bad")) << k.what;
    EXPECT_TRUE(log.has(k.message)) << k.what << "\n got: " << (log.lines.empty() ? "" : log.lines.back());
    EXPECT_EQ(w.scenes().activeSceneName(), "Good") << "a broken scene leaves the current one: " << k.what;
    EXPECT_NE(w.Find("Root"), nullptr) << k.what;
  }
  Content c;
  World w;
  w.contentDir = c.dir;
  LogCapture log;
  EXPECT_FALSE(w.scenes().LoadSceneNow("Missing"));
  EXPECT_TRUE(log.has("Missing.json: cannot read"));
  // A name that climbs out of the scenes folder must be refused as well.
  EXPECT_FALSE(w.scenes().LoadSceneNow("../etc/passwd"));
}

TEST(Scenes, ASceneChangeKeepsPersistentObjectsAndDestroysTheRest) {
  Content c;
  c.scene("One", R"({"objects": [{"name": "Services", "components": [{"type": "Registry", "value": 7}]},
                                 {"name": "Screen1", "components": [{"type": "Probe", "label": "one"}]}]})");
  c.scene("Two", R"({"objects": [{"name": "Services", "components": [{"type": "Registry", "value": 9}]},
                                 {"name": "Screen2", "components": [{"type": "Probe", "label": "two"}]}]})");
  World w;
  w.contentDir = c.dir;
  ASSERT_TRUE(w.scenes().LoadSceneNow("One"));
  Registry* first = Registry::instance();
  ASSERT_NE(first, nullptr);
  first->value = 8;  // an in-memory change the service keeps
  int loaded = 0;
  // Adds 1 for "Two" and 0 for another name, so the count of 1 checks the name and the number of
  // calls together.
  w.scenes().sceneLoaded.connect([&](const std::string& n) { loaded += (n == "Two"); });
  journal().clear();
  w.scenes().LoadScene("Two");
  // The requested change is carried out within this single frame, including Start of the new
  // objects.
  w.Frame(kStep);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(w.Find("Screen1"), nullptr);
  EXPECT_NE(w.Find("Screen2"), nullptr);
  EXPECT_EQ(Registry::instance(), first) << "the first service stays; the duplicate removed itself";
  // The value tells the instances apart: the files would give 7 or 9, so 8 can only be the first
  // object with its change in memory.
  EXPECT_EQ(first->value, 8);
  EXPECT_EQ(w.FindObjectsOfType<Registry>().size(), 1u);
  // The old scene is taken down completely before the new one wakes. Code in Awake may therefore
  // count on the old scene's objects having had OnDestroy.
  EXPECT_EQ(journal(), (std::vector<std::string>{"one.OnDisable", "one.OnDestroy", "two.Awake", "two.OnEnable", "two.Start"}));
}

TEST(Services, LookupSearchesTheSceneThenReportsNoSingleton) {
  World w;
  {
    LogCapture log;
    // With no such component in the world, the lookup returns null and says so in the log. An
    // instance from an earlier test's world must not turn up here.
    EXPECT_EQ(Registry::instance(), nullptr);
    EXPECT_TRUE(log.has("no Singleton obj"));
  }
  GameObject* go = w.CreateObject("Services");
  go->AddComponent<Registry>()->value = 3;
  // The failed lookup above must not be remembered: a service added later is found.
  EXPECT_EQ(Registry::instance()->value, 3);
}

TEST(Scenes, BackgroundLoadReportsProgressHoldsAtNinetyAndActivatesOnce) {
  Content c;
  c.scene("Start", probes("start"));
  c.scene("Home", probes("home"));
  World w;
  w.contentDir = c.dir;
  ASSERT_TRUE(w.scenes().LoadSceneNow("Start"));
  int prepared = 0;
  w.scenes().prepareBudgetSeconds = 0;  // one task a frame, so progress is visible
  // The preparer adds its work to the list instead of doing it, so the manager can spread the four
  // tasks over frames.
  w.scenes().addPreparer([&](const nlohmann::json&, std::vector<std::function<void()>>& tasks) {
    for (int i = 0; i < 4; ++i) tasks.push_back([&] { ++prepared; });
  });
  int loaded = 0;
  w.scenes().sceneLoaded.connect([&](const std::string&) { ++loaded; });

  auto op = w.scenes().LoadSceneAsync("Home");
  op->allowSceneActivation = false;
  std::vector<float> progress;
  // Eight frames for four tasks leave spare ones at the end, which show that progress waits at 0.9
  // and does not creep on.
  for (int i = 0; i < 8; ++i) {
    w.Frame(kStep);
    progress.push_back(op->progress);
  }
  EXPECT_EQ(prepared, 4);
  // Equal neighbours are allowed, so the check is that progress does not go backwards.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_LT(progress.front(), 0.9f) << "real progress, not a jump";
  EXPECT_FLOAT_EQ(progress.back(), 0.9f) << "held while activation is held back";
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(w.scenes().activeSceneName(), "Start");
  EXPECT_EQ(loaded, 0);

  // The flag may be set long after the load is ready; the next frame then swaps the scenes and
  // finishes the operation.
  op->allowSceneActivation = true;
  w.Frame(kStep);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_EQ(w.scenes().activeSceneName(), "Home");
  // One more frame gives a second sceneLoaded signal the chance to show up, which the count of 1
  // rules out.
  w.Frame(kStep);
  EXPECT_EQ(loaded, 1);
}

// A loader waits for 0.9 before it lets the scene activate: whatever the number of pictures
// a scene prepares, the prepared state must reach it exactly.
TEST(Scenes, BackgroundLoadReachesNinetyExactlyForAnyNumberOfTasks) {
  Content c;
  c.scene("Start", probes("start"));
  c.scene("Home", probes("home"));
  // Starts at 0, where a share worked out as done / total would divide by zero. The many counts
  // matter because steps such as 0.9 / n, added up in floating point, can end just below 0.9 for
  // some n and not for others.
  for (int n = 0; n <= 400; ++n) {
    World w;
    w.contentDir = c.dir;
    ASSERT_TRUE(w.scenes().LoadSceneNow("Start"));
    // Above the largest count of 400, so the limit per frame does not split the work and one frame
    // is enough.
    w.scenes().prepareTasksPerFrame = 1000;
    w.scenes().addPreparer([n](const nlohmann::json&, std::vector<std::function<void()>>& tasks) {
      for (int i = 0; i < n; ++i) tasks.push_back([] {});
    });
    auto op = w.scenes().LoadSceneAsync("Home");
    op->allowSceneActivation = false;
    w.Frame(kStep);
    // No tolerance here: a loader that tests for progress >= 0.9 would wait forever on a value one
    // rounding step lower.
    ASSERT_GE(op->progress, 0.9f) << n << " tasks";
  }
}
