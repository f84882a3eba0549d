/*
 * Reads voice settings from a recipe section and renders one note at a time into mono samples.
 * Drums take a path of their own with fixed lengths; other voices run sample by sample through
 * pitch effects, oscillators or noise, the filters and the envelope. Phases and filter states last
 * for one note, so the caller's Rng is the only state carried between notes, and the order of
 * rendering decides what noise each one gets. Nothing here limits the level, so samples may go
 * beyond -1 to 1.
 */
#include "Synth.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace soundgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Two-pole state-variable filter (topology-preserving form: stable while the cutoff moves).
struct Svf {
  // The memory of the two integrators, carried from sample to sample; each signal path needs a
  // filter object of its own.
  double ic1 = 0, ic2 = 0;
  void run(double x, double cutoff, double resonance, double& low, double& high) {
    // A sweep can carry the cutoff anywhere, while tan() grows without bound towards half the
    // sample rate. The upper limit is 19845 Hz.
    const double fc = std::clamp(cutoff, 10.0, kRate * 0.45);
    const double g = std::tan(kPi * fc / kRate);
    // Damping falls from 1.414 at resonance 0 to 0.244 at 0.9. It must stay above zero, or the
    // filter would ring without dying away.
    const double k = 1.414 - 1.3 * resonance;
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1, a3 = g * a2;
    const double v3 = x - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    low = v2;
    high = x - k * v1 - v2;
  }
};

// Softens the jump of a naive saw or square at its discontinuity (less aliasing, less harshness).
double polyBlep(double t, double dt) {
  // t is the phase from 0 to 1 and dt its step per sample; only the samples next to the wrap are
  // corrected. With dt = 0.1, phase 0.05 gives -0.25 and phase 0.95 gives 0.25.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Each stage takes its length off t, so the next one counts from zero. The attack climbs to 1 +
// punch and the hold sinks back to 1: punch 0.5 stands at 1.25 halfway through the hold. With
// curve 2 and sustain level 0, the middle of the decay is at 0.25. A hold of 0 is skipped by its
// comparison, so it is not divided by.
double envelopeBeforeRelease(const VoiceParams& v, double t) {
  const double peak = 1.0 + v.punch;
  if (t < v.attack) return peak * t / v.attack;
  t -= v.attack;
  if (t < v.hold) return 1.0 + v.punch * (1.0 - t / v.hold);
  t -= v.hold;
  if (t < v.decay) return v.sustainLevel + (1.0 - v.sustainLevel) * std::pow(1.0 - t / v.decay, v.curve);
  return v.sustainLevel;
}

// The release starts from the level reached at the gate, so a note let go in mid-attack fades from
// there without a jump. The fall is squared: halfway through, a quarter of that level is left.
double envelope(const VoiceParams& v, double t, double gate) {
  if (t <= gate) return envelopeBeforeRelease(v, t);
  const double r = (t - gate) / std::max(v.release, 1e-4);
  if (r >= 1.0) return 0.0;
  return envelopeBeforeRelease(v, gate) * (1.0 - r) * (1.0 - r);
}

// The caller's gate wins, then the voice's own, then the length of the envelope stages: 0.004 + 0
// + 0.2 = 0.204 s with the default settings.
double effectiveGate(const VoiceParams& v, double gate) {
  if (gate >= 0) return gate;
  if (v.gate >= 0) return v.gate;
  return v.attack + v.hold + v.decay;
}

double drumLength(Drum d) {
  switch (d) {
    case Drum::Kick: return 0.45;
    case Drum::Snare: return 0.35;
    case Drum::Hat: return 0.12;
    case Drum::OpenHat: return 0.45;
    case Drum::Shaker: return 0.16;
    case Drum::Clap: return 0.35;
    case Drum::None: break;
  }
  return 0;
}

std::vector<float> renderDrum(const VoiceParams& v, double velocity, Rng& rng) {
  const int n = int(std::ceil(drumLength(v.drum) * kRate));
  std::vector<float> out(n);
  Svf band1, band2, tone;
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    // Drawn for each sample whatever the drum, so a drum advances the generator by exactly its
    // length in samples.
    const double noise = rng.signedUnit();
    double s = 0, low = 0, high = 0;
    switch (v.drum) {
      case Drum::Kick: {
        // The pitch drops from 155 Hz towards 45 Hz. Because it changes, the phase has to be
        // summed step by step; the sine of frequency times t would give a wrong pitch.
        const double f = 45.0 + 110.0 * std::exp(-t / 0.035);
        phase += f / kRate;
        s = std::sin(2 * kPi * phase) * std::exp(-t / 0.16) * std::min(1.0, t / 0.001);
        s += noise * std::exp(-t / 0.004) * 0.12;
        break;
      }
      case Drum::Snare: {
        band1.run(noise, 1200, 0, low, high);
        // The highs of the first filter go through the lowpass of the second, which leaves a band
        // from about 1200 to 6500 Hz. run() takes its input by value, so high can be both input
        // and output.
        band2.run(high, 6500, 0, low, high);
        s = low * std::exp(-t / 0.09) * 0.9 + std::sin(2 * kPi * 185 * t) * std::exp(-t / 0.04) * 0.5;
        s *= std::min(1.0, t / 0.001);
        break;
      }
      case Drum::Hat:
      case Drum::OpenHat: {
        band1.run(noise, 7500, 0, low, high);
        s = high * std::exp(-t / (v.drum == Drum::Hat ? 0.022 : 0.12)) * std::min(1.0, t / 0.0005);
        break;
      }
      case Drum::Shaker: {
        band1.run(noise, 5000, 0, low, high);
        band2.run(high, 11000, 0, low, high);
        // Rises for 12 ms, then decays; both formulas give 1 where they meet.
        s = low * (t < 0.012 ? t / 0.012 : std::exp(-(t - 0.012) / 0.03));
        break;
      }
      case Drum::Clap: {
        band1.run(noise, 900, 0, low, high);
        band2.run(high, 3500, 0.3, low, high);
        double env = 0;
        // Three short bursts start at 0, 11 and 22 ms, and the longer tail below sets in together
        // with the third.
        for (int k = 0; k < 3; ++k) {
          const double tk = t - 0.011 * k;
          if (tk >= 0) env += std::exp(-tk / 0.004) * std::min(1.0, tk / 0.0005);
        }
        if (t >= 0.022) env += 0.7 * std::exp(-(t - 0.022) / 0.07);
        s = low * env * 1.6;
        break;
      }
      case Drum::None: break;
    }
    // The voice's own filters shape the drum too (a softer hat, a duller kick).
    if (v.lowpass > 0) {
      tone.run(s, v.lowpass, v.resonance, low, high);
      s = low;
    }
    out[i] = float(s * v.volume * velocity);
  }
  // Fade the last millisecond so a cut tail never clicks.
  const int fade = std::min(n, kRate / 1000);
  // The fade covers 44 samples and brings the very last one to exactly 0.
  for (int i = 0; i < fade; ++i) out[n - 1 - i] *= float(i) / fade;
  return out;
}

