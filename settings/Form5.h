// SPDX-License-Identifier: MIT
#pragma once

#include "FixedWindow.h"
#include "SpeedSetting.h"

#include <QPointer>

#include <cstdint>

class QLabel;
class QPushButton;

namespace suminosuke {

class MessageBoxService;
class PictureControl;
class SpeedStorage;

// The speed dialog "スピードへんこう": steps the working level between two
// triangles and saves it to "speed.dat" as the new speed level, or cancels,
// as SpeedDialogRules says; the dialog only wires its widgets to the rules.
// Closing it in any way other than saving is cancel; closing discards it.
class Form5 : public FixedWindow {
    Q_OBJECT
public:
    // The opening steps: creates the dialog in `slot` if it is not open,
    // loads the speed level, resets the working level to it and shows the
    // dialog in front. When the speed level cannot be loaded, shows the
    // error and no dialog.
    static void open(QPointer<Form5>& slot, std::int16_t& speedLevel, std::int16_t& workingLevel,
                     SpeedStorage& storage, MessageBoxService& messageBox);

    PictureControl* Image1 = nullptr; // above "はやく": lower, a faster drawing
    QLabel* Label1 = nullptr;         // the working level
    PictureControl* Image2 = nullptr; // above "おそく": raise, a slower drawing
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* Command1 = nullptr; // save
    QPushButton* Command2 = nullptr; // cancel

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Form5(std::int16_t& speedLevel, std::int16_t& workingLevel, SpeedStorage& storage, MessageBoxService& messageBox);

    void showWorkingLevel();
    // The keys that step the level or cancel; false for any other key.
    bool stepByKey(const QKeyEvent& event);

    void Image1_Click();
    void Image2_Click();
    void Command1_Click();
    void Command2_Click();

    SpeedDialogRules rules_;
    MessageBoxService& messageBox_;
};

} // namespace suminosuke
