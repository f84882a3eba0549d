/*
 * Drives a world of objects through activation, frames and destruction, and compares the events
 * its probes write to a shared journal with exact expected lists. The journal outlives a single
 * test, so it is cleared before the part under observation. Changes made outside a frame take
 * effect at once, while those asked for during Update are partly held back until the flush at the
 * frame's end. Further tests cover references to destroyed objects, tree lookup and reparenting,
 * copying of templates, and the seeded random source.
 */
#include "engine/core/World.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "support/Probe.hpp"

using eng::GameObject;
using eng::Ref;
using eng::World;
using testing_support::journal;
using testing_support::Probe;

namespace {

// Passing nullptr as the parent makes a root. The probe wakes inside this call when the object is
// active in the hierarchy, so a test that wants later events only has to clear the journal
// afterwards.
GameObject* probed(World& w, const char* name, GameObject* parent) {
  GameObject* go = w.CreateObject(name, parent);
  go->AddComponent<Probe>();
  return go;
}

using Events = std::vector<std::string>;

}  // namespace

// One tree, A(B, C(D)), walked through activation, frames, deactivation and destruction.
TEST(Lifecycle, OrderThroughActivationAndDestroy) {
  World w;
  journal().clear();
  GameObject* a = w.CreateObject("A");
  // Switched off before the probe is added, since a component added to an active object wakes
  // immediately and the first step expects silence.
  a->SetActive(false);
  a->AddComponent<Probe>();
  probed(w, "B", a);
  GameObject* c = probed(w, "C", a);
  GameObject* d = probed(w, "D", c);
  // D is off in its own right, so activating A wakes B and C but must pass over D.
  d->SetActive(false);

  struct Step {
    const char* what;
    std::function<void()> act;
    Events expected;
  };
  // The steps share one tree and build on each other, so their order matters. In the last one A
  // has no OnDisable, because the step before had already disabled its probe.
  std::vector<Step> steps = {
      {"nothing wakes while inactive", [] {}, {}},
      {"activate the root: parent first, an inactive child stays asleep",
       [&] { a->SetActive(true); },
       {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "C.Awake", "C.OnEnable"}},
      {"the first frame starts them", [&] { w.Frame(1.0 / 60); }, {"A.Start", "B.Start", "C.Start"}},
      {"a second frame starts nothing again", [&] { w.Frame(1.0 / 60); }, {}},
      {"deactivate the root", [&] { a->SetActive(false); }, {"A.OnDisable", "B.OnDisable", "C.OnDisable"}},
      {"activating a child under an inactive parent does nothing yet", [&] { d->SetActive(true); }, {}},
      {"reactivate: enabled again, D wakes for the first time",
       [&] { a->SetActive(true); },
       {"A.OnEnable", "B.OnEnable", "C.OnEnable", "D.Awake", "D.OnEnable"}},
      {"disabling a component alone", [&] { a->GetComponent<Probe>()->setEnabled(false); }, {"A.OnDisable"}},
      {"destroy: every OnDisable first, then every OnDestroy, parent first",
       [&] { w.Destroy(a); },
       {"B.OnDisable", "C.OnDisable", "D.OnDisable", "A.OnDestroy", "B.OnDestroy", "C.OnDestroy", "D.OnDestroy"}},
  };
  for (auto& s : steps) {
    // Clearing here makes each expected list hold the events of its own step only.
    journal().clear();
    s.act();
    EXPECT_EQ(journal(), s.expected) << s.what;
  }
  EXPECT_EQ(w.roots().size(), 0u);
}

TEST(Lifecycle, ComponentAddedToActiveObjectWakesAtOnceAndStartsNextFrame) {
  World w;
  journal().clear();
  GameObject* go = w.CreateObject("X");
  go->AddComponent<Probe>();
  EXPECT_EQ(journal(), (Events{"X.Awake", "X.OnEnable"}));
  w.Frame(1.0 / 60);
  EXPECT_EQ(journal(), (Events{"X.Awake", "X.OnEnable", "X.Start"}));
  // The count is already 1, so Start and the first Update happen in the same frame.
  EXPECT_EQ(go->GetComponent<Probe>()->updates, 1);
}

