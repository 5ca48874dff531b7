// SPDX-License-Identifier: MIT
// The sound files the build made: one for every text, in a format the
// program plays, starting with the click and ending soon after the voice,
// all equally loud and small enough to ship; every sound in them as long as
// the synthesiser says it at its pace, and with its melody.

#include "Catalogue.h"
#include "VoiceText.h"
#include "WritingCues.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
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


// The stretches of speech of a voice, one for each reading, between the
// pauses: first and one past the last loud sample.
struct Span {
    std::size_t from = 0, to = 0;
};

std::vector<Span> SpeechSpans(const Sound& sound)
{
    std::vector<Span> spans;
    const auto& samples = sound.samples;
    std::optional<std::size_t> previous;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(int(samples[i])) < SilenceLevel)
            continue;
        if (!previous || milliseconds(i - *previous, sound.rate) >= ShortestPause)
            spans.push_back({i, i + 1});
        spans.back().to = i + 1;
        previous = i;
    }
    // Each reaches halfway into the pauses around it, so that its quiet
    // start and end, below the level of silence, stay with it.
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const std::size_t from = i == 0 ? 0 : (spans[i - 1].to + spans[i].from) / 2;
        const std::size_t to = i + 1 == spans.size() ? samples.size() : (spans[i].to + spans[i + 1].from) / 2;
        spans[i].from = from;
        spans[i].to = to;
    }
    return spans;
}

// How long a stretch of sound is heard: from the first to the last sample
// within 30 dB of its own peak, in milliseconds. Measured against its own
// peak, a reading lasts the same whether it stands in a loud voice or a
// quiet one, in a file of the build or straight from the synthesiser.
double HeardLength(const Sound& sound, Span span)
{
    int peak = 0;
    for (std::size_t i = span.from; i < span.to; ++i)
        peak = std::max(peak, std::abs(int(sound.samples[i])));
    const double floor = peak * std::pow(10.0, -30 / 20.0);
    std::optional<std::size_t> first, last;
    for (std::size_t i = span.from; i < span.to; ++i)
        if (std::abs(int(sound.samples[i])) >= floor) {
            if (!first)
                first = i;
            last = i;
        }
    return first ? milliseconds(*last + 1 - *first, sound.rate) : 0.0;
}

// A sound brought down to a rate that divides its own, through a windowed
// sinc low-pass below the new Nyquist frequency, as the build resamples the
// synthesiser's output: a fricative's highest sounds are gone in both.
Sound Resampled(const Sound& sound, int rate)
{
    const int step = sound.rate / rate;
    if (step <= 1 || sound.rate % rate != 0)
        return sound;
    constexpr int Half = 48;
    const double cutoff = 0.45 / step; // of the old rate
    std::vector<double> taps;
    double sum = 0;
    for (int n = -Half; n <= Half; ++n) {
        const double x = 2 * M_PI * cutoff * n;
        const double window = 0.54 + 0.46 * std::cos(M_PI * n / Half);
        taps.push_back((n == 0 ? 1.0 : std::sin(x) / x) * window);
        sum += taps.back();
    }
    Sound result = sound;
    result.rate = rate;
    result.samples.clear();
    const long size = long(sound.samples.size());
    for (long at = 0; at < size; at += step) {
        double value = 0;
        for (int n = -Half; n <= Half; ++n)
            if (at + n >= 0 && at + n < size)
                value += taps[std::size_t(n + Half)] * sound.samples[std::size_t(at + n)];
        result.samples.push_back(std::int16_t(std::clamp(std::lround(value / sum), -32768L, 32767L)));
    }
    return result;
}

// The pitch of a stretch of speech from the autocorrelation of 40 ms
// frames every 10 ms, in semitones above 100 Hz, for the frames that are
// voiced (a clear period between 120 and 500 Hz) and within 20 dB of the
// stretch's loudest frame.
std::vector<double> Pitches(const Sound& sound, Span span)
{
    const std::size_t frame = std::size_t(sound.rate / 25), hop = std::size_t(sound.rate / 100);
    const std::size_t shortest = std::size_t(sound.rate / 500), longest = std::size_t(sound.rate / 120);
    const auto energy = [&](std::size_t at, std::size_t lag) {
        double sum = 0;
        for (std::size_t i = 0; i < frame; ++i)
            sum += double(sound.samples[at + i]) * sound.samples[at + i + lag];
        return sum;
    };
    std::vector<std::pair<double, double>> frames; // energy, semitones or NaN
    for (std::size_t at = span.from; at + frame + longest <= span.to; at += hop) {
        const double own = energy(at, 0);
        double best = 0;
        std::size_t bestLag = 0;
        for (std::size_t lag = shortest; lag <= longest; ++lag) {
            double shifted = 0;
            for (std::size_t i = 0; i < frame; ++i)
                shifted += double(sound.samples[at + i + lag]) * sound.samples[at + i + lag];
            const double r = own > 0 && shifted > 0 ? energy(at, lag) / std::sqrt(own * shifted) : 0;
            if (r > best) {
                best = r;
                bestLag = lag;
            }
        }
        frames.emplace_back(own, best > 0.8 ? 12 * std::log2(double(sound.rate) / bestLag / 100) : NAN);
    }
    double loudest = 0;
    for (const auto& f : frames)
        loudest = std::max(loudest, f.first);
    std::vector<double> pitches;
    for (const auto& [own, semitones] : frames)
        if (own >= loudest / 100 && !std::isnan(semitones))
            pitches.push_back(semitones);
    return pitches;
}

