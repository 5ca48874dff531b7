#include "Application.h"
#include "EventLoopClock.h"
#include "Form1.h"
#include "MessageBox.h"
#include "Services.h"
#include "Sound.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    suminosuke::setUpApplication(app);

    suminosuke::QtSound sound(QCoreApplication::applicationDirPath() + u'/' + suminosuke::QtSound::moduleFileName());
    suminosuke::QtMessageBox messageBox;
    suminosuke::EventLoopClock clock;
    suminosuke::Services services{sound, messageBox, clock};

    suminosuke::Form1 form1(services);
    form1.show();
    return app.exec();
}
