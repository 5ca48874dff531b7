#include "Application.h"
#include "CommandLine.h"
#include "Form1.h"
#include "LauncherMessage.h"
#include "ProgramServices.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    if (const auto status = suminosuke::RunLauncherMessage(argc, argv))
        return *status;

    const suminosuke::CommandLine commandLine =
        suminosuke::readCommandLine(argc, argv, std::getenv("SUMINOSUKE_SCALE"));
    if (commandLine.help) {
        std::fputs(suminosuke::UsageText(), stdout);
        return 0;
    }
    for (const std::string& complaint : commandLine.complaints)
        std::fprintf(stderr, "%s\n", complaint.c_str());

    int status = 0;
    {
        QApplication app(argc, argv);
        suminosuke::setUpApplication(app);

        suminosuke::ProgramServices real(QCoreApplication::applicationDirPath() + u'/' + suminosuke::QtSound::moduleFileName());

        suminosuke::Form1 form1(real.services);
        // The factor is set while the window is made but not yet shown, so it
        // comes up at its final size.
        suminosuke::chooseProgramScale(form1, commandLine.scale);
        form1.placeOnScreen();
        form1.show();
        status = app.exec();
    }
    suminosuke::EndProcess(status);
}
