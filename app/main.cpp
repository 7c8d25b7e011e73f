#include "core/Globals.h"
#include "core/ModStart.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationDisplayName(AppTitle);
    AppPath = QCoreApplication::applicationDirPath();
    IniFile = AppPath + "/QuorvinMateral.ini";
    ModStart::ReadSettings();
    return ModStart::OpenConn() ? 0 : 1;
}
