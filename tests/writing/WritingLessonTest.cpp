// SPDX-License-Identifier: MIT
#include "FileError.h"
#include "HandTraces.h"
#include "WritingLesson.h"
#include "WrittenKanji.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

namespace suminosuke {
namespace {

// Checks the writing lesson from the child's trace to the answer given, then the record of kanji
// written without a miss. A lesson is fed one trace at a time and carries state between them: the
// due stroke, the misses on it, and whether the kanji has had any miss at all. The record is
// loaded from a storage and written back as kanji are added, first with a storage in memory whose
// failures can be switched on, then with a real file.
TEST(WritingLesson, AnswersEachStrokeAndHelpsAfterTheSecondAndThirdMiss)
{
    const StrokeModel model = SmallKanji();
    WritingLesson lesson(model, WritingMode::Watch);

    LessonStep step = lesson.write(Along(Reversed(model.strokes[0].line)));
    EXPECT_EQ(step.action, LessonAction::AnimateFromStart);
    EXPECT_EQ(step.sentence, "むきが はんたい");
    step = lesson.write(Along(model.strokes[1].line));
    EXPECT_EQ(step.judgement.verdict, Verdict::WrongOrder);
    EXPECT_EQ(step.action, LessonAction::ShowHint); // the second miss on stroke 1
    EXPECT_EQ(step.sentence, "その せんは あとで");
    step = lesson.write(Along({{100, 500}, {300, 500}}));
    EXPECT_EQ(step.action, LessonAction::DrawForChild); // the third: drawn, the lesson goes on
    // Drawing the stroke for the child counts as finishing it, so stroke 2 is due although no
    // right trace of stroke 1 was ever given.
    EXPECT_EQ(lesson.due(), 2);

    step = lesson.write(Along(model.strokes[1].line));
    EXPECT_EQ(step.action, LessonAction::ShowModelStroke);
    EXPECT_EQ(step.sentence, "");
    // Misses are counted for the due stroke alone: stroke 1 took three, but this is the first on
    // stroke 3, so the answer is neither the hint nor the drawing.
    step = lesson.write(Along(model.strokes[0].line)); // stroke 1 again: a miss on stroke 3
    EXPECT_EQ(step.action, LessonAction::TryAgain);
    step = lesson.write(Along(model.strokes[2].line));
    EXPECT_TRUE(step.finished);
    // Right strokes do not wipe out earlier misses; the whole kanji stays marked until restart().
    EXPECT_FALSE(lesson.withoutAMiss());
    EXPECT_NE(lesson.endingSentence(), "よくできました");

    // The counts start afresh with the kanji.
    lesson.restart();
    for (const ModelStroke& s : model.strokes)
        step = lesson.write(Along(s.line));
    EXPECT_TRUE(step.finished);
    EXPECT_TRUE(lesson.withoutAMiss());
    EXPECT_EQ(lesson.endingSentence(), "よくできました");
}

// Each verdict has its own sentence, shown and spoken, and the kanji's last
// stroke is answered with the ending's, whichever verdict it had.
TEST(WritingLesson, AnswersEachVerdictWithItsOwnCue)
{
    const StrokeModel model = SmallKanji();
    // Each trace is judged against stroke 1, which runs from (100, 500) to (1500, 500). "Lifted
    // early" covers 320 of its 1400 twips, about 23 %, and "far away" is the same line moved up by
    // 600.
    const struct {
        const char* name;
        std::vector<TwipPoint> trace;
        WritingCue cue;
        const char* sentence;
    } cases[] = {
        {"right", {{110, 510}, {1480, 495}}, WritingCue::RightStroke, ""},
        {"reversed", {{1500, 500}, {100, 500}}, WritingCue::Reversed, "むきが はんたい"},
        {"the next stroke first", {{800, 100}, {800, 1500}}, WritingCue::WrongOrder, "その せんは あとで"},
        {"two in one", {{100, 500}, {1500, 500}, {800, 100}, {800, 1500}}, WritingCue::TwoInOne, "ペンを はなそう"},
        {"lifted early", {{100, 500}, {420, 500}}, WritingCue::TooShort, "さいごまで かこう"},
        {"far away", {{100, -100}, {1500, -100}}, WritingCue::WrongPlace, "かく ところが ちがうよ"},
        {"the shape of no stroke", {{100, 100}, {1500, 1500}}, WritingCue::WrongShape, "おてほんを よく みよう"},
        {"a scribble", {{300, 450}, {700, 550}, {300, 450}, {700, 550}, {300, 450}, {700, 550}, {300, 450}},
         WritingCue::Scribble, "ゆっくり ていねいに かこう"},
    };
    for (const auto& c : cases) {
        // A new lesson for each case keeps stroke 1 due with no misses behind it; in a shared one
        // the right stroke would move on to stroke 2 and the misses would add up.
        WritingLesson lesson(model, WritingMode::Watch);
        const LessonStep step = lesson.write(Along(c.trace));
        EXPECT_EQ(int(step.cue), int(c.cue)) << c.name;
        EXPECT_EQ(step.sentence, c.sentence) << c.name;
        EXPECT_EQ(step.sentence, VerdictSentence(step.judgement.verdict)) << c.name;
    }

    // The last stroke right: the ending, not the soft sound.
    WritingLesson lesson(model, WritingMode::Watch);
    LessonStep step;
    for (const ModelStroke& stroke : model.strokes)
        step = lesson.write(Along(stroke.line));
    ASSERT_TRUE(step.finished);
    EXPECT_EQ(int(step.cue), int(WritingCue::WellDone));
    EXPECT_EQ(step.sentence, "よくできました");
    EXPECT_EQ(step.sentence, lesson.endingSentence());
    // The last stroke drawn for the child after three misses: the kind word.
    lesson.restart();
    lesson.write(Along(model.strokes[0].line));
    lesson.write(Along(model.strokes[1].line));
    // The two right strokes above make stroke 3 due, so the last of these misses both draws it and
    // ends the kanji. The ending's cue then takes the place of the one for a reversed stroke.
    for (int miss = 0; miss < WritingLesson::MissesBeforeDrawn; ++miss)
        step = lesson.write(Along(Reversed(model.strokes[2].line)));
    EXPECT_EQ(step.action, LessonAction::DrawForChild);
    ASSERT_TRUE(step.finished);
    EXPECT_EQ(int(step.cue), int(WritingCue::KindWord));
    EXPECT_EQ(step.sentence, lesson.endingSentence());
    // Nothing more after the end.
    EXPECT_EQ(int(lesson.write(Along(model.strokes[0].line)).cue), int(WritingCue::None));
}

// Every cue has a sound file of its own, and every one but the soft sound a
// sentence of its own.
TEST(WritingCues, EachHasItsOwnFileAndSentence)
{
    std::set<std::string> files, sentences;
    for (const CueSound& cue : WritingCueSounds()) {
        // insert() reports false for a name already in the set, so two cues sharing a file fail
        // here.
        EXPECT_TRUE(files.insert(CueSoundFile(cue.cue)).second) << cue.stem;
        EXPECT_EQ(CueSoundFile(cue.cue), std::string(cue.stem) + ".wav");
        EXPECT_EQ(CueSentence(cue.cue).empty(), cue.cue == WritingCue::RightStroke) << cue.stem;
        // The soft sound's empty sentence stays out of the set, which compares spoken sentences
        // only.
        if (*cue.sentence) {
            EXPECT_TRUE(sentences.insert(cue.sentence).second) << cue.stem;
        }
    }
    EXPECT_EQ(CueSoundFile(WritingCue::None), "");
    EXPECT_EQ(CueSentence(WritingCue::None), "");
    EXPECT_EQ(CueSoundFile(WritingCue::KindWord), "writing-kind-word.wav");
}

// A storage in memory that can be made to fail. write() throws before it assigns, so a failed
// write leaves the earlier record as it was.
class MemoryStorage : public WrittenKanjiStorage {
public:
    const std::string& name() const override { return name_; }
    std::optional<std::string> read() override
    {
        if (failRead)
            throw FileError("「written.dat」を読めません。");
        return bytes;
    }
    void write(const std::string& b) override
    {
        if (failWrite)
            throw FileError("「written.dat」に書けません。");
        bytes = b;
    }
    // No value means that nothing was ever written, which differs from the empty string that
    // clear() leaves.
    std::optional<std::string> bytes;
    bool failRead = false, failWrite = false;

private:
    std::string name_ = "written.dat";
};

TEST(WrittenKanji, KeepsTheKanjiWrittenWithoutAMissAndStartsAfreshFromABadRecord)
{
    MemoryStorage storage;
    WrittenKanji written;
    // load() reports trouble through the message it returns; an empty one means that all went
    // well, also when there is no record yet.
    EXPECT_EQ(written.load(storage), ""); // nothing kept yet
    written.add("書", storage);
    written.add("一", storage); // not one of the 160: not kept
    written.add("刀", storage);
    EXPECT_EQ(storage.bytes, std::optional<std::string>("書\n刀\n")); // catalogue order

    WrittenKanji again;
    EXPECT_EQ(again.load(storage), "");
    EXPECT_TRUE(again.contains("書"));
    EXPECT_FALSE(again.contains("春"));

    storage.failWrite = true;
    EXPECT_THROW(again.add("春", storage), FileError);
    EXPECT_TRUE(again.contains("春")); // marked for this run all the same
    EXPECT_EQ(storage.bytes, std::optional<std::string>("書\n刀\n"));
    // clear() writes the empty record to the storage too, so the failure has to be switched off
    // first.
    storage.failWrite = false;
    again.clear(storage);
    EXPECT_EQ(storage.bytes, std::optional<std::string>(""));

    // Both records go wrong on their second line, the second one with a byte that UTF-8 never
    // contains. The good 書 on the first line is not kept either: one bad line drops the whole
    // record.
    for (const char* bad : {"書\n猫\n", "書\r\n\xff\n"}) {
        storage.bytes = bad;
        WrittenKanji fresh;
        const std::string message = fresh.load(storage);
        EXPECT_NE(message.find("「written.dat」の2行目"), std::string::npos) << message;
        EXPECT_TRUE(fresh.kanji().empty());
    }
    storage.failRead = true;
    WrittenKanji unread;
    // A failed read does not escape load() as a FileError; it becomes a message, and the program
    // can go on with an empty record.
    EXPECT_NE(unread.load(storage).find("はじめから"), std::string::npos);
}

TEST(WrittenKanji, TheDesktopRecordIsAFileReplacedWhole)
{
    // The process id keeps test runs at the same time out of each other's folder; remove_all then
    // clears what an earlier process with the same id may have left.
    const auto folder = std::filesystem::temp_directory_path() / ("suminosuke-written-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string name = (folder / "written.dat").string();
    WrittenKanjiFile file(name);
    WrittenKanji written;
    EXPECT_EQ(written.load(file), "");
    written.add("雪", file);
    // Reads the file directly, not through WrittenKanji, so the format on disk is checked as well
    // as the round trip below.
    std::ifstream in(name);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "雪");
    WrittenKanji again;
    EXPECT_EQ(again.load(file), "");
    EXPECT_TRUE(again.contains("雪"));

    // A folder in the file's place: said, and a fresh start.
    std::filesystem::remove(name);
    // A folder under the file's name can be neither read nor replaced as a file, whatever the
    // user's permissions.
    std::filesystem::create_directory(name);
    WrittenKanji blocked;
    EXPECT_NE(blocked.load(file), "");
    EXPECT_TRUE(blocked.kanji().empty());
    // Unlike load(), add() lets the error through, so a caller has to catch it.
    EXPECT_THROW(blocked.add("雪", file), FileError);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace suminosuke
