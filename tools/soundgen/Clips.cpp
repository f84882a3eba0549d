/*
 * Turns parsed recipes into finished audio, either a one-shot effect or a seamless song loop. Both
 * paths sort the sections by kind, read their fields, parse note text with parseNotes and have
 * renderNote synthesise the notes. renderEffect lays them on a timeline that grows to fit, adds
 * echo, trims and fades. renderSong mixes them into buffers of fixed loop length, wrapping
 * whatever rings past the end, then adds reverb and echo. Both finish by normalising to a peak
 * level and lowering that if the result is too loud. Recipe errors go through fail, and the code
 * after those calls relies on it not returning.
 */
#include "Clips.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "Synth.hpp"

namespace soundgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The line number travels with the event because some errors, such as a drum hit on a pitched
// instrument, are found long after parsing.
struct Event {
  double at = 0;      // beats (songs) or seconds (effects) from the start of its list
  double length = 0;  // same unit
  std::vector<double> freqs;  // empty for a rest; {0} for a drum hit
  double velocity = 1;
  int line = 0;
};

// The length counts rests as well, so it can exceed the end of the last sounding note; parseNotes
// also uses it as the position of the next event.
struct Sequence {
  std::vector<Event> events;
  double length = 0;
};

// Accepts "1.5" or a fraction: "3/4" gives 0.75. Both parts must be consumed in full, so "1/2/3"
// fails on its second slash. The test !(v > 0) is written that way to refuse NaN along with zero
// and negatives.
double parseDuration(const Recipe& r, int line, const std::string& text, const std::string& token) {
  const auto slash = text.find('/');
  char* end = nullptr;
  const std::string num = text.substr(0, slash);  // kept alive while `end` points into it
  double v = std::strtod(num.c_str(), &end);
  bool ok = end && *end == '\0' && !num.empty();
  if (slash != std::string::npos) {
    const std::string den = text.substr(slash + 1);
    const double d = std::strtod(den.c_str(), &end);
    ok = ok && !den.empty() && *end == '\0' && d > 0;
    v = ok ? v / d : 0;
  }
  if (!ok || !(v > 0) || v > 64) r.fail(line, "\"" + token + "\": the length after ':' must be a positive number or fraction");
  return v;
}

// Reads "PITCH[+PITCH...]:LENGTH[@VELOCITY]" tokens. barLength > 0 checks every "|"-delimited bar.
Sequence parseNotes(const Recipe& r, const std::vector<Entry>& lines, double barLength, bool drums) {
  Sequence seq;
  double barStart = 0;
  int barNo = 1;
  bool sawBar = false;
  // Measures what was added since the last bar line. With 4 beats to a bar, "E5:1 E5:2 |" holds 3
  // and fails. An empty bar is ignored, so a line may both begin and end with "|". The tolerance
  // absorbs rounding from lengths such as 1/3.
  auto closeBar = [&](int line) {
    const double held = seq.length - barStart;
    if (barLength > 0 && held > 1e-6 && std::fabs(held - barLength) > 1e-6) {
      std::ostringstream msg;
      msg << "bar " << barNo << " holds " << held << " beats; a bar has " << barLength;
      r.fail(line, msg.str());
    }
    if (held > 1e-6) ++barNo;
    barStart = seq.length;
  };
  for (const Entry& e : lines) {
    std::istringstream in(e.value);
    std::string token;
    while (in >> token) {
      if (token == "|") {
        sawBar = true;
        closeBar(e.line);
        continue;
      }
      const auto colon = token.find(':');
      if (colon == std::string::npos) r.fail(e.line, "\"" + token + "\": expected PITCH:LENGTH, e.g. E5:1 or r:0.5");
      std::string lengthText = token.substr(colon + 1);
      Event ev;
      ev.line = e.line;
      const auto at = lengthText.find('@');
      if (at != std::string::npos) {
        char* end = nullptr;
        ev.velocity = std::strtod(lengthText.c_str() + at + 1, &end);
        if (*end != '\0' || ev.velocity < 0 || ev.velocity > 2)
          r.fail(e.line, "\"" + token + "\": velocity after '@' must be 0 to 2");
        lengthText = lengthText.substr(0, at);
      }
      ev.length = parseDuration(r, e.line, lengthText, token);
      ev.at = seq.length;
      const std::string pitches = token.substr(0, colon);
      // A rest is stored with no frequencies and only moves the time on. Pitches joined by "+"
      // share one event: C4+E4+G4:1 is a chord of three frequencies lasting one unit.
      if (pitches != "r") {
        std::istringstream ps(pitches);
        std::string p;
        while (std::getline(ps, p, '+')) {
          double f = 0;
          if (p == "x") {
            if (!drums) r.fail(e.line, "\"" + token + "\": 'x' hits a drum; this instrument needs note names");
            ev.freqs.push_back(0);
          } else if (noteFrequency(p, f)) {
            ev.freqs.push_back(f);
          } else {
            r.fail(e.line, "\"" + token + "\": \"" + p + "\" is not a note name (C4, F#5, Bb3), r or x");
          }
        }
      }
      seq.length += ev.length;
      seq.events.push_back(std::move(ev));
    }
  }
  // Checks the last bar when no "|" follows it. Text without bar lines is not checked here;
  // renderSong still compares total lengths.
  if (sawBar) closeBar(lines.empty() ? 0 : lines.back().line);
  return seq;
}