Wave parseWave(Fields& f) {
  const std::string w = f.text("wave", "sine");
  if (w == "sine") return Wave::Sine;
  if (w == "triangle") return Wave::Triangle;
  if (w == "square") return Wave::Square;
  if (w == "saw") return Wave::Saw;
  if (w == "noise") return Wave::Noise;
  f.fail("wave", "\"" + w + "\" is not one of sine, triangle, square, saw, noise");
}

Drum parseDrum(Fields& f) {
  const std::string d = f.text("drum", "");
  if (d == "kick") return Drum::Kick;
  if (d == "snare") return Drum::Snare;
  if (d == "hat") return Drum::Hat;
  if (d == "openhat") return Drum::OpenHat;
  if (d == "shaker") return Drum::Shaker;
  if (d == "clap") return Drum::Clap;
  f.fail("drum", "\"" + d + "\" is not one of kick, snare, hat, openhat, shaker, clap");
}

}  // namespace

bool noteFrequency(const std::string& text, double& freq) {
  // Semitones are counted from C, because the octave number changes at C and not at A.
  static const int semis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (text.size() < 2 || text[0] < 'A' || text[0] > 'G') return false;
  int semi = semis[text[0] - 'A'];
  size_t i = 1;
  if (text[i] == '#') {
    ++semi;
    ++i;
  } else if (text[i] == 'b') {
    --semi;
    ++i;
  }
  // Exactly one octave digit must end the text: "C#5" passes, "C#" and "C10" do not. freq is left
  // untouched on failure.
  if (i >= text.size() || i + 1 < text.size() || text[i] < '0' || text[i] > '9') return false;
  const int octave = text[i] - '0';
  // "A4" gives 12 * 5 + 9 = 69 and so 440 Hz. "Cb4" has semitone -1 and gives 59, the same as
  // "B3".
  const int midi = 12 * (octave + 1) + semi;
  freq = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
  return true;
}

