// SPDX-License-Identifier: MIT
#include "MainWindowLayout.h"

namespace suminosuke {

// Holds the main window's controls and menus as constant tables, each built on the first call and
// handed out by reference for the rest of the run. Code elsewhere finds entries by name or by
// walking them in order, so both carry meaning.
const WindowLayout& MainWindowLayout()
{
    // In keyboard order: the quit button, the board (the kanji buttons
    // follow it), then the labels, which take no focus.
    static const WindowLayout layout{
        "Form1",
        "墨乃介 Ver2.0（漢字小学2年生）",
        8985,
        5250,
        285,
        1110,
        {
            {"Command1", "終     了", 1080, 4800, 6975, 375},
            {"Picture1", "", 3480, 1200, 1935, 1935},
            {"Label1", "", 4080, 720, 495, 255},
            {"Label4", "画", 4560, 720, 255, 375},
            {"Label5", "音", 3360, 4080, 255, 255},
            {"Label2", "（おんよみ）", 3720, 4080, 3015, 255},
            {"Label6", "訓", 3360, 4320, 255, 255},
            {"Label3", "（くんよみ）", 3720, 4320, 4815, 255},
            {"Label7", "注意点", 3360, 3360, 2175, 615},
        },
    };
    return layout;
}

const std::vector<MenuEntry>& MainWindowMenu()
{
    // The third field names the holding menu: help and ver belong to help1, while speed and help1
    // stand on the bar in this order.
    static const std::vector<MenuEntry> menu{
        {"speed", "スピード変更(&S)", nullptr},
        {"help1", "注  意(&H)", nullptr},
        {"help", "注  意(&H)", "help1"},
        {"ver", "バージョン情報(&V)", "help1"},
    };
    return menu;
}

const ControlPlace& BoardPlace()
{
    // Looked up once; the name must match the layout's entry.
    static const ControlPlace& board = MainWindowLayout().control("Picture1");
    return board;
}

} // namespace suminosuke
