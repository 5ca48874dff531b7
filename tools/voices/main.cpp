// Prints the texts of the program's voices, one a line: the file's stem, a
// tab, and what the voice says. "m1" is the greeting; then every kanji whose
// readings are written. Entries still without readings are named on stderr.

#include "Catalogue.h"
#include "VoiceText.h"

#include <iostream>

int main()
{
    using namespace suminosuke;
    std::cout << "m1\t" << GreetingText() << '\n';
    for (const KanjiEntry& entry : KanjiCatalogue()) {
        if (const auto text = SpokenReadings(entry))
            std::cout << entry.kanji << '\t' << *text << '\n';
        else
            std::cerr << "no readings yet for " << entry.kanji << ", so no voice for it\n";
    }
}
