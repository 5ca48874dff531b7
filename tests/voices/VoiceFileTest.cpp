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
std::optional<Sound> readWave(const fs::path& file)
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
        const auto sound = readWave(file);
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
