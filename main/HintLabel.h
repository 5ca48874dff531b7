// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>
#include <QStringList>

namespace suminosuke {

// The hint's label, Label7: it keeps its text exactly as the catalogue has
// it, and lays its lines out itself, breaking only between the hint's
// phrases (Qt would break Japanese between any two characters, inside a
// word and before a small kana).
class HintLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // The lines the label shows at its present width and font.
    QStringList lines() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace suminosuke
