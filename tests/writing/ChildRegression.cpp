// SPDX-License-Identifier: MIT
#include "ChildRegression.h"

#include "Catalogue.h"
#include "FileReading.h"
#include "StrokeFile.h"

#include <memory>

namespace suminosuke::test {

// Measures a StrokeChecker against synthetic handwriting. LoadKanjiModels supplies the models,
// RunSyntheticChildren has simulated children write them and counts the verdicts, and Goals
// condenses the counts into rates beside their floors. At each stroke the checker judges a trace
// per attempt, WantedVerdict decides whether the answer is the one called for, and only after that
// is the right trace accepted. The order of this array does not matter to that loop, but
// Attempt::Right must be in it, because its trace is the one handed to accept.
const Attempt AllAttempts[8] = {Attempt::Right,    Attempt::Swapped,     Attempt::Reversed,
                                Attempt::TwoInOne, Attempt::Shifted,     Attempt::LiftedEarly,
                                Attempt::SplitAtCorner, Attempt::Scribble};

// Keeps the order of the catalogue. RunSyntheticChildren mixes a kanji's position into its seeds,
// so a reordered catalogue gives other traces.
std::vector<KanjiModel> LoadKanjiModels(const std::string& folder)
{
    std::vector<KanjiModel> result;
    for (const KanjiEntry& entry : KanjiCatalogue()) {
        const std::string name = StrokeFileName(entry);
        // New, value-initialised tables for each file, so nothing carries over from the kanji
        // before.
        auto tables = std::make_unique<StrokeTables>();
        ReadStrokeText(ReadRegularFile(folder + "/" + name, MaxStrokeFileBytes), name, *tables);
        result.push_back({entry.kanji, StrokeModelOf(*tables)});
    }
    return result;
}

Tally RegressionResult::total(Attempt attempt) const
{
    Tally sum;
    const auto it = tallies.find(attempt);
    // An attempt that gave no trace has no entry. Its tally stays at zero tried, for which the
    // rates return 1.
    if (it == tallies.end())
        return sum;
    for (const auto& [group, tally] : it->second) {
        sum.tried += tally.tried;
        sum.wanted += tally.wanted;
        sum.rejected += tally.rejected;
    }
    return sum;
}

bool WantedVerdict(Attempt attempt, int k, const Judgement& judgement)
{
    switch (attempt) {
    case Attempt::Right: return judgement.verdict == Verdict::Correct;
    // The swapped trace is stroke k + 1, so the number must match too: at k = 3, wrong order with
    // stroke 4 is wanted and with stroke 5 is a miss.
    case Attempt::Swapped: return judgement.verdict == Verdict::WrongOrder && judgement.stroke == k + 1;
    case Attempt::Reversed: return judgement.verdict == Verdict::Reversed;
    case Attempt::TwoInOne: return judgement.verdict == Verdict::TwoInOne;
    case Attempt::Shifted: return judgement.verdict == Verdict::WrongPlace;
    // Both attempts write only the beginning of the stroke, so they share a verdict.
    case Attempt::LiftedEarly:
    case Attempt::SplitAtCorner: return judgement.verdict == Verdict::TooShort;
    case Attempt::Scribble: return judgement.verdict == Verdict::Scribble;
    }
    return false;
}

RegressionResult RunSyntheticChildren(const std::vector<KanjiModel>& kanji, WritingMode mode, int children,
                                      std::uint64_t seed)
{
    RegressionResult result;
    // Every child, kanji, stroke and attempt draws from a stream of its own:
    // where the native and the WebAssembly libm differ in a last bit and a
    // trace gets one sample more, only that trace changes, not all after it.
    const auto stream = [seed](std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t d) {
        // Each key has 16 bits to itself, so distinct keys stay distinct as long as b, c and d are
        // below 65536. The first output, not the mix itself, becomes the seed, which spreads keys
        // that differ in a single bit.
        ChildRandom mix(seed ^ (a << 48) ^ (b << 32) ^ (c << 16) ^ d);
        return ChildRandom(mix.next());
    };
    for (int c = 0; c < children; ++c) {
        for (std::size_t index = 0; index < kanji.size(); ++index) {
            const KanjiModel& entry = kanji[index];
            // One style per child and kanji, so that all its strokes share a frame. The last key 0
            // is free for this because attempts use their value plus one.
            ChildRandom styleRandom = stream(std::uint64_t(c), index, 0, 0);
            const ChildStyle style = DrawStyle(styleRandom, mode);
            StrokeChecker checker(entry.model, mode);
            const int count = checker.strokeCount();
            for (int k = 1; k <= count; ++k) {
                const StrokeGroup group = k <= 2 ? StrokeGroup::FirstTwo : StrokeGroup::Later;
                StrokeTrace right;
                for (Attempt attempt : AllAttempts) {
                    ChildRandom random = stream(std::uint64_t(c), index, std::uint64_t(k), std::uint64_t(attempt) + 1);
                    SyntheticChild child(entry.model, style, random);
                    const StrokeTrace trace = child.write(k, attempt);
                    // Swapped and two-in-one have no next stroke at the last one, and some strokes
                    // have no corner to split at. Skipping them before the count keeps them out of
                    // the rates.
                    if (trace.empty())
                        continue;
                    const Judgement judgement = checker.check(trace);
                    Tally& tally = result.tallies[attempt][group];
                    ++tally.tried;
                    const bool wanted = WantedVerdict(attempt, k, judgement);
                    tally.wanted += wanted ? 1 : 0;
                    tally.rejected += judgement.verdict != Verdict::Correct ? 1 : 0;
                    ++result.verdicts[attempt][std::string(VerdictName(judgement.verdict))];
                    if (!wanted) {
                        std::string verdict(VerdictName(judgement.verdict));
                        // The number tells this miss from the wanted verdict: "3 swapped →
                        // wrong-order 5" is a miss because stroke 4 was written.
                        if (judgement.verdict == Verdict::WrongOrder)
                            verdict += " " + std::to_string(judgement.stroke);
                        ++result.misses[entry.kanji + " " + std::to_string(k) + " " + AttemptName(attempt) +
                                        " → " + verdict];
                    }
                    if (attempt == Attempt::Right)
                        right = trace;
                }
                // Must come after all attempts: accepting inside the loop would have the remaining
                // ones judged against stroke k + 1.
                checker.accept(right);
            }
        }
    }
    return result;
}

std::vector<Goal> Goals(const RegressionResult& result, WritingMode mode)
{
    std::vector<Goal> goals;
    const auto wanted = [&](Attempt attempt, double floor) {
        const Tally t = result.total(attempt);
        goals.push_back({AttemptName(attempt), floor, t.wantedRate(), t.tried});
    };
    const auto rejected = [&](Attempt attempt, StrokeGroup group, const char* what, double floor) {
        // Looked up with find because the result is const and either level may be missing; a
        // missing group gives rate 1 with zero tried.
        const auto a = result.tallies.find(attempt);
        Tally t;
        if (a != result.tallies.end() && a->second.count(group))
            t = a->second.at(group);
        goals.push_back({AttemptName(attempt) + " rejected, " + what, floor, t.rejectedRate(), t.tried});
    };
    if (mode == WritingMode::Watch) {
        wanted(Attempt::Right, 0.995);
        wanted(Attempt::Reversed, 0.99);
        wanted(Attempt::Swapped, 0.99);
        wanted(Attempt::LiftedEarly, 0.99);
        wanted(Attempt::TwoInOne, 0.97);
        wanted(Attempt::SplitAtCorner, 0.97);
        wanted(Attempt::Scribble, 0.97);
        rejected(Attempt::Shifted, StrokeGroup::FirstTwo, "strokes 1-2", 0.90);
        rejected(Attempt::Shifted, StrokeGroup::Later, "strokes 3+", 0.97);
    } else {
        // The other mistakes are tallied in this mode as well, but no floor is set for them.
        wanted(Attempt::Right, 0.997);
        rejected(Attempt::Shifted, StrokeGroup::FirstTwo, "strokes 1-2", 0.95);
        rejected(Attempt::Shifted, StrokeGroup::Later, "strokes 3+", 0.95);
    }
    return goals;
}

} // namespace suminosuke::test
