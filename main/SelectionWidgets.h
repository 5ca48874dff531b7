// SPDX-License-Identifier: MIT
#pragma once

#include "KanjiSelection.h"
#include "MessageDisplay.h"
#include "SelectionLabels.h"
#include "SoundOutput.h"

namespace suminosuke {

class Form1;
struct Services;

// The main window's side of the kanji selection: its labels, its message
// box, closing it, and the program's sound.
class SelectionWidgets : public SelectionLabels,
                         public MessageDisplay,
                         public SoundOutput,
                         public WindowClosing {
public:
    SelectionWidgets(Form1& form, Services& services) : form_(form), services_(services) {}

    void setStrokeCount(const std::string& text) override;
    void setOnReading(const std::string& text) override;
    void setKunReading(const std::string& text) override;
    void setHintColour(int paletteIndex) override;
    void setHint(const std::string& text) override;

    void showError(const std::string& text) override;
    void play(const std::string& fileName) override;
    void closeWindow() override;

private:
    Form1& form_;
    Services& services_;
};

} // namespace suminosuke
