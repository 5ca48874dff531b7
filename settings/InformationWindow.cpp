// SPDX-License-Identifier: MIT
#include "InformationWindow.h"

#include "TextPage.h"
#include "Twips.h"

#include <QKeyEvent>
#include <QPushButton>

namespace suminosuke {

InformationWindow::InformationWindow(const WindowLayout& layout, const QStringList& lines) : FixedWindow(layout)
{
    setAttribute(Qt::WA_DeleteOnClose);

    textPage = new TextPage(lines, clientArea());
    textPage->setObjectName(QStringLiteral("textPage"));
    PlaceTwips(textPage, 0, 0, layout.clientWidth, layout.clientHeight);

    Command1 = addButton(layout.control("Command1"));
    connect(Command1, &QPushButton::clicked, this, &InformationWindow::Command1_Click);
    Command1->setFocus();

    placeClientArea(layout.clientLeft, layout.clientTop);
}

QStringList InformationWindow::linesOf(const std::vector<std::string>& lines)
{
    QStringList shown;
    for (const std::string& line : lines)
        shown.append(QString::fromStdString(line));
    return shown;
}

void InformationWindow::showInFront()
{
    show();
    raise();
    activateWindow();
}

void InformationWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        FixedWindow::keyPressEvent(event);
}

void InformationWindow::Command1_Click() { close(); }

} // namespace suminosuke
