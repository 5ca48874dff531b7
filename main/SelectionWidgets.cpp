// SPDX-License-Identifier: MIT
#include "SelectionWidgets.h"

#include "Form1.h"
#include "MessageBox.h"
#include "Palette.h"
#include "Services.h"
#include "Sound.h"

#include <QLabel>

namespace suminosuke {

namespace {

QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

} // namespace

void SelectionWidgets::setStrokeCount(const std::string& text) { form_.Label1->setText(fromUtf8(text)); }

void SelectionWidgets::setOnReading(const std::string& text) { form_.Label2->setText(fromUtf8(text)); }

void SelectionWidgets::setKunReading(const std::string& text) { form_.Label3->setText(fromUtf8(text)); }

void SelectionWidgets::setHintColour(int paletteIndex)
{
    QPalette colours = form_.Label7->palette();
    colours.setColor(QPalette::WindowText, PaletteColour(paletteIndex));
    form_.Label7->setPalette(colours);
}

void SelectionWidgets::setHint(const std::string& text) { form_.Label7->setText(fromUtf8(text)); }

void SelectionWidgets::showError(const std::string& text) { services_.messageBox.showError(&form_, fromUtf8(text)); }

void SelectionWidgets::play(const std::string& fileName) { services_.sound.play(fromUtf8(fileName)); }

void SelectionWidgets::closeWindow() { form_.closeHeldBack(); }

} // namespace suminosuke
