#pragma once
// A component that writes its lifecycle calls into a shared journal, for order tests.
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"

namespace testing_support {

inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

class Probe : public eng::Behaviour {
 public:
  std::string label;
  int updates = 0;
  static void Describe(eng::TypeBuilder<Probe>& t) {
    t.field("label", &Probe::label);
    t.op("Note", &Probe::Note);
    t.op("NoteInt", &Probe::NoteInt);
  }
  void Note(std::string what) { journal().push_back(label + ".Note(" + what + ")"); }
  void NoteInt(int v) { journal().push_back(label + ".NoteInt(" + std::to_string(v) + ")"); }

 protected:
  void Awake() override { log("Awake"); }
  void OnEnable() override { log("OnEnable"); }
  void Start() override { log("Start"); }
  void Update() override { ++updates; }
  void OnDisable() override { log("OnDisable"); }
  void OnDestroy() override { log("OnDestroy"); }

 private:
  void log(const char* what) { journal().push_back((label.empty() ? gameObject()->name : label) + "." + what); }
};

// A scene content folder of its own under the system's temp folder, removed afterwards.
std::string makeTempDir(const std::string& stem);
void writeFile(const std::string& path, const std::string& text);
void removeTree(const std::string& path);

}  // namespace testing_support