// Adds a rendered note into a loop buffer, wrapping its tail round to the start.
void mixWrapped(std::vector<float>& into, const std::vector<float>& note, size_t start, float gain) {
  // The buffer must not be empty. A note longer than the loop goes round more than once and adds
  // onto itself.
  const size_t n = into.size();
  for (size_t i = 0; i < note.size(); ++i) into[(start + i) % n] += note[i] * gain;
}

// A feedback delay line: the oldest sample leaves before the new one takes its slot, so the delay
// equals the buffer size. store is a one-pole low-pass in the feedback path, so a higher damp
// makes repeats duller. Feedback must stay below 1 for the tail to die away; reverb_size stops at
// 0.97.
struct Comb {
  std::vector<float> buf;
  size_t i = 0;
  float store = 0;
  float run(float x, float feedback, float damp) {
    const float y = buf[i];
    store = y * (1 - damp) + store * damp;
    buf[i] = x + store * feedback;
    i = (i + 1) % buf.size();
    return y;
  }
};

// Spreads an impulse over time to thicken the comb output. The feedback of 0.5 halves what
// recirculates on each trip through the buffer.
struct Allpass {
  std::vector<float> buf;
  size_t i = 0;
  float run(float x) {
    const float b = buf[i];
    buf[i] = x + b * 0.5f;
    i = (i + 1) % buf.size();
    return b - x;
  }
};

// A small room: parallel damped combs into allpasses, the right channel slightly longer.
struct Room {
  std::vector<Comb> combs;
  std::vector<Allpass> passes;
  explicit Room(int spread) {
    // Delay lengths are in samples. A spread of 23 turns the first comb from 1116 into 1139, so
    // two rooms fed the same input ring differently and sound wide.
    for (int d : {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617}) combs.push_back({std::vector<float>(d + spread), 0, 0});
    for (int d : {556, 441, 341}) passes.push_back({std::vector<float>(d + spread), 0});
  }
  float run(float x, float feedback, float damp) {
    float y = 0;
    for (Comb& c : combs) y += c.run(x * 0.015f, feedback, damp);
    for (Allpass& a : passes) y = a.run(y);
    return y;
  }
};

}  // namespace

