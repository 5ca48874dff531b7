#include "Application.h"
#include "EventLoopClock.h"
#include "Form1.h"
#include "LauncherMessage.h"
#include "MessageBox.h"
#include "Services.h"
#include "Sound.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    if (const auto status = suminosuke::RunLauncherMessage(argc, argv))
        return *status;
    QApplication app(argc, argv);
    suminosuke::setUpApplication(app);

    suminosuke::QtSound sound;
    suminosuke::QtMessageBox messageBox;
    suminosuke::EventLoopClock clock;
    suminosuke::Services services{sound, messageBox, clock};

    suminosuke::Form1 form1(services);
    form1.show();
    return app.exec();
}
