// SPDX-License-Identifier: MIT
// The synthetic children, with a fixed seed, over all 160 kanji in both
// modes: the checker must reach its rates.
#include "ChildRegression.h"

#include <gtest/gtest.h>

namespace suminosuke::test {
namespace {

TEST(ChildRegression, ReachesTheRatesInBothModes)
{
    const std::vector<KanjiModel> kanji = LoadKanjiModels(SUMINOSUKE_STROKE_DIR);
    ASSERT_EQ(kanji.size(), 160u);
    for (WritingMode mode : {WritingMode::Watch, WritingMode::Trace}) {
        const RegressionResult result = RunSyntheticChildren(kanji, mode, 3, 2027);
        for (const Goal& goal : Goals(result, mode)) {
            EXPECT_GE(goal.measured, goal.floor) << (mode == WritingMode::Watch ? "watch: " : "trace: ") << goal.what
                                            << " over " << goal.tried << " attempts";
        }
    }
}

} // namespace
} // namespace suminosuke::test
