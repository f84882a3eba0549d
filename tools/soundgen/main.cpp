// Generates the game's sounds: every content/sounds/effects/<clip>.sfx becomes a one-shot
// <out>/sounds/<clip>.wav and every content/sounds/music/<name>.song a seamless loop <name>.ogg
// (Ogg Vorbis: the loops are long, the clips short).
//   vestora_soundgen --content content/sounds --out build/generated [--stamp file]
//   vestora_soundgen --check a.wav [b.ogg ...]     prints level, clipping and loop-seam figures
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "Clips.hpp"
#include "Ogg.hpp"
#include "Recipe.hpp"
#include "Wav.hpp"

namespace fs = std::filesystem;
using namespace soundgen;

namespace {

// The channel count comes in separately because Measure does not carry one. The name is padded to
// 22 characters and "mono" by two spaces, so the figures line up from row to row.
void report(const std::string& name, const Measure& m, int channels) {
  std::printf("  %-22s %6.2f s %s  peak %5.1f dBFS  loudness %5.1f dBFS  clipped %d  seam step %5d"
              " (99%% of steps <= %d)\n",
              name.c_str(), m.seconds, channels == 2 ? "stereo" : "mono  ", m.peakDb, m.loudnessDb, m.clipped,
              m.seamStep, m.typicalStep);
}

// Walks argv from index first to the end. Each file has its own try block, so an unreadable one is
// reported on stderr and the rest are still measured; one failure is enough to make the exit code
// 1.
int check(int argc, char** argv, int first) {
  int bad = 0;
  for (int i = first; i < argc; ++i) {
    try {
      // The extension picks the decoder and the match is case-sensitive. Whatever is not ".ogg"
      // goes to readWav, which throws for anything but 16-bit PCM.
      const Pcm pcm = fs::path(argv[i]).extension() == ".ogg" ? readOgg(argv[i]) : readWav(argv[i]);
      report(fs::path(argv[i]).filename().string(), measure(pcm), pcm.channels);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "soundgen: error: %s\n", e.what());
      ++bad;
    }
  }
  return bad ? 1 : 0;
}

// Lists the regular files directly inside dir, without descending into subfolders.
std::vector<fs::path> recipes(const fs::path& dir, const std::string& ext) {
  std::vector<fs::path> found;
  // The throwing form of directory_iterator fails on a missing folder, so a project without
  // effects or without music yields an empty list here instead.
  if (!fs::is_directory(dir)) return found;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file() && e.path().extension() == ext) found.push_back(e.path());
  // Directory iteration has no specified order; sorting keeps the job order and the printed table
  // the same from run to run.
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && !std::strcmp(argv[1], "--check")) return check(argc, argv, 2);
  fs::path content, out, stamp;
  bool quiet = false;
  for (int i = 1; i < argc; ++i) {
    // An option given last, without its value, fails this test and falls through to the
    // unknown-argument error.
    const bool hasValue = i + 1 < argc;
    if (!std::strcmp(argv[i], "--content") && hasValue) content = argv[++i];
    else if (!std::strcmp(argv[i], "--out") && hasValue) out = argv[++i];
    else if (!std::strcmp(argv[i], "--stamp") && hasValue) stamp = argv[++i];
    else if (!std::strcmp(argv[i], "--quiet")) quiet = true;
    else {
      std::fprintf(stderr, "soundgen: unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  if (content.empty() || out.empty()) {
    std::fprintf(stderr, "usage: vestora_soundgen --content DIR --out DIR [--stamp FILE] [--quiet]\n"
                         "       vestora_soundgen --check FILE.wav|FILE.ogg...\n");
    return 2;
  }
  const auto started = std::chrono::steady_clock::now();
  struct Job {
    fs::path recipe;
    bool song;
  };
  // The position in this list ties a recipe to its audio: rendered[i] below belongs to jobs[i].
  std::vector<Job> jobs;
  for (const auto& p : recipes(content / "effects", ".sfx")) jobs.push_back({p, false});
  for (const auto& p : recipes(content / "music", ".song")) jobs.push_back({p, true});
  if (jobs.empty()) {
    std::fprintf(stderr, "soundgen: error: no recipes under %s/effects or %s/music\n", content.c_str(), content.c_str());
    return 1;
  }

  // Render everything before touching the output, so a bad recipe leaves the last good set in place.
  std::vector<Audio> rendered;
  int failures = 0;
  for (const Job& job : jobs) {
    // The label always starts with content/sounds/, whatever folder --content named.
    const std::string shown = "content/sounds/" + std::string(job.song ? "music/" : "effects/") +
                              job.recipe.filename().string();
    try {
      const Recipe r = loadRecipe(job.recipe, shown);
      rendered.push_back(job.song ? renderSong(r) : renderEffect(r));
    } catch (const RecipeError& e) {
      std::fprintf(stderr, "soundgen: error: %s\n", e.what());
      // An empty clip takes the failed recipe's place, so rendered keeps one entry per job while
      // the loop goes on to the remaining recipes.
      rendered.emplace_back();
      ++failures;
    }
  }
  if (failures) {
    std::fprintf(stderr, "soundgen: %d recipe(s) failed; nothing written\n", failures);
    return 1;
  }

  try {
    const fs::path dir = out / "sounds";
    // Must come before the clean-up loop, since iterating a folder that does not exist throws.
    fs::create_directories(dir);
    // Clips renamed or removed must not linger from an earlier run.
    for (const auto& e : fs::directory_iterator(dir))
      if (e.is_regular_file() && (e.path().extension() == ".wav" || e.path().extension() == ".ogg")) fs::remove(e.path());
    if (!quiet) std::printf("soundgen: writing %zu clips to %s\n", jobs.size(), dir.c_str());
    for (size_t i = 0; i < jobs.size(); ++i) {
      const bool song = jobs[i].song;
      // The recipe's stem names the clip: rain.sfx becomes rain.wav. An effect and a song sharing
      // a stem still get separate files through their extensions.
      const fs::path file = dir / (jobs[i].recipe.stem().string() + (song ? ".ogg" : ".wav"));
      if (song) writeOgg(file, rendered[i]);
      else writeWav(file, rendered[i]);
      // Measures the file as read back from disk, so the figures include what 16-bit storage or
      // Vorbis encoding did to the samples. With --quiet this second read is skipped too.
      if (!quiet) report(file.filename().string(), measure(song ? readOgg(file) : readWav(file)), rendered[i].channels);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "soundgen: error: %s\n", e.what());
    return 1;
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  std::printf("soundgen: %zu clips in %.0f ms\n", jobs.size(), ms);
  // Reached after the whole set is written; the failure paths above return first and leave the
  // stamp as it was.
  if (!stamp.empty()) {
    std::ofstream s(stamp);
    s << jobs.size() << " clips\n";
  }
  return 0;
}
