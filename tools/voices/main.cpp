// SPDX-License-Identifier: MIT
// Prints the sounds of the program, one a line: the file's stem, a tab, how
// it is made, and for a voice a tab, what it says in kana, a tab, and the
// same text as Open JTalk is to be given it. "sentence" is spoken whole:
// the greeting "m1" and the sentences of writing mode; "readings" is a
// kanji's voice, whose readings scripts/make-voices speaks each on its own,
// splitting the texts at "、" and "。"; "tone" is the soft sound of a right
// stroke, which has no text. Entries without readings are named on stderr.

#include "Catalogue.h"
#include "VoiceText.h"
#include "WritingCues.h"

#include <iostream>
#include <string>

int main()
{
    using namespace suminosuke;
    const auto print = [](const std::string& stem, const char* how, const std::string& text,
                          const std::string& input) {
        std::cout << stem << '\t' << how << '\t' << text << '\t' << input << '\n';
    };
    // The greeting is a sentence, which Open JTalk reads as words, for its intonation.
    print("m1", "sentence", GreetingText(), GreetingSynthesiserInput());
    for (const KanjiEntry& entry : KanjiCatalogue()) {
        if (const auto text = SpokenReadings(entry))
            print(entry.kanji, "readings", *text, SynthesiserInput(*text));
        else
            std::cerr << "no readings to speak for " << entry.kanji << ", so no voice for it\n";
    }
    for (const CueSound& cue : WritingCueSounds()) {
        if (*cue.sentence)
            print(cue.stem, "sentence", SpokenSentence(cue.sentence), SentenceSynthesiserInput(cue.sentence));
        else
            std::cout << cue.stem << "\ttone\n";
    }
}
