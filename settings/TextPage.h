// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>
#include <QWidget>

namespace suminosuke {

// The text face of an information window: lines written one below the
// other from the top-left corner, each a line height further down, black on
// white. The lines are kept, so an uncovered part is painted again.
class TextPage : public QWidget {
    Q_OBJECT
public:
    TextPage(const QStringList& lines, QWidget* parent);

    const QStringList& lines() const { return lines_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList lines_;
};

} // namespace suminosuke
