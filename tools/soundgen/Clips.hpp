#pragma once
// Turning recipes into audio: effect recipes (.sfx) into one-shot mono clips, song recipes (.song)
// into music loops whose length is exactly the song's bars, sample for sample.
#include "Recipe.hpp"
#include "Wav.hpp"

namespace soundgen {

// [effect] level (peak dBFS), loudness (dBFS of the sounding part), seed, length, fade, echo_time,
// echo_feedback; then one or more [voice] sections with the synthesiser's keys plus start (s), freq (Hz) or note ("E6"), or notes ("E6:0.08 G6:0.2").
Audio renderEffect(const Recipe& recipe);

// [song] tempo, beats, bars, swing, level, loudness, seed, stereo, reverb_size, reverb_damp, reverb_mix,
// delay_beats, delay_feedback; [instrument name] synthesiser keys plus legato, octave, reverb, delay;
// [pattern name] notes lines; [track] instrument, play (pattern names, "name*2") or notes, transpose,
// volume. A note is PITCH[+PITCH...]:BEATS[@VELOCITY], "r" rests and "x" hits a drum; "|" marks bars.
Audio renderSong(const Recipe& recipe);

}  // namespace soundgen
