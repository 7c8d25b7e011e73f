#include "core/Globals.h"
#include "core/ModStart.h"
#include "shell/Startup.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The application name titles untitled message boxes. (A display name would
    // also be appended to every window caption, so none is set.)
    app.setApplicationName(AppTitle);
    AppPath = QCoreApplication::applicationDirPath();
    shell::InstallStartupForms();
    return ModStart::Main();
}
