// SPDX-License-Identifier: MIT
// Prints the texts of the program's voices, one a line: the file's stem, a
// tab, what the voice says in kana, a tab, and the same text as Open JTalk is
// to be given it. "m1" is the greeting; then every kanji with readings to
// speak. Entries without any are named on stderr. scripts/make-voices speaks
// each reading of a kanji on its own, splitting the texts at "、" and "。".

#include "Catalogue.h"
#include "VoiceText.h"

#include <iostream>
#include <string>

int main()
{
    using namespace suminosuke;
    const auto print = [](const std::string& stem, const std::string& text, const std::string& input) {
        std::cout << stem << '\t' << text << '\t' << input << '\n';
    };
    // The greeting is a sentence, which Open JTalk reads as words, for its intonation.
    print("m1", GreetingText(), GreetingSynthesiserInput());
    for (const KanjiEntry& entry : KanjiCatalogue()) {
        if (const auto text = SpokenReadings(entry))
            print(entry.kanji, *text, SynthesiserInput(*text));
        else
            std::cerr << "no readings to speak for " << entry.kanji << ", so no voice for it\n";
    }
}
