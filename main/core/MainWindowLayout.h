// SPDX-License-Identifier: MIT
#pragma once

#include "WindowLayout.h"

#include <vector>

namespace suminosuke {

// The main window's design, for the desktop's Form1 and for the page: the
// quit button, the drawing board and the labels (the kanji buttons stand in
// the catalogue, Catalogue.h), and the menu bar.
const WindowLayout& MainWindowLayout();

// The kanji buttons' side, in twips.
constexpr int KanjiButtonSide = 375;

// An entry of the menu bar or of a menu: a caption's "&" marks its access key.
struct MenuEntry {
    const char* name;
    const char* caption;
    // The menu that holds it; null on the menu bar itself.
    const char* menu;
};
const std::vector<MenuEntry>& MainWindowMenu();

// The drawing board, Picture1, with its border.
const ControlPlace& BoardPlace();

} // namespace suminosuke
