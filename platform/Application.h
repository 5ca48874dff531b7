#pragma once

class QApplication;

namespace suminosuke {

// Program-wide Qt set-up: Japanese fonts for the design font names and Qt's
// own Japanese translations for the standard buttons.
void setUpApplication(QApplication& app);

} // namespace suminosuke
