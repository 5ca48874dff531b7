// SPDX-License-Identifier: MIT
#include "DialogLayouts.h"

namespace suminosuke {

const WindowLayout& SpeedDialogLayout()
{
    // Image1 lowers the level and stands above "はやく"; Image2 raises it.
    static const WindowLayout layout{
        "Form5",
        "スピードへんこう",
        5595,
        1470,
        1095,
        1620,
        {
            {"Image1", "", 600, 240, 480, 480},
            {"Label1", "", 1440, 240, 495, 495},
            {"Image2", "", 2040, 240, 480, 480},
            {"Label3", "はやく", 480, 840, 1575, 375},
            {"Label4", "おそく", 1800, 840, 1695, 375},
            {"Command1", "登  録", 3360, 120, 1215, 495},
            {"Command2", "ｷｬﾝｾﾙ", 3360, 840, 1215, 495},
        },
    };
    return layout;
}

const WindowLayout& NotesWindowLayout()
{
    static const WindowLayout layout{"Form3", "注 意", 9360, 4245, 120, 1140, {{"Command1", "確 認", 3960, 3480, 1215, 495}}};
    return layout;
}

const WindowLayout& VersionWindowLayout()
{
    static const WindowLayout layout{
        "Form2", "バージョン情報", 7245, 2490, 1230, 2910, {{"Command1", "閉じる", 2880, 1920, 1215, 495}}};
    return layout;
}

} // namespace suminosuke
