// SPDX-License-Identifier: MIT
// The checker's benchmark: the rates over the synthetic children in both
// modes (with every attempt's share of each verdict), the hard pairs, and
// the time of a check on 曜's strokes against a floor that only walks the
// trace's points once, the two measured in turns.
#include "ChildRegression.h"
#include "StrokeChecker.h"
#include "SyntheticChild.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace suminosuke;
using namespace suminosuke::test;

namespace {

// A check's goal: half a millisecond natively, one in WebAssembly.
#ifndef SUMINOSUKE_CHECK_GOAL_MICROSECONDS
#define SUMINOSUKE_CHECK_GOAL_MICROSECONDS 500
#endif
constexpr double CheckGoal = SUMINOSUKE_CHECK_GOAL_MICROSECONDS;

// Takes its own copy, so the caller's order survives the sort. With an even count it returns the
// upper of the two middle values, so four values give the third smallest. The list must not be
// empty.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void PrintRates(const std::vector<KanjiModel>& kanji, WritingMode mode, int children)
{
    const RegressionResult result = RunSyntheticChildren(kanji, mode, children, 2027);
    std::printf("\n== %s, %d children over %zu kanji\n", mode == WritingMode::Watch ? "見ないで (watch)" : "なぞる (trace)",
                children, kanji.size());
    std::printf("%-34s %8s %8s %8s\n", "case", "tried", "rate", "goal");
    // The rates and goals are fractions, scaled here to percent: 0.985 prints as 98.50%.
    for (const Goal& goal : Goals(result, mode))
        std::printf("%-34s %8d %7.2f%% %7.1f%%%s\n", goal.what.c_str(), goal.tried, 100 * goal.measured,
                    100 * goal.floor, goal.met() ? "" : "  missed");
    std::printf("%-34s %8s %8s %8s\n", "every attempt: verdict wanted", "tried", "1-2", "3+");
    for (Attempt attempt : AllAttempts) {
        // The result is const, so the lookup goes through count and at, as operator[] would need
        // to insert. An attempt with no tallies gets an empty map, which the reference keeps alive
        // for the rest of the loop's body.
        const auto& groups = result.tallies.count(attempt) ? result.tallies.at(attempt)
                                                            : std::map<StrokeGroup, Tally>{};
        // A group with no entry prints as 100%, so a full rate can also mean that nothing was
        // tallied. The tried column covers the whole attempt and does not tell the two groups
        // apart.
        const auto rate = [&](StrokeGroup g) {
            return groups.count(g) ? 100 * groups.at(g).wantedRate() : 100.0;
        };
        std::printf("%-34s %8d %7.2f%% %7.2f%%\n", AttemptName(attempt).c_str(), result.total(attempt).tried,
                    rate(StrokeGroup::FirstTwo), rate(StrokeGroup::Later));
    }
    std::printf("verdicts given:\n");
    for (const auto& [attempt, given] : result.verdicts) {
        std::printf("  %-16s", AttemptName(attempt).c_str());
        for (const auto& [verdict, count] : given)
            std::printf(" %s %d", verdict.c_str(), count);
        std::printf("\n");
    }
    // The misses are keyed by their text; turning them into pairs with the count first lets them
    // be sorted by frequency.
    std::vector<std::pair<int, std::string>> misses;
    for (const auto& [what, count] : result.misses)
        misses.push_back({count, what});
    // Only the counts are compared, so misses with equal counts come out in no fixed order.
    std::sort(misses.begin(), misses.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::printf("most frequent misses (kanji, stroke, attempt → verdict):\n");
    std::map<std::string, int> shown;
    for (const auto& [count, what] : misses) {
        // Cuts the text at the arrow and takes the last word before it as the attempt's name. This
        // leans on how the miss texts are spelled: a name with a space in it would be grouped by
        // its last word alone.
        const std::string attempt = what.substr(0, what.find(" →"));
        const std::string name = attempt.substr(attempt.rfind(' ') + 1);
        // Prints at most six lines for each attempt name, so one that often fails cannot crowd out
        // the others. As the list is already sorted, these are its most frequent misses.
        if (shown[name]++ < 6)
            std::printf("  %3d × %s\n", count, what.c_str());
    }
}

void TimeChecks(const std::vector<KanjiModel>& kanji, WritingMode mode)
{
    // Without 曜 among the loaded kanji the timing is left out silently, and the rates are still
    // printed.
    const auto it = std::find_if(kanji.begin(), kanji.end(), [](const KanjiModel& k) { return k.kanji == "曜"; });
    if (it == kanji.end())
        return;
    ChildRandom random(7);
    SyntheticChild child(it->model, DrawStyle(random, mode), random);
    StrokeChecker checker(it->model, mode);
    std::vector<double> checks, floors;
    // Both loops add their results to this volatile, so the compiler cannot drop the work being
    // timed as unused.
    volatile double sink = 0;
    const int repeats = 200;
    for (int k = 1; k <= checker.strokeCount(); ++k) {
        const StrokeTrace trace = child.write(k, Attempt::Right);
        // Each round times 200 checks and then 200 walks over the same trace, and stores the mean
        // of each batch: 20,000 µs for a batch becomes 100 µs a check. The printed min and max are
        // therefore those of batch means, not of single checks.
        for (int round = 0; round < 5; ++round) {
            auto start = std::chrono::steady_clock::now();
            for (int r = 0; r < repeats; ++r)
                sink = sink + double(checker.check(trace).stroke);
            auto middle = std::chrono::steady_clock::now();
            for (int r = 0; r < repeats; ++r) {
                double length = 0;
                // Starts at the second point, since each step needs the one before it; a trace of
                // one point or none adds nothing.
                for (std::size_t i = 1; i < trace.size(); ++i)
                    length += std::hypot(trace[i].x - trace[i - 1].x, trace[i].y - trace[i - 1].y);
                sink = sink + length;
            }
            auto end = std::chrono::steady_clock::now();
            checks.push_back(std::chrono::duration<double, std::micro>(middle - start).count() / repeats);
            floors.push_back(std::chrono::duration<double, std::micro>(end - middle).count() / repeats);
        }
        // Accepted only after its rounds are timed, so that stroke k is checked with the k - 1
        // strokes before it accepted and the accepting itself stays out of the times.
        checker.accept(trace);
    }
    const double worst = *std::max_element(checks.begin(), checks.end());
    std::printf("\n== one check on 曜 (%s), every stroke, µs: min %.1f median %.1f max %.1f (goal ≤ %.0f)%s\n",
                mode == WritingMode::Watch ? "watch" : "trace", *std::min_element(checks.begin(), checks.end()),
                median(checks), worst, CheckGoal, worst <= CheckGoal ? "" : "  missed");
    // The ratio tells how many plain walks over the points one check costs: medians of 50 µs and
    // 0.5 µs give 100.
    std::printf("   floor (one walk over the points), µs: median %.2f; check ÷ floor %.0f\n", median(floors),
                median(checks) / median(floors));
}

} // namespace

int main(int argc, char** argv)
{
    // Text that is not a number reads as 0 and is raised to 1, as is a negative count; without an
    // argument it is 3.
    const int children = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::vector<KanjiModel> kanji = LoadKanjiModels(SUMINOSUKE_STROKE_DIR);
    TimeChecks(kanji, WritingMode::Watch);
    TimeChecks(kanji, WritingMode::Trace);
    PrintRates(kanji, WritingMode::Watch, children);
    PrintRates(kanji, WritingMode::Trace, children);
    // A missed goal shows only in the printed lines; the exit status stays 0.
    return 0;
}