// How far the pitch moves within a stretch, in semitones: from its 10th to
// its 90th percentile, so that a stray frame counts for nothing.
double PitchRange(std::vector<double> pitches)
{
    if (pitches.size() < 3)
        return 0;
    std::sort(pitches.begin(), pitches.end());
    return pitches[pitches.size() * 9 / 10] - pitches[pitches.size() / 10];
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

// One sound of the synthesiser's labels: its phoneme and length in ms.
struct Phone {
    std::string phoneme;
    double length = 0;
};

// Open JTalk with the voice Mei, as scripts/make-voices runs it.
struct Synthesiser {
    std::string program = SUMINOSUKE_OPEN_JTALK;
    fs::path dictionary = SUMINOSUKE_OPEN_JTALK_DICTIONARY;
    fs::path voice = SUMINOSUKE_MEI_VOICE;
    std::string options = SUMINOSUKE_OPEN_JTALK_OPTIONS;

    std::string missing() const
    {
        if (program.empty())
            return "Open JTalk (open_jtalk) is not installed";
        if (!fs::is_directory(dictionary))
            return "Open JTalk's dictionary " + dictionary.string() + " is not installed";
        if (!fs::is_regular_file(voice))
            return "the voice " + voice.string() + " was not fetched at set-up";
        return {};
    }

    // What Open JTalk makes of one reading: its sound and its labels, the
    // silence at both ends left out.
    std::pair<Sound, std::vector<Phone>> speak(const std::string& text, const fs::path& work) const
    {
        const fs::path input = work / "text", trace = work / "trace", wave = work / "spoken.wav";
        std::ofstream(input, std::ios::binary) << text << '\n';
        const std::string command = "'" + program + "' -x '" + dictionary.string() + "' -m '" + voice.string() +
                                    "' " + options + " -ot '" + trace.string() + "' -ow '" + wave.string() +
                                    "' '" + input.string() + "'";
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("open_jtalk failed on " + text);
        std::ifstream labels(trace);
        std::vector<Phone> phones;
        bool inLabels = false;
        for (std::string line; std::getline(labels, line);) {
            if (line == "[Output label]") {
                inLabels = true;
            } else if (inLabels) {
                if (line.empty())
                    break;
                // "3400000 4500000 xx^sil-k+i=..." in units of 100 ns.
                std::istringstream fields(line);
                double start = 0, end = 0;
                std::string label;
                fields >> start >> end >> label;
                const std::size_t minus = label.find('-'), plus = label.find('+', minus);
                const std::string phoneme = label.substr(minus + 1, plus - minus - 1);
                if (phoneme != "sil")
                    phones.push_back({phoneme, (end - start) / 1e4});
            }
        }
        const auto sound = ReadWave(wave);
        if (!sound)
            throw std::runtime_error("open_jtalk wrote no sound for " + text);
        return {*sound, phones};
    }
};

// The morae of a reading from its phones: a vowel with the consonant before
// it, the moraic nasal N, the closure cl of a small tsu. A devoiced vowel
// (capital) is another sound than a voiced one.
std::vector<Phone> Morae(const std::vector<Phone>& phones)
{
    std::vector<Phone> morae;
    Phone mora;
    for (const Phone& phone : phones) {
        if (phone.phoneme == "pau")
            continue;
        mora.phoneme += (mora.phoneme.empty() ? "" : " ") + phone.phoneme;
        mora.length += phone.length;
        if ((phone.phoneme.size() == 1 && std::string("aiueoAIUEON").find(phone.phoneme) != std::string::npos) ||
            phone.phoneme == "cl") {
            morae.push_back(mora);
            mora = {};
        }
    }
    return morae;
}

// The readings of a voice's text in order, split where it pauses.
std::vector<std::string> SplitAtPauses(const std::string& text)
{
    std::vector<std::string> pieces(1);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = text.compare(at, 3, "、") == 0 || text.compare(at, 3, "。") == 0 ? 3 : 0;
        if (length) {
            pieces.emplace_back();
            at += length;
        } else {
            pieces.back() += text[at++];
        }
    }
    return pieces;
}

