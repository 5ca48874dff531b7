// SPDX-License-Identifier: MIT
#include "Form5.h"

#include "DialogLayouts.h"
#include "FileError.h"
#include "Fonts.h"
#include "MessageBox.h"
#include "Palette.h"
#include "PictureControl.h"
#include "Twips.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <cstdlib>

namespace suminosuke {

namespace {

// A size × size picture (32 × 32 at the design size): a solid black triangle
// on white with a margin of three pixels in 32, its apex at mid-height of the
// left edge and its base along the right.
QImage LeftTriangle(int size)
{
    const double margin = 3.0 * size / 32;
    const double length = size - 2 * margin;
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(PaletteColour(White));
    const QRgb black = PaletteColour(Black).rgb();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Pixel centres inside the triangle, which widens by one row
            // above and below the middle for every two columns.
            const double along = x + 0.5 - margin;
            const double offMiddle = std::abs(y + 0.5 - size / 2.0);
            if (along >= 0 && along <= length && offMiddle <= along / 2)
                image.setPixel(x, y, black);
        }
    }
    return image;
}

QImage RightTriangle(int size) { return LeftTriangle(size).mirrored(true, false); }

} // namespace

Form5::Form5(std::int16_t& speedLevel, std::int16_t& workingLevel, SpeedStorage& storage, MessageBoxService& messageBox)
    : FixedWindow(SpeedDialogLayout()),
      rules_(speedLevel, workingLevel, storage), messageBox_(messageBox)
{
    setObjectName(QStringLiteral("Form5"));
    setAttribute(Qt::WA_DeleteOnClose);
    const WindowLayout& layout = SpeedDialogLayout();

    Image1 = new PictureControl(LeftTriangle, clientArea());
    Image1->setObjectName(QStringLiteral("Image1"));
    PlaceTwips(Image1, layout.control("Image1"));
    connect(Image1, &PictureControl::clicked, this, &Form5::Image1_Click);

    Label1 = addLabel(layout.control("Label1"));
    QFont levelFont(ProportionalGothicFont);
    levelFont.setPointSizeF(19.5);
    Label1->setFont(levelFont);

    Image2 = new PictureControl(RightTriangle, clientArea());
    Image2->setObjectName(QStringLiteral("Image2"));
    PlaceTwips(Image2, layout.control("Image2"));
    connect(Image2, &PictureControl::clicked, this, &Form5::Image2_Click);

    Label3 = addLabel(layout.control("Label3"));
    Label4 = addLabel(layout.control("Label4"));

    Command1 = addButton(layout.control("Command1"));
    connect(Command1, &QPushButton::clicked, this, &Form5::Command1_Click);

    Command2 = addButton(layout.control("Command2"));
    connect(Command2, &QPushButton::clicked, this, &Form5::Command2_Click);

    QWidget::setTabOrder(Command1, Command2);
    Command1->installEventFilter(this);
    Command2->installEventFilter(this);
    Command1->setFocus();
    placeClientArea(layout.clientLeft, layout.clientTop);
}

void Form5::open(QPointer<Form5>& slot, std::int16_t& speedLevel, std::int16_t& workingLevel,
                 SpeedStorage& storage, MessageBoxService& messageBox)
{
    const bool created = !slot;
    if (created)
        slot = new Form5(speedLevel, workingLevel, storage, messageBox);
    QPalette colours = slot->palette();
    colours.setColor(QPalette::Window, PaletteColour(White));
    slot->setPalette(colours);

    try {
        slot->rules_.open();
    } catch (const FileError& error) {
        // A dialog made for this opening goes again; one already open stays as it is.
        if (created)
            delete slot.data();
        QWidget* parent = slot ? slot.data() : QApplication::activeWindow();
        messageBox.showError(parent, QString::fromStdString(error.what()));
        return;
    }

    slot->show();
    slot->raise();
    slot->activateWindow();
    slot->showWorkingLevel();
}

void Form5::showWorkingLevel() { Label1->setText(QString::number(rules_.workingLevel())); }

// The left triangle stands above "はやく" (faster): it lowers the level, and a
// lower level pauses less. The right one, above "おそく", raises it.
void Form5::Image1_Click()
{
    rules_.lower();
    showWorkingLevel();
}

void Form5::Image2_Click()
{
    rules_.raise();
    showWorkingLevel();
}

// The keyboard steps the level as the triangles do: Left and minus as the
// left one, Right and plus as the right one; Esc cancels. The buttons would
// take the arrows to move the focus, so their keys are seen first.
bool Form5::stepByKey(const QKeyEvent& event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (event.key()) {
    case Qt::Key_Left:
    case Qt::Key_Minus:
        Image1_Click();
        return true;
    case Qt::Key_Right:
    case Qt::Key_Plus:
        Image2_Click();
        return true;
    case Qt::Key_Escape:
        Command2_Click();
        return true;
    default:
        return false;
    }
}

bool Form5::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && stepByKey(*static_cast<QKeyEvent*>(event)))
        return true;
    return FixedWindow::eventFilter(watched, event);
}

void Form5::keyPressEvent(QKeyEvent* event)
{
    if (!stepByKey(*event))
        FixedWindow::keyPressEvent(event);
}

void Form5::Command1_Click()
{
    try {
        rules_.save();
    } catch (const FileError& error) {
        messageBox_.showError(this, QString::fromStdString(error.what()));
        return;
    }
    close();
}

void Form5::Command2_Click() { close(); }

} // namespace suminosuke
