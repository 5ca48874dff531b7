// SPDX-License-Identifier: MIT
#pragma once

#include "StrokeChecker.h"
#include "StrokeModel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace suminosuke::test {

// A random generator of our own (SplitMix64), so that the native and the
// WebAssembly builds draw the same numbers from the same seed.
class ChildRandom {
public:
    explicit ChildRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    double uniform(double low, double high); // [low, high)
    double normal();                         // mean 0, deviation 1
    int below(int n);                        // 0 to n − 1
    bool coin() { return (next() >> 63) != 0; }

private:
    std::uint64_t state_;
};

// How one child writes a whole kanji: their drift from the model (scale,
// turn and shift about the kanji's centre), their pointer's jitter and
// sampling rate, and how fast they write.
struct ChildStyle {
    double scale = 1, rotation = 0, shiftX = 0, shiftY = 0;
    double jitter = 0;  // twips
    double rateHz = 60;
    double speed = 2500; // twips per second
};

// The kanji spans this many twips: KanjiVG's 109 units at 16 twips.
constexpr double KanjiSize = 1744;
constexpr double KanjiCentre = 860;

// 「見ないで」: scale 0.85–1.15, a turn of ±10°, a shift of ±5 % of the kanji.
// 「なぞる」: the model is under the pen, so only a little of each.
ChildStyle DrawStyle(ChildRandom& random, WritingMode mode);

// The mistakes the synthetic child makes, and writing right.
enum class Attempt { Right, Swapped, Reversed, TwoInOne, Shifted, LiftedEarly, SplitAtCorner, Scribble };
std::string AttemptName(Attempt attempt);

// A child writing the strokes of one kanji: each call writes one stroke
// as a trace with times, with the child's wobble (20–30 twips), rounded
// corners, ends 10–20 % short or long, jitter (3–12 twips) and sampling
// (60–240 Hz).
class SyntheticChild {
public:
    SyntheticChild(const StrokeModel& model, ChildStyle style, ChildRandom& random);

    // Stroke k (from 1) written as `attempt`; empty when the attempt does
    // not apply to stroke k (no next stroke, no corner).
    StrokeTrace write(int k, Attempt attempt);

    // Whether stroke k has a corner that the child can stop at.
    bool hasCorner(int k) const;

private:
    // `legs`: the line is written in that many moves of equal length, each
    // slow at its start and end (a scribble's turns back).
    StrokeTrace writeLine(std::vector<TwipPoint> line, bool roughEnds, int legs = 1);

    const StrokeModel& model_;
    ChildStyle style_;
    ChildRandom& random_;
    double clock_ = 0;
};

} // namespace suminosuke::test
