#include "Form2.h"

namespace suminosuke {

Form2::Form2()
    : InformationWindow(
          {QStringLiteral("バージョン情報"), 7245, 2490, 1230, 2910, QStringLiteral("閉じる"), 2880, 1920}, lines())
{
    setObjectName(QStringLiteral("Form2"));
}

QStringList Form2::lines()
{
    return {
        QString(),
        QStringLiteral("【ソフト名】  墨乃介 Ver2.0  for Windows"),
        QStringLiteral("【対応機種】  日本語 Windows Ver3.1／ 95 "),
        QStringLiteral("【動作確認】  日本語 Windows Ver3.1／ 95"),
        QString(),
    };
}

void Form2::open(QPointer<Form2>& slot)
{
    if (!slot)
        slot = new Form2;
    slot->showInFront();
}

} // namespace suminosuke
