// SPDX-License-Identifier: MIT
// suminosuke-kanjivg KANJIVG_DIR OUT_DIR: writes the stroke file of every
// kanji of the catalogue from KanjiVG's stroke-order drawings.
#include "KanjiVgFile.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "使い方: suminosuke-kanjivg KANJIVGのフォルダ 書き出すフォルダ\n";
        return 2;
    }
    try {
        suminosuke::ConvertCatalogue(argv[1], argv[2]);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
