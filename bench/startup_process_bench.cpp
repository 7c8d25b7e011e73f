// Start-up as a user waits for it: the program launched as a whole process on a
// program folder whose shop has 20,000 fabric records, timed from the launch to its
// login window being mapped on the display, the splash left alone. The floor is a
// tiny Qt dialog process (bare_dialog) launched and waited for the same way.
// Run under an X server: xvfb-run -a build/bench/startup_process_bench
// Target: the login at most the floor + the splash's own 0.6 s + 0.1 s.
#include "bench/BenchSupport.h"

#include "core/Globals.h"
#include "core/ModStart.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace {

constexpr int Fabrics = 20000;
const char* const LoginCaption = "登入系统";

// The program folder: the program, its template, its settings and the shop.
QString programFolder() {
    static QString folder = [] {
        const QString dir = bench::openScratchDatabase();
        bench::fillFabrics(Fabrics);
        ModStart::WriteIni("Setting", "DBPath", DBPath, IniFile);
        Conn.close();
        QDir(dir).mkpath("Data");
        QFile::copy(QStringLiteral(TEMPLATE_DB), QDir(dir).filePath("Data/ZQData.mdb"));
        const QString program = QDir(dir).filePath("fabricshop");
        if (!QFile::copy(QStringLiteral(PROGRAM_FILE), program)) std::abort();
        QFile(program).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return dir;
    }();
    return folder;
}

// Watches the display for top-level windows being mapped.
class Display {
public:
    Display() {
        display_ = XOpenDisplay(nullptr);
        if (!display_) {
            std::fprintf(stderr, "no X display: run under xvfb-run -a\n");
            std::exit(2);
        }
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        utf8_ = XInternAtom(display_, "UTF8_STRING", False);
        netName_ = XInternAtom(display_, "_NET_WM_NAME", False);
    }
    ~Display() { XCloseDisplay(display_); }

    void drain() {
        while (XPending(display_)) {
            XEvent e;
            XNextEvent(display_, &e);
        }
    }

    // Waits until a window named `caption` is mapped; false after `timeoutMs`.
    bool waitForMapped(const QByteArray& caption, int timeoutMs) {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            while (XPending(display_)) {
                XEvent e;
                XNextEvent(display_, &e);
                if (e.type == MapNotify && nameOf(e.xmap.window) == caption) return true;
            }
            const int left = timeoutMs - static_cast<int>(clock.elapsed());
            if (left <= 0) return false;
            pollfd fd{ConnectionNumber(display_), POLLIN, 0};
            poll(&fd, 1, left);
        }
    }

private:
    QByteArray nameOf(Window w) {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        QByteArray name;
        if (XGetWindowProperty(display_, w, netName_, 0, 1024, False, utf8_, &type, &format, &items, &after, &data) ==
                Success &&
            data) {
            name = QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(items));
            XFree(data);
        }
        return name;
    }

    ::Display* display_ = nullptr;
    Atom utf8_ = None;
    Atom netName_ = None;
};

Display& display() {
    static Display d;
    return d;
}

// Seconds from launching `program` to its window `caption` being mapped; the
// process is ended then. Negative when the window never came.
double launchToMapped(const QString& program, const QStringList& args, const QString& caption) {
    QTemporaryDir runtime;  // a lock folder of its own: no instance sees another
    static QTemporaryDir config;
    std::vector<QByteArray> env;
    for (char** e = environ; *e; ++e) {
        const QByteArray v(*e);
        if (v.startsWith("QT_QPA_PLATFORM=") || v.startsWith("XDG_RUNTIME_DIR=") || v.startsWith("XDG_CONFIG_HOME="))
            continue;
        env.push_back(v);
    }
    env.push_back("QT_QPA_PLATFORM=xcb");
    env.push_back("XDG_RUNTIME_DIR=" + runtime.path().toUtf8());
    env.push_back("XDG_CONFIG_HOME=" + config.path().toUtf8());
    std::vector<char*> envp;
    for (QByteArray& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::vector<QByteArray> argBytes{program.toUtf8()};
    for (const QString& a : args) argBytes.push_back(a.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& a : argBytes) argv.push_back(a.data());
    argv.push_back(nullptr);

    display().drain();
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    const bool mapped = display().waitForMapped(caption.toUtf8(), 20000);
    const double seconds = clock.nsecsElapsed() / 1e9;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return mapped ? seconds : -1;
}

std::vector<double> programTimes;
std::vector<double> floorTimes;

void ProgramToLoginMapped(benchmark::State& state) {
    const QString program = QDir(programFolder()).filePath("fabricshop");
    for (auto _ : state) {
        const double s = launchToMapped(program, {}, QString::fromUtf8(LoginCaption));
        if (s < 0) {
            state.SkipWithError("the login window never showed");
            break;
        }
        programTimes.push_back(s);
        state.SetIterationTime(s);
    }
}

void BareDialogMapped(benchmark::State& state) {
    programFolder();  // the same setting-up before either side is timed
    for (auto _ : state) {
        const double s = launchToMapped(QStringLiteral(BARE_DIALOG), {QString::fromUtf8(LoginCaption)},
                                        QString::fromUtf8(LoginCaption));
        if (s < 0) {
            state.SkipWithError("the dialog never showed");
            break;
        }
        floorTimes.push_back(s);
        state.SetIterationTime(s);
    }
}

// Launches are paired in the order they ran: with interleaved rounds the i-th of
// each ran close together in time.
void printDifference() {
    const size_t n = std::min(programTimes.size(), floorTimes.size());
    std::vector<double> differences;
    for (size_t i = 0; i < n; ++i) differences.push_back(programTimes[i] - floorTimes[i]);
    const bench::RatioSummary program = bench::summarize(programTimes);
    const bench::RatioSummary floor = bench::summarize(floorTimes);
    const bench::RatioSummary d = bench::summarize(differences);
    std::printf("program to login mapped: median %.3f s (%.3f-%.3f), bare dialog: median %.3f s (%.3f-%.3f), "
                "%d launches each\n",
                program.median, program.low, program.high, floor.median, floor.low, floor.high, program.rounds);
    std::printf("difference (program - floor): median %.3f s (%.3f-%.3f)\n", d.median, d.low, d.high);
    bench::judge("median difference (s), the splash's 0.6 s + 0.1 s", d.median, 0.7);
}

}  // namespace

BENCHMARK(ProgramToLoginMapped)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BareDialogMapped)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    return bench::runAndCompare(argc, argv, {{"ProgramToLoginMapped", "BareDialogMapped"}}, printDifference);
}
