#include "Twips.h"

#include <QWidget>

namespace suminosuke {

void placeTwips(QWidget* control, int left, int top, int width, int height)
{
    control->setGeometry(twipsRect(left, top, width, height));
}

} // namespace suminosuke
