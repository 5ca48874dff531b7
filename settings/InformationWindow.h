// SPDX-License-Identifier: MIT
#pragma once

#include "FixedWindow.h"

#include <QStringList>

#include <string>
#include <vector>

class QPushButton;

namespace suminosuke {

class TextPage;

// A window that shows fixed lines of text on white, with one button,
// `Command1`, that closes it. Closing discards the window.
class InformationWindow : public FixedWindow {
    Q_OBJECT
public:
    QPushButton* Command1 = nullptr;
    TextPage* textPage = nullptr;

protected:
    // A window of that design, whose one control is its button.
    InformationWindow(const WindowLayout& layout, const QStringList& lines);

    // The core's lines (InformationTexts.h) as the window shows them.
    static QStringList linesOf(const std::vector<std::string>& lines);

    // Shows the window, or brings it forward when it is open already.
    void showInFront();

    // Esc closes the window, as its button does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Command1_Click();
};

} // namespace suminosuke
