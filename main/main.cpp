// SPDX-License-Identifier: MIT
#include "Application.h"
#include "CommandLine.h"
#include "Form1.h"
#include "LauncherMessage.h"
#include "MainWindowDesign.h"
#include "ProgramServices.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    if (const auto status = suminosuke::RunLauncherMessage(argc, argv))
        return *status;

    const suminosuke::CommandLine commandLine =
        suminosuke::ReadCommandLine(argc, argv, std::getenv("SUMINOSUKE_SCALE"));
    if (commandLine.help) {
        std::fputs(suminosuke::UsageText(), stdout);
        return 0;
    }
    for (const std::string& complaint : commandLine.complaints)
        std::fprintf(stderr, "%s\n", complaint.c_str());

    int status = 0;
    {
        const suminosuke::ScaledApplication scaled(argc, argv, commandLine.scale, suminosuke::MainWindowDesign());
        for (const std::string& complaint : suminosuke::ComplaintsAboutUnknown(scaled.argc(), scaled.argv()))
            std::fprintf(stderr, "%s\n", complaint.c_str());

        suminosuke::ProgramServices real(QCoreApplication::applicationDirPath() + u'/' + suminosuke::QtSound::moduleFileName());

        suminosuke::Form1 form1(real.services);
        form1.show();
        status = scaled.app().exec();
    }
    suminosuke::EndProcess(status);
}
