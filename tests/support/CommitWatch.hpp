#pragma once
// What a crash could leave of some keys: their committed values before a player's action and
// after every commit the store made while it ran. One action, one commit: the list is the state
// before and the state after, nothing in between.
#include <optional>
#include <string>
#include <vector>

#include "engine/backends/headless/MemoryStore.hpp"

namespace test_support {

struct CommitWatch {
  using State = std::vector<std::optional<eng::StoreValue>>;
  CommitWatch(eng::MemoryStore& store, std::vector<std::string> keys) : store_(store), keys_(std::move(keys)) {
    states.push_back(now());
    store_.OnCommit([this] {
      State s = now();
      if (s != states.back()) states.push_back(std::move(s));
    });
  }
  ~CommitWatch() { store_.OnCommit(nullptr); }
  State now() const {
    State s;
    for (const auto& k : keys_) s.push_back(store_.SavedValue(k));
    return s;
  }
  // Every watched key as committed last, for a readable failure.
  std::string describe() const {
    std::string out;
    for (size_t i = 0; i < states.size(); ++i) {
      out += "commit " + std::to_string(i) + ":";
      for (size_t k = 0; k < keys_.size(); ++k) {
        const auto& v = states[i][k];
        out += " " + keys_[k] + "=";
        if (!v) out += "(none)";
        else if (auto* n = std::get_if<int32_t>(&*v)) out += std::to_string(*n);
        else if (auto* f = std::get_if<float>(&*v)) out += std::to_string(*f);
        else out += std::get<std::string>(*v);
      }
      out += "\n";
    }
    return out;
  }
  std::vector<State> states;

 private:
  eng::MemoryStore& store_;
  std::vector<std::string> keys_;
};

}  // namespace test_support