namespace {
// Destroys its victim and creates a newcomer in Update, checking nothing changes before the flush.
class Mutator : public eng::Behaviour {
 public:
  Ref<GameObject> victim;
  Ref<GameObject> made;
  bool victimStillThere = false;
  size_t rootsDuringUpdate = 0;

 protected:
  void Update() override {
    // Together with the reset at the end, this limits the work to one frame. A second run would
    // replace made with another newcomer, and the test's later checks on the first would fail.
    if (!victim) return;
    world().Destroy(victim.get());
    // Read straight after Destroy: the reference must still resolve, because destruction asked for
    // during Update waits for the flush.
    victimStillThere = static_cast<bool>(victim);
    made = world().CreateObject("Newcomer");
    made->AddComponent<Probe>();
    rootsDuringUpdate = world().roots().size();
    victim = nullptr;
  }
};
}  // namespace

TEST(Lifecycle, StructuralChangesDuringUpdateApplyAtTheFlush) {
  World w;
  journal().clear();
  GameObject* victim = probed(w, "Victim", nullptr);
  // The references are taken before the frame because the raw pointer must not be used once the
  // flush has destroyed the object, whereas a Ref can still be asked.
  Ref<GameObject> victimRef = victim;
  Ref<Probe> victimProbe = victim->GetComponent<Probe>();
  auto* m = w.CreateObject("Mutator")->AddComponent<Mutator>();
  m->victim = victim;
  // Drops the victim's Awake and OnEnable, which were journalled while the scene was being set up.
  journal().clear();
  w.Frame(1.0 / 60);  // starts both; the mutator's Update destroys and creates
  EXPECT_TRUE(m->victimStillThere) << "the victim is there until the flush";
  EXPECT_FALSE(victimRef) << "and gone after it";
  EXPECT_FALSE(victimProbe) << "its components too";
  ASSERT_TRUE(m->made);
  // The newcomer wakes during Update, ahead of the victim's OnDisable at the flush. It has no
  // Start here, as that waits for the next frame.
  EXPECT_EQ(journal(), (Events{"Victim.Start", "Newcomer.Awake", "Newcomer.OnEnable", "Victim.OnDisable", "Victim.OnDestroy"}));
  EXPECT_EQ(m->made->GetComponent<Probe>()->updates, 0) << "a newcomer updates from the next frame";
  w.Frame(1.0 / 60);
  EXPECT_EQ(m->made->GetComponent<Probe>()->updates, 1);
}

TEST(Refs, TurnNullWhenTheObjectIsGoneAndStayNullWhenTheSlotIsReused) {
  World w;
  GameObject* a = w.CreateObject("A");
  Ref<GameObject> ra = a;
  Ref<Probe> rp = a->AddComponent<Probe>();
  EXPECT_EQ(ra.get(), a);
  w.Destroy(a);
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rp);
  GameObject* b = w.CreateObject("B");  // takes a freed slot
  // The old handle must not resolve to B even if B occupies the same slot, so a Ref has to tell
  // successive occupants apart.
  EXPECT_FALSE(ra);
  EXPECT_EQ(Ref<GameObject>(b)->name, "B");
}

