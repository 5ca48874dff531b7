// SPDX-License-Identifier: MIT
// The sound files the build made: one for every text, in a format the
// program plays, starting with the click and ending soon after the voice,
// all equally loud and small enough to ship.

#include "Catalogue.h"
#include "VoiceText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace suminosuke;
namespace fs = std::filesystem;

namespace {

struct Sound {
    int format = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<std::int16_t> samples;
};

std::uint32_t little(const std::string& bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + std::size_t(i)));
    return value;
}

// A RIFF WAVE file's format and its 16-bit samples; nothing when it is not one.
std::optional<Sound> ReadWave(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return std::nullopt;
    Sound sound;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::size_t size = little(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        if (body + size > bytes.size())
            return std::nullopt;
        if (id == "fmt ") {
            sound.format = int(little(bytes, body, 2));
            sound.channels = int(little(bytes, body + 2, 2));
            sound.rate = int(little(bytes, body + 4, 4));
            sound.bits = int(little(bytes, body + 14, 2));
        } else if (id == "data" && sound.bits == 16) {
            for (std::size_t i = body; i + 1 < body + size; i += 2)
                sound.samples.push_back(std::int16_t(little(bytes, i, 2)));
        }
        at = body + size + (size & 1);
    }
    return sound;
}

// What lies below -40 dBFS counts as silence.
constexpr int SilenceLevel = 328;

double milliseconds(std::size_t samples, int rate) { return 1000.0 * double(samples) / rate; }

// A stretch of silence at least this long is a pause between readings; the
// closure before a consonant is far shorter.
constexpr double ShortestPause = 200;

// How a voice falls into speech and pauses: the pauses in order, and the
// speech from the first loud sample to the last with the pauses left out,
// in milliseconds.
struct Timing {
    std::vector<double> pauses;
    double speech = 0;
};

Timing timing(const Sound& sound)
{
    Timing result;
    const auto& samples = sound.samples;
    std::optional<std::size_t> first, previous;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(int(samples[i])) < SilenceLevel)
            continue;
        if (!first)
            first = i;
        if (previous) {
            const double gap = milliseconds(i - *previous, sound.rate);
            if (gap >= ShortestPause)
                result.pauses.push_back(gap);
        }
        previous = i;
    }
    if (first) {
        result.speech = milliseconds(*previous - *first, sound.rate);
        for (const double pause : result.pauses)
            result.speech -= pause;
    }
    return result;
}

// The pause marks of a spoken text in order: "、" between the readings of a
// group, "。" between the on-readings and the kun-readings.
std::vector<std::string> PauseMarks(const std::string& spoken)
{
    std::vector<std::string> marks;
    for (std::size_t at = 0; at < spoken.size(); ++at)
        for (const std::string mark : {"、", "。"})
            if (spoken.compare(at, mark.size(), mark) == 0)
                marks.push_back(mark);
    return marks;
}

std::string shown(const std::vector<double>& pauses)
{
    std::string text;
    for (const double pause : pauses)
        text += (text.empty() ? "" : ", ") + std::to_string(int(std::lround(pause))) + " ms";
    return "[" + text + "]";
}

} // namespace

TEST(VoiceFiles, EveryVoiceStartsWithTheClickAndIsAsLoudAsTheOthers)
{
    const fs::path dir = SUMINOSUKE_VOICE_DIR;
    if (!fs::exists(dir / "m1.wav"))
        GTEST_SKIP() << "no voices in " << dir << ": the build made none (see scripts/make-voices)";

    std::vector<std::string> stems{"m1"};
    for (const KanjiEntry& entry : KanjiCatalogue())
        if (SpokenReadings(entry))
            stems.push_back(entry.kanji);
    ASSERT_EQ(stems.size(), std::size_t(KanjiCount + 1));

    std::uintmax_t totalBytes = 0;
    std::vector<double> peaks;
    for (const std::string& stem : stems) {
        const fs::path file = dir / (stem + ".wav");
        const auto sound = ReadWave(file);
        ASSERT_TRUE(sound) << file << " is missing or not a WAVE file";
        totalBytes += fs::file_size(file);
        EXPECT_EQ(sound->format, 1) << stem << ": not PCM";
        EXPECT_EQ(sound->channels, 1) << stem;
        EXPECT_EQ(sound->bits, 16) << stem;
        EXPECT_TRUE(sound->rate == 22050 || sound->rate == 24000) << stem << ": " << sound->rate << " Hz";
        const auto& samples = sound->samples;
        const auto loud = [](std::int16_t s) { return std::abs(int(s)) >= SilenceLevel; };
        const auto first = std::find_if(samples.begin(), samples.end(), loud);
        ASSERT_NE(first, samples.end()) << stem << " is silent";
        const auto last = std::find_if(samples.rbegin(), samples.rend(), loud);
        EXPECT_LE(milliseconds(std::size_t(first - samples.begin()), sound->rate), 50.0) << stem << ": leading silence";
        EXPECT_LE(milliseconds(std::size_t(last - samples.rbegin()), sound->rate), 150.0) << stem << ": trailing silence";
        int peak = 0;
        for (const std::int16_t s : samples)
            peak = std::max(peak, std::abs(int(s)));
        const double dbfs = 20 * std::log10(peak / 32768.0);
        EXPECT_GE(dbfs, -3.0) << stem;
        EXPECT_LE(dbfs, -1.0) << stem;
        peaks.push_back(dbfs);
    }
    const auto [quietest, loudest] = std::minmax_element(peaks.begin(), peaks.end());
    EXPECT_LT(*loudest - *quietest, 0.1) << "the peaks differ by " << *loudest - *quietest << " dB";
    EXPECT_LE(totalBytes, 20u * 1000 * 1000) << "all voices take " << totalBytes << " bytes";
}

// A child hears where the on-readings end: the pause between the groups is
// clearly longer than the one between two readings of a group ("カイ、エ"
// must not sound like "カイ。うみ"), and no voice is over before it is heard.
TEST(VoiceFiles, ReadingsPartShortlyAndTheGroupsClearly)
{
    const fs::path dir = SUMINOSUKE_VOICE_DIR;
    if (!fs::exists(dir / "m1.wav"))
        GTEST_SKIP() << "no voices in " << dir << ": the build made none (see scripts/make-voices)";

    std::vector<std::pair<std::string, std::string>> voices{{"m1", GreetingText()}};
    for (const KanjiEntry& entry : KanjiCatalogue())
        if (const auto spoken = SpokenReadings(entry))
            voices.emplace_back(entry.kanji, *spoken);
    for (const auto& [stem, spoken] : voices) {
        SCOPED_TRACE(stem + " " + spoken);
        const auto sound = ReadWave(dir / (stem + ".wav"));
        ASSERT_TRUE(sound);
        const Timing heard = timing(*sound);
        EXPECT_GE(heard.speech, 250.0) << "of speech";
        if (stem == "m1")
            continue;
        const std::vector<std::string> marks = PauseMarks(spoken);
        ASSERT_EQ(heard.pauses.size(), marks.size()) << "pauses heard: " << shown(heard.pauses);
        for (std::size_t i = 0; i < marks.size(); ++i) {
            if (marks[i] == "、") {
                EXPECT_LE(heard.pauses[i], 400.0) << "between two readings: " << shown(heard.pauses);
            } else {
                EXPECT_GE(heard.pauses[i], 900.0) << "between the groups: " << shown(heard.pauses);
            }
        }
    }
}
