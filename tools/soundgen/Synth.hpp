#pragma once
// A small deterministic synthesiser: one voice = oscillator (or drum model), pitch effects,
// envelope and filters, rendered note by note into float buffers at 44.1 kHz.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Recipe.hpp"

namespace soundgen {

constexpr int kRate = 44100;

// Seeded generator so every build writes the same samples (std distributions differ by library).
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
  uint64_t next() {
    s_ ^= s_ >> 12;
    s_ ^= s_ << 25;
    s_ ^= s_ >> 27;
    return s_ * 0x2545F4914F6CDD1Dull;
  }
  double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
  double signedUnit() { return uniform() * 2.0 - 1.0; }                            // [-1, 1)

 private:
  uint64_t s_;
};

enum class Wave { Sine, Triangle, Square, Saw, Noise };
enum class Drum { None, Kick, Snare, Hat, OpenHat, Shaker, Clap };

struct VoiceParams {
  Wave wave = Wave::Sine;
  Drum drum = Drum::None;
  std::vector<std::pair<double, double>> partials{{1.0, 1.0}};  // frequency ratio, amplitude
  int unison = 1;          // oscillators per note, spread by detune
  double detune = 0;       // cents between the outermost unison oscillators
  double duty = 0.5, dutySweep = 0;
  // Envelope: attack to full, hold (with punch fading), decay to sustain level, release after the gate.
  double attack = 0.004, hold = 0, decay = 0.2, sustainLevel = 0, release = 0.03, punch = 0, curve = 2;
  double gate = -1;        // effects: seconds the note is held; < 0 means attack + hold + decay
  // Pitch: slide in octaves per second (and its acceleration), vibrato, one arpeggio jump, repeat.
  double slide = 0, slideAccel = 0;
  double vibratoDepth = 0, vibratoRate = 5, vibratoDelay = 0;
  double arpMult = 1, arpTime = 0, repeat = 0;
  // Filters: lowpass cutoff in Hz (0 = open) with a sweep in octaves per second, resonance 0..0.9.
  double lowpass = 0, lowpassSweep = 0, resonance = 0, highpass = 0;
  double volume = 1, pan = 0;
};

// Reads the voice keys present in fields over the defaults in base.
VoiceParams readVoice(Fields& fields, VoiceParams base = {});

// Seconds the rendered note lasts for a given gate (held time).
double noteLength(const VoiceParams& v, double gate);

// Renders one note; velocity scales the level. gate < 0 uses the voice's own gate.
std::vector<float> renderNote(const VoiceParams& v, double freq, double velocity, double gate, Rng& rng);

// "A4" = 440 Hz; sharps "C#5", flats "Eb4". Returns false when text is not a note name.
bool noteFrequency(const std::string& text, double& freq);

}  // namespace soundgen