// v arrives as a copy of the defaults, and each key that is absent hands its present value back as
// the fallback, so voices can be layered.
VoiceParams readVoice(Fields& f, VoiceParams v) {
  if (f.has("wave")) v.wave = parseWave(f);
  if (f.has("drum")) v.drum = parseDrum(f);
  if (f.has("partials")) {
    // A given list replaces the inherited one as a whole. "1:1 2:0.5 3" makes three partials, the
    // last with amplitude 1 because it has no colon.
    v.partials.clear();
    std::istringstream in(f.text("partials", ""));
    std::string item;
    while (in >> item) {
      const auto colon = item.find(':');
      char* end = nullptr;
      const double ratio = std::strtod(item.substr(0, colon).c_str(), &end);
      const double amp = colon == std::string::npos ? 1.0 : std::strtod(item.c_str() + colon + 1, nullptr);
      if (ratio <= 0 || ratio > 32 || amp < 0 || amp > 4)
        f.fail("partials", "\"" + item + "\" must be ratio:amplitude (ratio 0 to 32, amplitude 0 to 4)");
      v.partials.push_back({ratio, amp});
    }
    if (v.partials.empty()) f.fail("partials", "lists no partials");
  }
  v.unison = int(f.number("unison", v.unison, 1, 8));
  v.detune = f.number("detune", v.detune, 0, 100);
  v.duty = f.number("duty", v.duty, 0.05, 0.95);
  v.dutySweep = f.number("duty_sweep", v.dutySweep, -10, 10);
  v.attack = f.number("attack", v.attack, 0.0005, 10);
  v.hold = f.number("hold", v.hold, 0, 10);
  v.decay = f.number("decay", v.decay, 0.001, 20);
  v.sustainLevel = f.number("sustain_level", v.sustainLevel, 0, 1);
  v.release = f.number("release", v.release, 0.001, 10);
  v.punch = f.number("punch", v.punch, 0, 2);
  v.curve = f.number("curve", v.curve, 0.2, 8);
  v.gate = f.number("gate", v.gate, -1, 20);
  v.slide = f.number("slide", v.slide, -40, 40);
  v.slideAccel = f.number("slide_accel", v.slideAccel, -200, 200);
  v.vibratoDepth = f.number("vibrato_depth", v.vibratoDepth, 0, 12);
  v.vibratoRate = f.number("vibrato_rate", v.vibratoRate, 0, 40);
  v.vibratoDelay = f.number("vibrato_delay", v.vibratoDelay, 0, 10);
  v.arpMult = f.number("arp_mult", v.arpMult, 0.125, 8);
  v.arpTime = f.number("arp_time", v.arpTime, 0, 10);
  v.repeat = f.number("repeat", v.repeat, 0, 10);
  v.lowpass = f.number("lowpass", v.lowpass, 0, 20000);
  v.lowpassSweep = f.number("lowpass_sweep", v.lowpassSweep, -40, 40);
  v.resonance = f.number("resonance", v.resonance, 0, 0.9);
  v.highpass = f.number("highpass", v.highpass, 0, 20000);
  v.volume = f.number("volume", v.volume, 0, 4);
  v.pan = f.number("pan", v.pan, -1, 1);
  return v;
}

double noteLength(const VoiceParams& v, double gate) {
  if (v.drum != Drum::None) return drumLength(v.drum);
  return effectiveGate(v, gate) + v.release;
}

