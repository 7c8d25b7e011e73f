#pragma once
// The reader process: .xls workbooks and Access files are read by a separate
// process of the program (fabricshop-reader, next to the program), one run per
// listing or table, its results streamed back over its standard output. A crash,
// a hang or a runaway allocation in freexl or libmdb ends that process only; the
// import then tells the user the file cannot be read.

#include "platform/SheetReader.h"

#include <QIODevice>
#include <QStringList>

namespace platform {

// Limits of one run of the reader process.
struct ReaderLimits {
    int timeMs;            // the whole run, start to last row
    qint64 memoryBytes;    // its address space (not applied under AddressSanitizer)
};
inline constexpr int ReaderTimeLimitMs = 120 * 1000;
inline constexpr qint64 ReaderMemoryLimitBytes = 1536LL * 1024 * 1024;
inline constexpr ReaderLimits DefaultReaderLimits{ReaderTimeLimitMs, ReaderMemoryLimitBytes};

// The file name of the reader process's executable.
inline constexpr char ReaderProgramName[] = "fabricshop-reader";

// Opens an .xls workbook or an Access file through the reader process; `program`
// names another reader executable (tests), empty for the one beside the program.
std::unique_ptr<SheetSource> openInReaderProcess(const QString& path, SheetSource::Kind kind,
                                                 const ReaderLimits& limits = DefaultReaderLimits,
                                                 const QString& program = QString());

// The reader process's side: `list PATH` or `read PATH TABLE`, the results
// written to `out`. Returns the process's exit code.
int serveSheetRequest(const QStringList& arguments, QIODevice& out);

}  // namespace platform