// Every reading of every kanji's voice: the voice, the reading in kana and
// as Open JTalk is given it.
struct Reading {
    std::string stem, spoken, input;
    std::size_t index = 0;
};

std::vector<Reading> AllReadings()
{
    std::vector<Reading> readings;
    for (const KanjiEntry& entry : KanjiCatalogue())
        if (const auto spoken = SpokenReadings(entry)) {
            const auto kana = SplitAtPauses(*spoken), inputs = SplitAtPauses(SynthesiserInput(*spoken));
            for (std::size_t i = 0; i < kana.size() && i < inputs.size(); ++i)
                readings.push_back({entry.kanji, kana[i], inputs[i], i});
        }
    return readings;
}

fs::path TemporaryFolder()
{
    std::string pattern = (fs::temp_directory_path() / "suminosuke-voice-lengths-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("no temporary folder");
    return pattern;
}

// The RMS level of samples in dBFS, over those above the silence.
double RmsLevel(const std::vector<std::int16_t>& samples)
{
    double sum = 0;
    std::size_t count = 0;
    for (const std::int16_t s : samples)
        if (std::abs(int(s)) >= SilenceLevel) {
            sum += double(s) * double(s);
            ++count;
        }
    return count ? 10 * std::log10(sum / double(count) / (32768.0 * 32768.0)) : -200;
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
    // Every sentence of writing mode, from the table that the screens show.
    for (const CueSound& cue : WritingCueSounds())
        if (*cue.sentence)
            stems.push_back(cue.stem);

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
        const double leading = milliseconds(std::size_t(first - samples.begin()), sound->rate);
        const double trailing = milliseconds(std::size_t(last - samples.rbegin()), sound->rate);
        // A single short sound has room around it: a little more silence
        // before, and after it enough for half a second in all.
        const double speech = timing(*sound).speech;
        if (speech < 300) {
            EXPECT_LE(leading, 90.0) << stem << ": leading silence";
            if (speech < 200) {
                EXPECT_GE(milliseconds(samples.size(), sound->rate), 480.0) << stem << ": a short voice without room";
            }
        } else {
            EXPECT_LE(leading, 50.0) << stem << ": leading silence";
            EXPECT_LE(trailing, 150.0) << stem << ": trailing silence";
        }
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

// The soft sound of a right stroke: short, well under the voices, and
// without a click at either end.
TEST(VoiceFiles, TheRightStrokeHasAShortQuietTone)
{
    const fs::path dir = SUMINOSUKE_VOICE_DIR;
    if (!fs::exists(dir / "m1.wav"))
        GTEST_SKIP() << "no voices in " << dir << ": the build made none (see scripts/make-voices)";
    const auto sound = ReadWave(dir / CueSoundFile(WritingCue::RightStroke));
    ASSERT_TRUE(sound) << CueSoundFile(WritingCue::RightStroke) << " is missing or not a WAVE file";
    EXPECT_EQ(sound->format, 1);
    EXPECT_EQ(sound->channels, 1);
    EXPECT_EQ(sound->bits, 16);
    const auto& samples = sound->samples;
    ASSERT_FALSE(samples.empty());
    const double length = milliseconds(samples.size(), sound->rate);
    EXPECT_GE(length, 80.0);
    EXPECT_LE(length, 150.0);
    int peak = 0;
    for (const std::int16_t s : samples)
        peak = std::max(peak, std::abs(int(s)));
    // Softer than a voice as one hears it, by its RMS level (a sine's is
    // close to its peak, a voice's far under it), and still to be heard.
    const double level = RmsLevel(samples);
    const auto greeting = ReadWave(dir / "m1.wav");
    ASSERT_TRUE(greeting);
    EXPECT_LE(level, RmsLevel(greeting->samples) - 6) << "as loud as the greeting";
    EXPECT_GE(level, -40.0) << "too quiet to hear";
    // It swells in and dies away: the ends are far below the peak.
    const std::size_t edge = std::size_t(sound->rate / 2000); // half a millisecond
    for (std::size_t i = 0; i < edge; ++i) {
        EXPECT_LT(std::abs(int(samples[i])), peak / 4) << "at its start";
        EXPECT_LT(std::abs(int(samples[samples.size() - 1 - i])), peak / 4) << "at its end";
    }
}

// A child hears where the on-readings end: the pause between the groups is
// clearly longer than the one between two readings of a group ("カイ、エ"
// must not sound like "カイ。うみ").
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
        if (stem == "m1")
            continue;
        const Timing heard = timing(*sound);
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

// Vowel length tells words apart (キ is not キー): every reading is heard as
// long as Open JTalk says it at the build's pace, and every mora lasts about
// what the same mora lasts in the other voices, at the same place in its
// reading (alone, first, inside or last: a word's last mora is drawn out a
// little by nature).
TEST(VoiceFiles, EverySoundLastsAsLongAsTheSameSoundElsewhere)
{
    const fs::path dir = SUMINOSUKE_VOICE_DIR;
    if (!fs::exists(dir / "m1.wav"))
        GTEST_SKIP() << "no voices in " << dir << ": the build made none (see scripts/make-voices)";
    const Synthesiser synthesiser;
    if (const std::string missing = synthesiser.missing(); !missing.empty())
        GTEST_SKIP() << "not checked: " << missing;

    const fs::path work = TemporaryFolder();
    struct Heard {
        std::string where;
        double length;
    };
    std::map<std::string, std::vector<Heard>> morae; // "k i alone" and so on
    std::map<std::string, std::vector<Span>> spans;
    std::map<std::string, Sound> sounds;
    for (const Reading& reading : AllReadings()) {
        SCOPED_TRACE(reading.stem + " " + reading.spoken);
        if (!sounds.count(reading.stem)) {
            const auto sound = ReadWave(dir / (reading.stem + ".wav"));
            ASSERT_TRUE(sound);
            sounds[reading.stem] = *sound;
            spans[reading.stem] = SpeechSpans(*sound);
        }
        const Sound& sound = sounds[reading.stem];
        ASSERT_LT(reading.index, spans[reading.stem].size()) << "fewer readings heard than spoken";
        const double inFile = HeardLength(sound, spans[reading.stem][reading.index]);
        const auto [spoken, phones] = synthesiser.speak(reading.input, work);
        const Sound said = Resampled(spoken, sound.rate);
        const double alone = HeardLength(said, {0, said.samples.size()});
        ASSERT_GT(alone, 0.0);
        const double stretch = inFile / alone;
        // Not drawn out, and nothing of it cut off.
        EXPECT_LE(stretch, 1.15) << "heard " << inFile << " ms, said by Open JTalk in " << alone << " ms";
        EXPECT_GE(stretch, 0.8) << "heard " << inFile << " ms, said by Open JTalk in " << alone << " ms";
        const std::vector<Phone> spokenMorae = Morae(phones);
        for (std::size_t i = 0; i < spokenMorae.size(); ++i) {
            const char* place = spokenMorae.size() == 1 ? "alone" : i == 0 ? "first" : i + 1 == spokenMorae.size() ? "last" : "inside";
            morae[spokenMorae[i].phoneme + " " + place].push_back(
                {reading.stem + " " + reading.spoken, spokenMorae[i].length * stretch});
        }
    }
    fs::remove_all(work);
    // A median of fewer than three is no measure of what is usual.
    for (const auto& [mora, heard] : morae)
        for (const Heard& one : heard) {
            std::vector<double> others;
            for (const Heard& other : heard)
                if (other.where != one.where)
                    others.push_back(other.length);
            if (others.size() >= 3) {
                EXPECT_LE(one.length, 1.6 * median(others))
                    << mora << " in " << one.where << ": " << one.length << " ms, elsewhere " << median(others) << " ms";
            }
        }
}

// A reading said in several voices keeps its melody in each: where it moves
// in pitch elsewhere, it is not flat here (a slowed sound loses it).
TEST(VoiceFiles, NoReadingIsFlatWhereItMovesElsewhere)
{
    const fs::path dir = SUMINOSUKE_VOICE_DIR;
    if (!fs::exists(dir / "m1.wav"))
        GTEST_SKIP() << "no voices in " << dir << ": the build made none (see scripts/make-voices)";

    std::map<std::string, std::vector<std::pair<std::string, double>>> ranges; // reading: voice, semitones
    std::map<std::string, Sound> sounds;
    for (const Reading& reading : AllReadings()) {
        if (!sounds.count(reading.stem)) {
            const auto sound = ReadWave(dir / (reading.stem + ".wav"));
            ASSERT_TRUE(sound) << reading.stem;
            sounds[reading.stem] = *sound;
        }
        const Sound& sound = sounds[reading.stem];
        const std::vector<Span> spans = SpeechSpans(sound);
        ASSERT_LT(reading.index, spans.size()) << reading.stem << " " << reading.spoken;
        ranges[reading.spoken].emplace_back(reading.stem, PitchRange(Pitches(sound, spans[reading.index])));
    }
    constexpr double Flat = 1.0; // semitones
    for (const auto& [spoken, voices] : ranges)
        for (const auto& [stem, range] : voices) {
            std::vector<double> others;
            for (const auto& [otherStem, otherRange] : voices)
                if (otherStem != stem)
                    others.push_back(otherRange);
            if (!others.empty() && median(others) >= 2 * Flat) {
                EXPECT_GE(range, Flat) << spoken << " in " << stem << " is flat; elsewhere it moves "
                                       << median(others) << " semitones";
            }
        }
}
