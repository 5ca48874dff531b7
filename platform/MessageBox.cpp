// SPDX-License-Identifier: MIT
#include "MessageBox.h"

#include <QAbstractButton>
#include <QIcon>
#include <QMessageBox>

namespace suminosuke {

int QtMessageBox::show(QWidget* parent, const QString& text, const QString& title, int type)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    // Messages name files; a name must show as written, never as markup.
    box.setTextFormat(Qt::PlainText);
    if (type == MessageBoxOkCancel) {
        box.addButton(QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
    }
    box.setDefaultButton(QMessageBox::Ok);
    // The buttons show their text only, whatever icons the desktop's style offers.
    for (QAbstractButton* button : box.buttons())
        button->setIcon(QIcon());
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec() == QMessageBox::Ok ? AnswerOk : AnswerCancel;
}

} // namespace suminosuke
