// SPDX-License-Identifier: MIT
#include "StrokeChecker.h"
#include "HandTraces.h"
#include "TraceCheckLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace suminosuke {
namespace {

// Sends one trace-check session a run of JSON lines and compares each answer with the expected
// verdict or error. The valid requests are built from the model strokes of 刀 itself, so their
// verdicts are known beforehand. A bad line has to come back as an error answer, since an
// exception would end the test.
TEST(TraceCheckTool, AnswersEachLineAndGoesOnAfterABadOne)
{
    TraceCheckSession session([](const std::string& kanji) { return ModelFromFolder(SUMINOSUKE_STROKE_DIR, kanji); },
                              WritingMode::Watch);
    const auto points = [](const std::vector<TwipPoint>& line) {
        std::string text = "[";
        for (const TracePoint& p : Along(line))
            text += (text.size() > 1 ? "," : "") + std::string("[") + std::to_string(p.x) + "," + std::to_string(p.y) +
                    "," + std::to_string(p.t) + "]";
        return text + "]";
    };
    const StrokeModel katana = ModelFromFolder(SUMINOSUKE_STROKE_DIR, "刀");
    const std::string first = points(katana.strokes[0].line), second = points(katana.strokes[1].line);
    EXPECT_EQ(session.answer("{\"kanji\":\"刀\",\"before\":[" + first + "],\"trace\":" + second + "}"),
              "{\"verdict\":\"correct\",\"stroke\":2}");
    // With nothing in `before`, stroke 1 is due, yet the answer names stroke 2, the one the trace
    // matches.
    EXPECT_EQ(session.answer("{\"kanji\":\"刀\",\"before\":[],\"trace\":" + second + "}"),
              "{\"verdict\":\"wrong-order\",\"stroke\":2}");
    for (const char* bad : {"", "not json", "{\"kanji\":\"刀\"}", "{\"kanji\":\"刀\",\"trace\":[[1,2]]}",
                            "{\"kanji\":\"../刀\",\"trace\":[]}", "{\"kanji\":\"刀\",\"trace\":[]} x",
                            "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["}) {
        const std::string answer = session.answer(bad);
        // Searching backwards from position 0 can only match a prefix, so the message's wording is
        // left open.
        EXPECT_EQ(answer.rfind("{\"error\":\"", 0), 0u) << bad << " gave " << answer;
    }
    // Well-formed, but both strokes of 刀 are already in `before`, so none is left to judge the
    // trace against.
    EXPECT_EQ(session.answer("{\"kanji\":\"刀\",\"before\":[" + first + "," + second + "],\"trace\":" + second + "}")
                  .rfind("{\"error\":", 0),
              0u);
}

} // namespace
} // namespace suminosuke
