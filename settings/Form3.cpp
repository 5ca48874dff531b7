#include "Form3.h"

namespace suminosuke {

Form3::Form3()
    : InformationWindow({QStringLiteral("注 意"), 9360, 4245, 120, 1140, QStringLiteral("確 認"), 3960, 3480}, lines())
{
    setObjectName(QStringLiteral("Form3"));
}

QStringList Form3::lines()
{
    return {
        QString(),
        QStringLiteral("　【注意事項】"),
        QString(),
        QStringLiteral("    このソフトは、小学２年で学習する漢字（１６０字）の書き順、及び読みを"),
        QStringLiteral("  音声付きで、表わします。"),
        QStringLiteral("  見たい漢字を、クリックすれば、読みと音声で表示されます。"),
        QString(),
        QStringLiteral("    書き順等のデータは、誤りのないよう作成したつもりですが、細部につきま"),
        QStringLiteral("　しては、最新の辞書等で確認していただきますようお願いいたします。"),
    };
}

void Form3::open(QPointer<Form3>& slot)
{
    if (!slot)
        slot = new Form3;
    slot->showInFront();
}

} // namespace suminosuke
