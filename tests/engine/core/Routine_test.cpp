/*
 * Checks on which frame coroutines and delayed calls run. Small routines write the frame number
 * into Marks or bump a counter, a Fixture steps a World at 60 frames a second, and the tests
 * compare the numbers. Time scale, child routines and the end of the owner are each varied in
 * turn.
 */
#include "engine/core/Routine.hpp"

#include <gtest/gtest.h>

#include "engine/core/World.hpp"

using eng::GameObject;
using eng::NextFrame;
using eng::RealSeconds;
using eng::Routine;
using eng::Seconds;
using eng::Until;
using eng::World;

namespace {

constexpr double kStep = 1.0 / 60;

struct Host : eng::Behaviour {};

// Records the frame number at each point a routine reaches.
struct Marks {
  std::vector<int> frames;
  void mark() { frames.push_back(eng::Time::frameCount()); }
};

Routine waitGame(Marks& m, float s) {
  m.mark();
  co_await Seconds{s};
  m.mark();
}
Routine waitReal(Marks& m, float s) {
  co_await RealSeconds{s};
  m.mark();
}
Routine twoFrames(Marks& m) {
  m.mark();
  co_await NextFrame{};
  m.mark();
  co_await NextFrame{};
  m.mark();
}
// Takes the flag by reference so that the test can flip it later; flag and marks must both outlive
// the routine.
Routine until(Marks& m, const bool& flag) {
  co_await Until{[&flag] { return flag; }};
  m.mark();
}
Routine child(Marks& m) {
  co_await NextFrame{};
  co_await NextFrame{};
  m.mark();
}
Routine parent(Marks& m) {
  co_await child(m);
  m.mark();
}
Routine forever(int& ticks) {
  for (;;) {
    ++ticks;
    co_await NextFrame{};
  }
}

struct Fixture {
  // The world must be declared before host, whose initialiser uses it.
  World w;
  Host* host = w.CreateObject("Host")->AddComponent<Host>();
  void frames(int n) {
    for (int i = 0; i < n; ++i) w.Frame(kStep);
  }
};

}  // namespace

TEST(Routines, GameSecondsStandStillWhileTheTimeScaleIsZero) {
  Fixture f;
  Marks m;
  f.host->StartCoroutine(waitGame(m, 0.5f));
  ASSERT_EQ(m.frames, std::vector<int>{0}) << "runs at once up to its first wait";
  f.w.time.timeScale = 0;
  f.frames(120);
  EXPECT_EQ(m.frames.size(), 1u) << "two real seconds pass, no game time";
  f.w.time.timeScale = 1;
  // Half a second is 30 frames at 1/60 s, so the 29th must not resume the routine and the 30th
  // must. The 120 paused frames still count as frames, which gives 120 + 30 = 150.
  f.frames(29);
  EXPECT_EQ(m.frames.size(), 1u);
  f.frames(1);
  ASSERT_EQ(m.frames.size(), 2u);
  EXPECT_EQ(m.frames[1], 150);
}

TEST(Routines, RealSecondsGoOnAtTimeScaleZero) {
  Fixture f;
  Marks m;
  f.w.time.timeScale = 0;
  f.host->StartCoroutine(waitReal(m, 1.0f / 3));
  // A third of a second is 20 frames, counted although game time stands still.
  f.frames(20);
  EXPECT_EQ(m.frames, std::vector<int>{20});
}

TEST(Routines, NextFrameUntilAndChildrenResumeInTheRightFrame) {
  Fixture f;
  Marks a, b, c;
  bool flag = false;
  f.frames(2);
  f.host->StartCoroutine(twoFrames(a));
  f.host->StartCoroutine(until(b, flag));
  f.host->StartCoroutine(parent(c));
  f.frames(3);
  // Started at frame 2, the routine marks 2 at once, then 3 and 4 after its two waits.
  EXPECT_EQ(a.frames, (std::vector<int>{2, 3, 4}));
  EXPECT_TRUE(b.frames.empty());
  flag = true;
  f.frames(1);
  // Frame 2 plus three frames is 5; the condition is seen true in the next one, 6.
  EXPECT_EQ(b.frames, std::vector<int>{6});
  ASSERT_EQ(c.frames.size(), 2u);
  EXPECT_EQ(c.frames[0], 4) << "the child's two frames";
  EXPECT_EQ(c.frames[1], 4) << "the parent goes on in the frame its child finished";
}

TEST(Routines, EndWithTheirOwnerDisabledOrDestroyed) {
  struct Case {
    const char* what;
    std::function<void(Fixture&)> stop;
  } cases[] = {
      {"component disabled", [](Fixture& f) { f.host->setEnabled(false); }},
      {"object deactivated", [](Fixture& f) { f.host->gameObject()->SetActive(false); }},
      {"object destroyed", [](Fixture& f) { f.w.Destroy(f.host->gameObject()); }},
      {"stopped by hand", [](Fixture& f) { f.host->StopAllCoroutines(); }},
  };
  for (auto& c : cases) {
    Fixture f;
    int ticks = 0;
    f.host->StartCoroutine(forever(ticks));
    f.frames(3);
    // One tick from the start of the routine and one for each of three frames.
    EXPECT_EQ(ticks, 4) << c.what;
    c.stop(f);
    f.frames(3);
    EXPECT_EQ(ticks, 4) << c.what;
    // The routine must be gone from the world, not just suspended.
    EXPECT_EQ(f.w.runningRoutines(), 0u) << c.what;
  }
}

TEST(DelayedCalls, RunOnceWhenDueInGameTimeAndAreCancelledWithTheirOwner) {
  Fixture f;
  std::vector<std::string> calls;
  f.host->Invoke([&] { calls.push_back("late"); }, 0.5f);
  f.host->Invoke([&] { calls.push_back("early"); }, 0.25f);
  f.w.time.timeScale = 0;
  f.frames(60);
  EXPECT_TRUE(calls.empty());
  f.w.time.timeScale = 1;
  // The later call is due after 30 frames; one more leaves room for rounding in the summed steps.
  // The order shows that due time decides, since "late" was queued first.
  f.frames(31);
  EXPECT_EQ(calls, (std::vector<std::string>{"early", "late"}));

  auto* other = f.w.CreateObject("Other")->AddComponent<Host>();
  other->Invoke([&] { calls.push_back("never"); }, 0.1f);
  // The call was due after about 6 frames, so the 30 that follow would reveal it.
  f.w.Destroy(other->gameObject());
  f.frames(30);
  EXPECT_EQ(calls.size(), 2u);
}