// Voices are rendered before the buffer exists, because its length depends on how long their
// samples turn out to be.
Audio renderEffect(const Recipe& recipe) {
  const Section* head = nullptr;
  std::vector<const Section*> voices;
  for (const Section& s : recipe.sections) {
    if (s.kind == "effect") {
      if (head) recipe.fail(s.line, "a second [effect] section");
      head = &s;
    } else if (s.kind == "voice") {
      voices.push_back(&s);
    } else {
      recipe.fail(s.line, "unknown section [" + s.kind + "] (an effect has [effect] and [voice] sections)");
    }
  }
  if (!head) recipe.fail(1, "missing [effect] section");
  if (voices.empty()) recipe.fail(head->line, "an effect needs at least one [voice]");

  Fields ef(recipe, *head);
  const double level = ef.number("level", -3, -40, -0.1);
  const double loudness = ef.number("loudness", -18, -40, -3);
  const uint64_t seed = uint64_t(ef.number("seed", 1, 0, 1e9));
  const double fixedLength = ef.number("length", 0, 0, 10);
  const double fade = ef.number("fade", 0.01, 0.001, 2);
  const double echoTime = ef.number("echo_time", 0, 0, 2);
  const double echoFeedback = ef.number("echo_feedback", 0.3, 0, 0.9);
  ef.finish();

  struct Placed {
    double at;
    std::vector<float> samples;
  };
  std::vector<Placed> placed;
  // One generator serves the voices in file order, so the same recipe and seed repeat the same
  // result.
  Rng rng(seed);
  for (const Section* s : voices) {
    Fields vf(recipe, *s);
    const double start = vf.number("start", 0, 0, 10);
    double freq = vf.number("freq", 0, 0, 20000);
    if (vf.has("note")) {
      const std::string note = vf.text("note", "");
      if (vf.has("freq")) vf.fail("note", "give either freq or note, not both");
      if (!noteFrequency(note, freq)) vf.fail("note", "\"" + note + "\" is not a note name");
    }
    const std::vector<Entry> noteLines = vf.all("notes");
    const VoiceParams v = readVoice(vf);
    vf.finish();
    if (noteLines.empty()) {
      // Noise and drum voices may go without a pitch; they are rendered with frequency 0.
      if (freq <= 0 && v.wave != Wave::Noise && v.drum == Drum::None)
        recipe.fail(s->line, "this [voice] needs freq, note or notes");
      placed.push_back({start, renderNote(v, freq, 1.0, -1, rng)});
      continue;
    }
    // A bar length of 0 turns bar checking off. Times are therefore seconds here, not beats, and
    // add to the start of the voice.
    const Sequence seq = parseNotes(recipe, noteLines, 0, v.drum != Drum::None);
    for (const Event& e : seq.events)
      for (double f : e.freqs) placed.push_back({start + e.at, renderNote(v, f, e.velocity, -1, rng)});
  }

  double seconds = 0;
  for (const Placed& p : placed) seconds = std::max(seconds, p.at + double(p.samples.size()) / kRate);
  // Adds room for repeats to fall to a thousandth: feedback 0.3 needs 6 of them, so an echo time
  // of 0.2 s adds 1.2 s. The cap of 3 s limits slow decays such as 0.9.
  if (echoTime > 0 && echoFeedback > 0)
    seconds += std::min(3.0, echoTime * std::ceil(std::log(0.001) / std::log(echoFeedback)));
  // A given length replaces the computed one; samples beyond it are cut off in the mixing loop.
  if (fixedLength > 0) seconds = fixedLength;

  Audio out;
  out.samples.assign(size_t(std::ceil(seconds * kRate)) + 1, 0.0f);
  for (const Placed& p : placed) {
    const size_t at = size_t(std::lround(p.at * kRate));
    for (size_t i = 0; i < p.samples.size() && at + i < out.samples.size(); ++i) out.samples[at + i] += p.samples[i];
  }
  if (echoTime > 0 && echoFeedback > 0) {
    const size_t d = std::max<size_t>(1, size_t(std::lround(echoTime * kRate)));
    // Must run forwards in place: the sample read has already received its own echo, so one pass
    // yields repeats at 0.3, 0.09, 0.027 and so on.
    for (size_t i = d; i < out.samples.size(); ++i) out.samples[i] += out.samples[i - d] * float(echoFeedback);
  }
  // Drop the silent tail, then fade out so the clip always ends on zero.
  float peak = 0;
  for (float s : out.samples) peak = std::max(peak, std::fabs(s));
  if (peak <= 0) recipe.fail(head->line, "the effect is silent");
  size_t end = out.samples.size();
  while (end > 1 && std::fabs(out.samples[end - 1]) < peak * 1e-4f) --end;
  // Keeps one millisecond after the last sample that reaches a ten-thousandth of the peak.
  out.samples.resize(std::min(out.samples.size(), end + kRate / 1000));
  const size_t fadeLen = std::min(out.samples.size(), size_t(fade * kRate));
  // Counts back from the end: i = 0 multiplies the last sample by zero and the gain rises towards
  // the start of the fade. A short clip is faded over its whole length.
  for (size_t i = 0; i < fadeLen; ++i) out.samples[out.samples.size() - 1 - i] *= float(i) / float(fadeLen);
  // Peak level is the ceiling; the loudness target keeps buzzy square waves from shouting over
  // soft bells that share the same peak.
  normalise(out, level);
  const double over = activeLoudnessDb(out) - loudness;
  // With level -3, loudness -18 and a measured -12, the excess is 6 and the peak target drops to
  // -9. A quiet clip is left alone, never raised above level.
  if (over > 0) normalise(out, level - over);
  return out;
}