TEST(Tree, FindByPathTypeAndSiblingOrder) {
  World w;
  GameObject* canvas = w.CreateObject("Canvas");
  GameObject* bg = w.CreateObject("Bg", canvas);
  GameObject* top = w.CreateObject("Top", bg);
  GameObject* like = probed(w, "LikeButton", top);
  GameObject* other = w.CreateObject("Other", canvas);
  other->SetActive(false);
  probed(w, "Hidden", other);

  EXPECT_EQ(w.Find("Canvas/Bg/Top/LikeButton"), like);
  EXPECT_EQ(canvas->Find("Bg/Top"), top);
  EXPECT_EQ(w.Find("Canvas/Bg/Nope"), nullptr);
  EXPECT_EQ(like->path(), "Canvas/Bg/Top/LikeButton");
  // Hidden is active itself but sits under the inactive Other, so the default search leaves it
  // out. Passing true includes it and gives 2.
  EXPECT_EQ(w.FindObjectsOfType<Probe>().size(), 1u);
  EXPECT_EQ(w.FindObjectsOfType<Probe>(true).size(), 2u);

  other->SetSiblingIndex(0);
  EXPECT_EQ(canvas->child(0), other);
  // The move carries the whole subtree along, and path() follows the current parents, so Bg drops
  // out of the button's path.
  top->SetParent(canvas);
  EXPECT_EQ(like->path(), "Canvas/Top/LikeButton");
  // The button is a descendant of Top, so the call must leave the tree as it was.
  top->SetParent(like);  // a cycle is refused
  EXPECT_EQ(top->parent(), canvas);
}

TEST(Tree, ReparentingUnderAnInactiveParentDisables) {
  World w;
  journal().clear();
  GameObject* off = w.CreateObject("Off");
  off->SetActive(false);
  GameObject* x = probed(w, "X", nullptr);
  journal().clear();
  x->SetParent(off);
  // Only the parent's state turned X off. Its own SetActive was never called.
  EXPECT_EQ(journal(), (Events{"X.OnDisable"}));
  EXPECT_FALSE(x->activeInHierarchy());
}

TEST(Instantiate, DeepCopyWithReferencesPointingIntoTheCopy) {
  World w;
  struct Holder {};
  GameObject* templ = w.CreateObject("Card");
  templ->SetActive(false);
  auto* p = templ->AddComponent<Probe>();
  p->label = "card";
  GameObject* face = w.CreateObject("Face", templ);
  face->transform.localPosition = {3, 4, 0};

  GameObject* list = w.CreateObject("List");
  journal().clear();
  GameObject* copy = eng::Instantiate(templ, list);
  EXPECT_TRUE(journal().empty()) << "an inactive template gives an inactive copy";
  copy->SetActive(true);
  // The events carry the label and not the object's name, so the field had already been copied
  // when Awake ran.
  EXPECT_EQ(journal(), (Events{"card.Awake", "card.OnEnable"}));
  ASSERT_NE(copy->Find("Face"), nullptr);
  EXPECT_NE(copy->Find("Face"), face);
  EXPECT_EQ(copy->Find("Face")->transform.localPosition, (eng::Vec3{3, 4, 0}));
  EXPECT_EQ(copy->parent(), list);
  EXPECT_EQ(copy->GetComponent<Probe>()->label, "card");
}

TEST(Random, SeededSourceRepeatsAndHonoursItsRanges) {
  eng::RandomSource a(42), b(42);
  bool sawLow = false, sawHighMinusOne = false;
  for (int i = 0; i < 2000; ++i) {
    int x = a.Range(3, 7);
    EXPECT_EQ(x, b.Range(3, 7));
    EXPECT_GE(x, 3);
    EXPECT_LT(x, 7);
    sawLow |= x == 3;
    sawHighMinusOne |= x == 6;
    float f = a.Range(0.5f, 1.5f);
    // The result is dropped on purpose. Without this draw b would fall behind a, and the next
    // integer comparison would no longer match.
    b.Range(0.5f, 1.5f);
    EXPECT_GE(f, 0.5f);
    EXPECT_LE(f, 1.5f);
  }
  // With 2000 draws over the four values 3 to 6, missing an end by chance is practically
  // impossible. The integer range excludes its upper end, so 6 is the highest value.
  EXPECT_TRUE(sawLow && sawHighMinusOne);
  EXPECT_EQ(a.Range(5, 5), 5) << "an empty range gives its lower end";
}
