// SPDX-License-Identifier: MIT
#include "InformationTexts.h"

#include "BuildStamp.h"

namespace suminosuke {

const std::vector<std::string>& NotesLines()
{
    static const std::vector<std::string> lines{
        "",
        "　【注意事項】",
        "",
        "    このソフトは、小学２年で学習する漢字（１６０字）の書き順、及び読みを",
        "  音声付きで、表わします。",
        "  見たい漢字を、クリックすれば、読みと音声で表示されます。",
        "",
        "    書き順等のデータは、誤りのないよう作成したつもりですが、細部につきま",
        "　しては、最新の辞書等で確認していただきますようお願いいたします。",
    };
    return lines;
}

const std::vector<std::string>& VersionLines()
{
    static const std::vector<std::string> lines{
        "",
        "【ソフト名】  墨乃介 Ver2.0  for Windows",
        "【対応機種】  日本語 Windows Ver3.1／ 95 ",
        "【動作確認】  日本語 Windows Ver3.1／ 95",
        SUMINOSUKE_BUILD_LINE,
    };
    return lines;
}

std::string JoinedLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        if (&line != &lines.front())
            text += '\n';
        text += line;
    }
    return text;
}

} // namespace suminosuke