// Instruments may come after the tracks that use them, because tracks are only collected in the
// first loop and resolved once the sections have been read.
Audio renderSong(const Recipe& recipe) {
  struct Instrument {
    VoiceParams voice;
    double legato = 0.9, octave = 0, reverb = 0, delay = 0;
    bool drums = false;
  };
  const Section* head = nullptr;
  std::map<std::string, Instrument> instruments;
  std::map<std::string, const Section*> patternSections;
  std::vector<const Section*> trackSections;
  for (const Section& s : recipe.sections) {
    if (s.kind == "song") {
      if (head) recipe.fail(s.line, "a second [song] section");
      head = &s;
    } else if (s.kind == "instrument" || s.kind == "pattern") {
      if (s.name.empty()) recipe.fail(s.line, "[" + s.kind + "] needs a name: [" + s.kind + " lead]");
      // Instruments and patterns share one set of names, so a pattern cannot be called after an
      // instrument.
      if (instruments.count(s.name) || patternSections.count(s.name))
        recipe.fail(s.line, "the name \"" + s.name + "\" is used twice");
      if (s.kind == "pattern") {
        patternSections[s.name] = &s;
        continue;
      }
      Fields f(recipe, s);
      if (f.has("gate")) f.fail("gate", "instruments hold notes for their length; use legato (0 to 1)");
      Instrument inst;
      inst.legato = f.number("legato", 0.9, 0.05, 1);
      inst.octave = f.number("octave", 0, -4, 4);
      inst.reverb = f.number("reverb", 0, 0, 1);
      inst.delay = f.number("delay", 0, 0, 1);
      inst.voice = readVoice(f);
      f.finish();
      inst.drums = inst.voice.drum != Drum::None;
      instruments[s.name] = inst;
    } else if (s.kind == "track") {
      trackSections.push_back(&s);
    } else {
      recipe.fail(s.line, "unknown section [" + s.kind + "] (a song has [song], [instrument], [pattern], [track])");
    }
  }
  if (!head) recipe.fail(1, "missing [song] section");
  if (trackSections.empty()) recipe.fail(head->line, "a song needs at least one [track]");

  Fields sf(recipe, *head);
  const double tempo = sf.number("tempo", 110, 40, 240);
  const double beats = sf.number("beats", 4, 1, 12);
  const double bars = sf.number("bars", 8, 1, 128);
  const double swing = sf.number("swing", 0, 0, 0.5);
  const double level = sf.number("level", -1, -30, -0.1);
  const double loudness = sf.number("loudness", -20, -40, -3);
  const uint64_t seed = uint64_t(sf.number("seed", 1, 0, 1e9));
  const bool stereo = sf.number("stereo", 1, 0, 1) > 0.5;
  const float roomSize = float(sf.number("reverb_size", 0.84, 0.3, 0.97));
  const float roomDamp = float(sf.number("reverb_damp", 0.3, 0, 0.95));
  const float roomMix = float(sf.number("reverb_mix", 1, 0, 4));
  const double delayBeats = sf.number("delay_beats", 0.75, 0.0625, 4);
  const float delayFeedback = float(sf.number("delay_feedback", 0.35, 0, 0.9));
  sf.finish();

  const double songBeats = bars * beats;
  const double beatSeconds = 60.0 / tempo;
  // The loop is exactly the song's bars long; notes that ring past the end wrap to the start, so
  // the seam sounds just like any other bar line.
  const size_t loop = size_t(std::lround(songBeats * beatSeconds * kRate));
  std::vector<float> left(loop), right(loop), roomSend(loop), delaySend(loop);

  std::map<std::string, Sequence> patterns;
  // Parses a pattern on first use and caches it. The returned reference stays valid while others
  // are added, since std::map does not move its elements.
  auto patternFor = [&](const std::string& name, int line) -> const Sequence& {
    auto it = patterns.find(name);
    if (it != patterns.end()) return it->second;
    auto sec = patternSections.find(name);
    if (sec == patternSections.end()) recipe.fail(line, "no [pattern " + name + "]");
    Fields pf(recipe, *sec->second);
    const std::vector<Entry> lines = pf.all("notes");
    pf.finish();
    if (lines.empty()) recipe.fail(sec->second->line, "[pattern " + name + "] has no notes lines");
    // Drum hits are checked against the instrument when the track plays the pattern.
    Sequence seq = parseNotes(recipe, lines, beats, true);
    // The small offset lifts a sum that rounding left just under a whole bar, such as 7.9999999999
    // of 8, whose remainder would otherwise be nearly a full bar.
    if (std::fabs(std::fmod(seq.length + 1e-9, beats)) > 1e-6) {
      std::ostringstream msg;
      msg << "[pattern " << name << "] lasts " << seq.length << " beats, not a whole number of bars of " << beats;
      recipe.fail(sec->second->line, msg.str());
    }
    return patterns[name] = std::move(seq);
  };

  uint64_t noteIndex = 0;
  for (size_t t = 0; t < trackSections.size(); ++t) {
    const Section& ts = *trackSections[t];
    Fields tf(recipe, ts);
    const std::string instName = tf.text("instrument", "");
    if (instName.empty()) recipe.fail(ts.line, "[track] needs an instrument");
    auto inst = instruments.find(instName);
    if (inst == instruments.end()) tf.fail("instrument", "no [instrument " + instName + "]");
    const double transpose = tf.number("transpose", 0, -36, 36);
    const double volume = tf.number("volume", 1, 0, 4);
    const double pan = std::clamp(tf.number("pan", inst->second.voice.pan, -1, 1), -1.0, 1.0);
    const std::string play = tf.text("play", "");
    const std::vector<Entry> inline_ = tf.all("notes");
    tf.finish();
    // Equal emptiness means both or neither were given, and either case is an error.
    if (play.empty() == inline_.empty()) recipe.fail(ts.line, "[track] needs either play or notes lines");

    Sequence seq;
    if (!inline_.empty()) {
      seq = parseNotes(recipe, inline_, beats, inst->second.drums);
    } else {
      std::istringstream in(play);
      std::string item;
      while (in >> item) {
        // "verse*2 chorus" plays verse twice, then chorus once. A count that is not a number reads
        // as 0 and is refused.
        int times = 1;
        const auto star = item.find('*');
        if (star != std::string::npos) {
          times = std::atoi(item.c_str() + star + 1);
          if (times < 1 || times > 64) tf.fail("play", "\"" + item + "\": repeat count must be 1 to 64");
          item = item.substr(0, star);
        }
        const Sequence& p = patternFor(item, tf.line("play"));
        for (int k = 0; k < times; ++k) {
          // Events are copied because their times shift by the length so far; the cached pattern
          // must stay unchanged for later tracks.
          for (Event e : p.events) {
            e.at += seq.length;
            seq.events.push_back(std::move(e));
          }
          seq.length += p.length;
        }
      }
    }
    if (std::fabs(seq.length - songBeats) > 1e-6) {
      std::ostringstream msg;
      msg << "track " << (t + 1) << " (" << instName << ") lasts " << seq.length << " beats; the song is "
          << songBeats << " (" << bars << " bars of " << beats << ")";
      recipe.fail(ts.line, msg.str());
    }

    const Instrument& in = inst->second;
    // Constant-power panning: the centre gives about 0.707 on both sides, and pan -1 gives 1 on
    // the left and 0 on the right, before volume.
    const float gl = float(std::cos((pan + 1) * kPi / 4) * volume);
    const float gr = float(std::sin((pan + 1) * kPi / 4) * volume);
    // Semitones and octaves combine into one factor: transpose 12 with octave 1 gives 4. A drum
    // hit has frequency 0 and is unaffected.
    const double shift = std::pow(2.0, transpose / 12.0 + in.octave);
    for (const Event& e : seq.events) {
      if (!in.drums)
        for (double f : e.freqs)
          if (f == 0) recipe.fail(e.line, "'x' hits a drum; instrument \"" + instName + "\" needs note names");
      double at = e.at;
      // Delays only events exactly halfway through a beat: swing 0.5 moves beat 2.5 to 2.75. The
      // note's length does not change.
      if (swing > 0 && std::fabs(at - std::floor(at) - 0.5) < 1e-6) at += swing * 0.5;
      const size_t start = size_t(std::lround(at * beatSeconds * kRate)) % loop;
      const double gate = e.length * beatSeconds * in.legato;
      for (double f : e.freqs) {
        // A generator of its own for each frequency, numbered across the whole song, gives
        // repeated notes different random streams. Inserting a note shifts the numbers of those
        // after it.
        Rng rng(seed * 1000003ull + noteIndex++);
        const std::vector<float> note = renderNote(in.voice, f * shift, e.velocity, gate, rng);
        mixWrapped(left, note, start, gl);
        mixWrapped(right, note, start, gr);
        // The sends are mono and follow track volume but not pan.
        if (in.reverb > 0) mixWrapped(roomSend, note, start, float(in.reverb * volume));
        if (in.delay > 0) mixWrapped(delaySend, note, start, float(in.delay * volume));
      }
    }
  }

  // Reverb and echo run over the loop twice and keep the second pass, so the tail of the last bar
  // is already ringing at the first sample: the loop's seam carries no jump.
  Room roomL(0), roomR(23);
  const size_t delayLen = std::max<size_t>(1, size_t(std::lround(delayBeats * beatSeconds * kRate)));
  std::vector<float> echoL(delayLen), echoR(delayLen);
  float echoTone = 0;
  size_t k = 0;
  // The room buffers, echo lines and k carry over from the first pass. Resetting k would shift the
  // echoes whenever the loop is not a whole multiple of the delay.
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t j = 0; j < loop; ++j) {
      const float wetL = roomL.run(roomSend[j], roomSize, roomDamp) * roomMix;
      const float wetR = roomR.run(roomSend[j], roomSize, roomDamp) * roomMix;
      const float outL = echoL[k], outR = echoR[k];
      echoTone = echoTone * 0.6f + outR * 0.4f;  // darker with every repeat
      // Echoes alternate sides: the send enters the left line, left feeds right, and right returns
      // to left through the filter. With feedback 0.35 the first repeat is on the left at full
      // strength, the second on the right at 0.35.
      echoL[k] = delaySend[j] + echoTone * delayFeedback;
      echoR[k] = outL * delayFeedback;
      k = (k + 1) % delayLen;
      if (pass == 1) {
        left[j] += wetL + outL * 0.7f;
        right[j] += wetR + outR * 0.7f;
      }
    }
  }

  Audio out;
  out.channels = stereo ? 2 : 1;
  // Stereo samples are interleaved, left first, so the size is frames times channels.
  out.samples.resize(loop * out.channels);
  for (size_t j = 0; j < loop; ++j) {
    if (stereo) {
      out.samples[2 * j] = left[j];
      out.samples[2 * j + 1] = right[j];
    } else {
      out.samples[j] = 0.5f * (left[j] + right[j]);
    }
  }
  normalise(out, level);
  const double over = activeLoudnessDb(out) - loudness;
  if (over > 0) normalise(out, level - over);
  return out;
}

}  // namespace soundgen
