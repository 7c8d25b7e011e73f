#include "core/Globals.h"
#include "core/ModStart.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The application name titles untitled message boxes. (A display name would
    // also be appended to every window caption, so none is set.)
    app.setApplicationName(AppTitle);
    // Every window carries the program's icon; the desktop entry of an install
    // names the same program, so task bars group its windows under that entry.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/fabricshop.svg")));
    QGuiApplication::setDesktopFileName(QStringLiteral("fabricshop"));
    AppPath = QCoreApplication::applicationDirPath();
    shell::InstallStartupForms();
    return ModStart::Main();
}
