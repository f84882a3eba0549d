// Frame overhead of the object tree with nothing drawn: 2,000 objects, 200 of them updating.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/World.hpp"

namespace {

struct Spinner : eng::Behaviour {
  float angle = 0;
  void Update() override { angle += eng::Time::deltaTime(); }
};

struct Tag : eng::Component {};

void BM_FrameOverhead(benchmark::State& state) {
  eng::World w;
  // A UI-like tree: panels of rows of cells, 2,000 objects; every tenth one updates.
  std::vector<eng::GameObject*> all;
  while (all.size() < 2000) {
    eng::GameObject* panel = w.CreateObject("Panel");
    all.push_back(panel);
    for (int r = 0; r < 10 && all.size() < 2000; ++r) {
      eng::GameObject* row = w.CreateObject("Row", panel);
      all.push_back(row);
      for (int i = 0; i < 9 && all.size() < 2000; ++i) all.push_back(w.CreateObject("Cell", row));
    }
  }
  int spinners = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    all[i]->AddComponent<Tag>();
    if (i % 10 == 0) {
      all[i]->AddComponent<Spinner>();
      ++spinners;
    }
  }
  state.counters["updating"] = spinners;
  state.counters["objects"] = static_cast<double>(all.size());
  w.Frame(1.0 / 60);
  for (auto _ : state) w.Frame(1.0 / 60);
}
BENCHMARK(BM_FrameOverhead)->Unit(benchmark::kMicrosecond);

}  // namespace
