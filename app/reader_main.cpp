// The reader process (fabricshop-reader): reads one listing or one table of an
// .xls workbook or an Access file for the import, its results on standard
// output. The program starts it per request, so damaged files that crash or
// hang the file libraries end only this process.
#include "platform/SheetReaderProcess.h"

#include <QCoreApplication>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // libmdb prints to standard output; the results get a descriptor of their own
    // and the libraries' output goes to standard error.
    const int results = dup(STDOUT_FILENO);
    if (results < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return 1;
    fcntl(results, F_SETFD, FD_CLOEXEC);
    QFile out;
    if (!out.open(results, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) return 1;
    QStringList arguments = app.arguments();
    arguments.removeFirst();
    return platform::serveSheetRequest(arguments, out);
}
