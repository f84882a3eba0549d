#pragma once
// Plays a script headless: one command a line, '#' starts a comment.
//
//   wait 1.5            game seconds (60 frames a second)     frames 3
//   tap PATH            press and release at the centre of the object's rect or collider
//   tap-at X Y          reference pixels (1080 x 1920, origin top-left)
//   back                the back key                           scene NAME
//   clock +86400        jump the wall clock (seconds, + or -)
//   background          the app leaves the foreground (focus lost, paused)   foreground  it comes back
//   set KEY int|float|text VALUE
//   expect scene NAME | key KEY VALUE | active PATH | inactive PATH | text PATH "..." | log "..."
//   shot NAME.png       the screen into the shots folder       dump (the tree on stdout, with
//                       every interface object's rect=x,y,w,h in screen pixels from the top left)
//
// A failed expect stops the run with status 1 and a message naming the line; a line that
// cannot be understood stops it with status 2.
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

class World;
class ImageCodec;

class ScriptDriver {
 public:
  struct Env {
    World* world = nullptr;
    std::function<void()> frame;  // one headless frame of 1/60 s
    ImageCodec* codec = nullptr;  // for screenshots
    std::filesystem::path shotsDir;
  };

  explicit ScriptDriver(Env env);
  ~ScriptDriver();
  ScriptDriver(const ScriptDriver&) = delete;
  ScriptDriver& operator=(const ScriptDriver&) = delete;

  bool load(const std::filesystem::path& file, std::string& error);
  void setText(const std::string& text, const std::string& name);
  // 0: every line passed; 1: an expect failed; 2: a line could not be run.
  int run();
  // The same, a frame at a time, for a host that gives its frames back between them (a
  // browser page): runs lines up to the next frame and that frame. kRunning while the script
  // goes on, else run()'s status.
  static constexpr int kRunning = -1;
  int step();
  const std::string& failure() const { return failure_; }
  int framesRun() const { return frames_; }

 private:
  struct Line {
    int number;
    std::string text;
  };
  int runLine(const Line& line);
  // Frames and what follows them are queued: step() plays them before the next line.
  void frames(int n);
  void then(std::function<void()> action);
  void tapAt(float sx, float sy);
  int fail(const Line& line, int status, const std::string& why);
  bool sawLog(const std::string& part);

  Env env_;
  std::string name_;
  std::vector<Line> lines_;
  std::string failure_;
  int frames_ = 0;
  size_t nextLine_ = 0;
  struct Queued {
    int frames = 0;               // frames to play first...
    std::function<void()> action;  // ...then this (may be empty)
  };
  std::vector<Queued> queued_;  // in order; the front is next
  size_t queuedAt_ = 0;
  int status_ = kRunning;
  int sink_ = 0;
  std::mutex logMutex_;
  std::vector<std::string> logLines_;
};

// The object tree with active flags, texts and sprites, one object a line.
std::string DumpTree(World& world);

}  // namespace eng
