// SPDX-License-Identifier: MIT
#pragma once

#include "StrokeChecker.h"
#include "StrokeModel.h"
#include "SyntheticChild.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace suminosuke::test {

struct KanjiModel {
    std::string kanji;
    StrokeModel model;
};

// The 160 kanji of the catalogue with their strokes from the stroke files
// in `folder`.
std::vector<KanjiModel> LoadKanjiModels(const std::string& folder);

// How often the checker gave the wanted verdict on an attempt: `wanted`
// counts the verdict that names the mistake (or correct for a right
// stroke), `rejected` any verdict but correct.
struct Tally {
    int tried = 0, wanted = 0, rejected = 0;
    double wantedRate() const { return tried ? double(wanted) / tried : 1; }
    double rejectedRate() const { return tried ? double(rejected) / tried : 1; }
};

// Strokes 1–2, where the child's frame is barely known yet, and 3 on.
enum class StrokeGroup { FirstTwo, Later };

struct RegressionResult {
    std::map<Attempt, std::map<StrokeGroup, Tally>> tallies;
    // The misses, as "kanji stroke attempt → verdict", with their counts.
    std::map<std::string, int> misses;
    // For each attempt, how often each verdict was given.
    std::map<Attempt, std::map<std::string, int>> verdicts;

    Tally total(Attempt attempt) const;
};

// Every kanji written by `children` synthetic children, one after the
// other, each stroke k tried as every attempt after strokes 1 to k − 1
// written right and accepted.
RegressionResult RunSyntheticChildren(const std::vector<KanjiModel>& kanji, WritingMode mode, int children,
                                      std::uint64_t seed);

// Whether the verdict is the one the attempt at stroke k calls for.
bool WantedVerdict(Attempt attempt, int k, const Judgement& judgement);

extern const Attempt AllAttempts[8];

// One rate the checker must reach, and what it reached.
struct Goal {
    std::string what;
    double floor = 0, measured = 0;
    int tried = 0;
    bool met() const { return measured >= floor; }
};

// The goals of a mode: in 「見ないで」 right strokes accepted 99.5 %,
// reversed, swapped and lifted early found 99 % each, two in one, split
// at a corner and scribble 97 % each, a shifted stroke rejected 90 % at
// strokes 1–2 and 97 % later; in 「なぞる」 right strokes accepted 99.7 %
// and a shifted stroke rejected 95 % at every stroke. For the mistakes the
// verdict must name the mistake; a shifted stroke counts as found when it is
// not accepted (it may land on another stroke and be called that).
std::vector<Goal> Goals(const RegressionResult& result, WritingMode mode);

} // namespace suminosuke::test
