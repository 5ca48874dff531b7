// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string>

namespace suminosuke {

// One row of the kanji catalogue: the kanji button CommandN that carries it,
// the kanji (UTF-8), the button's place in twips and the four texts shown
// when it is chosen, exactly as displayed.
struct KanjiEntry {
    int button;
    const char* kanji;
    int left;
    int top;
    const char* strokeCount;
    const char* onReading;
    const char* kunReading;
    const char* hint;
};

constexpr int KanjiCount = 160;
constexpr int FirstKanjiButton = 2;
constexpr int LastKanjiButton = 161;

// The 160 entries in button order, Command2 first.
const std::array<KanjiEntry, KanjiCount>& KanjiCatalogue();

// The entry of button CommandN, or nullptr when N is not a kanji button.
const KanjiEntry* EntryOfButton(int button);

// The keyboard order of a kanji button: 2 to 160 in the grid's reading order
// (left block row by row, then the right block), 少 last with 161.
int TabIndexOf(const KanjiEntry& entry);

std::string SoundFileName(const KanjiEntry& entry);
std::string StrokeFileName(const KanjiEntry& entry);

} // namespace suminosuke