std::vector<float> renderNote(const VoiceParams& v, double freq, double velocity, double gate, Rng& rng) {
  if (v.drum != Drum::None) return renderDrum(v, velocity, rng);
  const double held = effectiveGate(v, gate);
  const int n = int(std::ceil(noteLength(v, gate) * kRate));
  std::vector<float> out(n);

  // One phase per unison oscillator and partial; unison spreads evenly over the detune.
  std::vector<double> spread;
  for (int u = 0; u < v.unison; ++u) {
    // Detune 20 with three oscillators gives -10, 0 and 10 cents. A single oscillator is handled
    // apart, as the formula would divide by zero.
    const double cents = v.unison == 1 ? 0.0 : v.detune * (double(u) / (v.unison - 1) - 0.5);
    spread.push_back(std::pow(2.0, cents / 1200.0));
  }
  // Unison oscillators start apart so a chorus does not open with one loud in-phase peak.
  std::vector<double> phase;
  // Phases are stored oscillator by oscillator, with the partials inside; the render loop counts k
  // through them in this same order. Three oscillators start at 0, 0.37 and 0.74.
  for (int u = 0; u < v.unison; ++u)
    for (size_t p = 0; p < v.partials.size(); ++p) phase.push_back(std::fmod(0.37 * u, 1.0));
  double partialSum = 0;
  for (auto& [ratio, amp] : v.partials) partialSum += amp;
  // Scales the sum of all oscillators back to about full level: amplitudes 1 and 0.5 with two
  // oscillators give 1/3. The floor avoids a division by zero when every amplitude is 0.
  const double norm = 1.0 / (std::max(partialSum, 1e-9) * v.unison);

  Svf low, high;
  double noiseValue = 0, noisePhase = 0;
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    // The repeat restarts only the slide and the arpeggio; vibrato, sweeps and envelope run on
    // with t.
    const double tr = v.repeat > 0 ? std::fmod(t, v.repeat) : t;
    // The exponent is in octaves: slide 2 without acceleration has doubled the frequency after 0.5
    // s.
    double mult = std::pow(2.0, v.slide * tr + 0.5 * v.slideAccel * tr * tr);
    if (v.arpTime > 0 && tr >= v.arpTime) mult *= v.arpMult;
    double vib = v.vibratoDepth;
    // After the delay the vibrato grows to full depth over 0.15 s.
    if (v.vibratoDelay > 0) vib *= std::clamp((t - v.vibratoDelay) / 0.15, 0.0, 1.0);
    if (vib > 0) mult *= std::pow(2.0, vib * std::sin(2 * kPi * v.vibratoRate * t) / 12.0);
    const double f = std::clamp(freq * mult, 10.0, 20000.0);

    double s = 0;
    if (v.wave == Wave::Noise) {
      // Pitched noise holds each random value for 1/32 of a period; no pitch gives white noise.
      noisePhase += f * 32.0 / kRate;
      // Tests freq and not f, which is never below 10 after the clamp. At 100 Hz there are 3200
      // values a second, each held for about 14 samples.
      if (freq <= 0 || noisePhase >= 1.0 || i == 0) {
        noiseValue = rng.signedUnit();
        noisePhase -= std::floor(noisePhase);
      }
      s = noiseValue;
    } else {
      const double duty = std::clamp(v.duty + v.dutySweep * t, 0.05, 0.95);
      size_t k = 0;
      for (int u = 0; u < v.unison; ++u) {
        for (auto& [ratio, amp] : v.partials) {
          // Half a cycle per sample is the most the rate can carry, so higher partials are held at
          // 22050 Hz.
          const double dt = std::min(f * ratio * spread[u] / kRate, 0.5);
          double& p = phase[k++];
          double osc = 0;
          switch (v.wave) {
            case Wave::Sine: osc = std::sin(2 * kPi * p); break;
            case Wave::Triangle: osc = 1.0 - 4.0 * std::fabs(p - 0.5); break;
            case Wave::Saw: osc = 2.0 * p - 1.0 - polyBlep(p, dt); break;
            case Wave::Square: {
              osc = p < duty ? 1.0 : -1.0;
              osc += polyBlep(p, dt);
              // Shifts the phase so that the falling edge lies at 0, where polyBlep expects a
              // jump: with duty 0.25, phase 0.25 becomes 0.
              osc -= polyBlep(std::fmod(p + 1.0 - duty, 1.0), dt);
              break;
            }
            case Wave::Noise: break;
          }
          s += osc * amp;
          p += dt;
          p -= std::floor(p);
        }
      }
      s *= norm;
    }
    double lowOut = 0, highOut = 0;
    if (v.lowpass > 0) {
      low.run(s, v.lowpass * std::pow(2.0, v.lowpassSweep * t), v.resonance, lowOut, highOut);
      s = lowOut;
    }
    if (v.highpass > 0) {
      high.run(s, v.highpass, 0, lowOut, highOut);
      s = highOut;
    }
    // The envelope comes after the filters, so their ringing fades out with the note.
    out[i] = float(s * envelope(v, t, held) * v.volume * velocity);
  }
  return out;
}

}  // namespace soundgen
