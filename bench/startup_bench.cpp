// Start-up on a shop with 20,000 fabric records: from the program's entry to the
// login (the splash's own 0.6 s countdown cut short by a key, as a user may),
// and the main window's load after the login, which opens all fabric records.
// The program must reach its login within 1 s.
#include "bench/BenchSupport.h"

#include "core/Globals.h"
#include "core/ModStart.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "shell/FrmLogin.h"
#include "shell/MDIMain.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr int Fabrics = 20000;

// The shop's database with its fabric records, and settings that point at it.
void prepareShop() {
    static bool done = false;
    if (done) return;
    done = true;
    static QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    bench::openScratchDatabase();
    bench::fillFabrics(Fabrics);
    ModStart::WriteIni("Setting", "DBPath", DBPath, IniFile);
    Conn.close();
    shell::InstallStartupForms();
}

void pressKey(QDialog& splash) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&splash, &key);
}

// Entry to login: second-instance check, settings, splash (connection), login
// dialog loaded. The login is then cancelled, which ends the run.
void StartupToLogin(benchmark::State& state) {
    prepareShop();
    for (auto _ : state) {
        CurUserName.clear();
        platform::ScriptedMessages messages;
        platform::ScriptedDialogs dialogs;
        QElapsedTimer clock;
        double seconds = 0;
        dialogs.on("FrmStart", [](QDialog& splash) { pressKey(splash); });
        dialogs.on("FrmLogin", [&](QDialog& login) {
            seconds = clock.nsecsElapsed() / 1e9;
            static_cast<FrmLogin&>(login).Command2->click();
        });
        clock.start();
        if (ModStart::Main() == 0 || !messages.shown().empty()) state.SkipWithError("start-up did not reach the login");
        state.SetIterationTime(seconds);
    }
}

// After the login: the main window's load (presets, the 20,000 fabric records,
// the menu rights).
void MainWindowLoad(benchmark::State& state) {
    prepareShop();
    ModStart::OpenConn();
    CurUserQx = QStringLiteral("m1-S\tm2-S\tm3-S\tm4-S\tm5-S\tm6-S\tm7-S\tm8-S\tm9-S");
    for (auto _ : state) {
        MDIMain window;
        window.Load();
        if (RsMaterial.recordCount() != Fabrics) state.SkipWithError("fabric records missing");
    }
    RsMaterial.close();
    Conn.close();
}

}  // namespace

BENCHMARK(StartupToLogin)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(MainWindowLoad)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv) { return bench::runAndCompare(argc, argv, {}); }
