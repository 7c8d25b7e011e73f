/*
 * Gets tables out of a separate reader executable and holds both ends of that exchange. In the
 * reader, serveSheetRequest opens the file and writes the results as tagged frames through
 * FrameWriter. In the program, ProcessSource starts a run through runReader, which puts the frames
 * together from the child's output and hands them to a callback. A listing sends names; a table
 * sends fields, then rows, then row numbers and warnings if there are any. A done frame comes
 * last, after an error frame too, so a stream cut short can be told from a complete one.
 */
#include "platform/SheetReaderProcess.h"

#include "platform/SheetSources.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/resource.h>

#include <functional>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define FABRIC_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define FABRIC_SANITIZED 1
#endif
#endif

namespace platform {
namespace {

// The stream between the two processes: frames of a 4-byte big-endian length and
// a QDataStream payload that opens with a tag.
constexpr quint8 kNames = 'N', kFields = 'F', kRows = 'R', kRowNumbers = 'L', kWarnings = 'W', kError = 'E',
                 kDone = 'D';
// Fixed for both ends, as the bytes QDataStream writes for a value can differ from one stream
// version to another.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;
constexpr quint32 kMaxFrame = 64u * 1024 * 1024;
constexpr int kRowsPerFrame = 256;

class FrameWriter {
public:
    explicit FrameWriter(QIODevice& out) : out_(out) {}
    // The values go into the payload in argument order, and the receiver must take them out in the
    // same order and types. The tag alone makes the payload one byte long, so a frame of length 0
    // is not sent.
    template <typename... Values>
    bool send(quint8 tag, const Values&... values) {
        QByteArray payload;
        QDataStream s(&payload, QIODevice::WriteOnly);
        s.setVersion(kStreamVersion);
        s << tag;
        ((s << values), ...);
        const auto n = static_cast<quint32>(payload.size());
        const char head[4] = {static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
                              static_cast<char>(n)};
        return out_.write(head, 4) == 4 && out_.write(payload) == payload.size();
    }

private:
    QIODevice& out_;
};

QString unreadableMessage(const QString& path, SheetSource::Kind kind) { return UnreadableFileMessage(path, kind); }

// The reader next to the program; from a test executable (build/tests) the one
// in the program folder beside it (build/bin).
QString readerProgram() {
    const QString self = QCoreApplication::instance()
                             ? QCoreApplication::applicationDirPath()
                             : QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    const QString name = QString::fromLatin1(ReaderProgramName);
    for (const QString& dir : {self, self + QStringLiteral("/../bin")}) {
        const QFileInfo candidate(QDir(dir).filePath(name));
        if (candidate.isFile() && candidate.isExecutable()) return candidate.canonicalFilePath();
    }
    return {};
}

// Runs the reader with `arguments`, handing each frame to `onFrame` as it comes.
// Anything but a clean run that ends with its done frame is the file's fault: a
// crash, a kill by the limits, a hang past the time limit, a garbled stream.
void runReader(const QString& path, SheetSource::Kind kind, const QStringList& arguments, const ReaderLimits& limits,
               const QString& chosenProgram, const std::function<void(quint8, QDataStream&)>& onFrame) {
    const QString unreadable = unreadableMessage(path, kind);
    const QString program = chosenProgram.isEmpty() ? readerProgram() : chosenProgram;
    if (program.isEmpty())
        throw SheetError(QStringLiteral("找不到读取文件的程序“%1”，请重新安装本程序。").arg(ReaderProgramName));

    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());  // libmdb's chatter about damaged pages
    const qint64 memory = limits.memoryBytes;
    // The division drops the fraction, and the added second keeps the limit from being 0: 500 ms
    // gives 1 s, the default 120000 ms gives 121 s. This is processor time, so a reader that
    // merely waits is ended by the clock below instead.
    const rlim_t cpuSeconds = static_cast<rlim_t>(limits.timeMs / 1000 + 1);
    process.setChildProcessModifier([memory, cpuSeconds] {
        // Between fork and exec: only async-signal-safe calls.
        const rlimit none{0, 0};
        // The limits outlast exec and so bind the reader program. This one keeps a crash from
        // leaving a core dump.
        setrlimit(RLIMIT_CORE, &none);
        const rlimit cpu{cpuSeconds, cpuSeconds};
        setrlimit(RLIMIT_CPU, &cpu);
#ifndef FABRIC_SANITIZED
        // A sanitizer reserves terabytes of shadow address space up front.
        const rlimit space{static_cast<rlim_t>(memory), static_cast<rlim_t>(memory)};
        setrlimit(RLIMIT_AS, &space);
#else
        (void)memory;
#endif
    });
    QElapsedTimer clock;
    clock.start();
    process.start();
    if (!process.waitForStarted(limits.timeMs)) throw SheetError(unreadable);

    QByteArray buffer;
    qint64 received = 0;
    bool done = false;
    QString error;
    // Takes what has arrived, handles the frames that are complete and keeps the rest for the next
    // call. The limit applies to the total over the run, not to the buffer, which shrinks as
    // frames are handled.
    auto drain = [&] {
        const QByteArray chunk = process.readAllStandardOutput();
        received += chunk.size();
        if (received > limits.memoryBytes) throw SheetError(unreadable);
        buffer.append(chunk);
        qsizetype at = 0;
        while (buffer.size() - at >= 4) {
            const auto* h = reinterpret_cast<const uchar*>(buffer.constData() + at);
            const quint32 n = quint32(h[0]) << 24 | quint32(h[1]) << 16 | quint32(h[2]) << 8 | quint32(h[3]);
            // A frame holds at least its tag, and nothing may follow the done frame. One to three
            // stray bytes do not reach this test; the check for an empty buffer after the run
            // catches them.
            if (n == 0 || n > kMaxFrame || done) throw SheetError(unreadable);
            if (buffer.size() - at - 4 < static_cast<qsizetype>(n)) break;
            // The stream reads straight out of `buffer` without a copy, so the handled bytes are
            // removed after the loop and not while a stream still points at them.
            QDataStream s(QByteArray::fromRawData(buffer.constData() + at + 4, static_cast<qsizetype>(n)));
            s.setVersion(kStreamVersion);
            quint8 tag = 0;
            s >> tag;
            if (tag == kDone) done = true;
            else if (tag == kError) s >> error;
            else onFrame(tag, s);
            // QDataStream reports short or malformed data through its status and does not throw,
            // so this also covers what onFrame has read.
            if (s.status() != QDataStream::Ok) throw SheetError(unreadable);
            at += 4 + n;
        }
        buffer.remove(0, at);
    };
    try {
        for (;;) {
            drain();
            if (process.state() == QProcess::NotRunning) break;
            const qint64 left = limits.timeMs - clock.elapsed();
            if (left <= 0) throw SheetError(unreadable);
            const int slice = static_cast<int>(std::min<qint64>(left, 200));
            // When no output came, waiting for the end keeps the loop from spinning if the reader
            // has closed its output but still runs.
            if (!process.waitForReadyRead(slice) && process.state() != QProcess::NotRunning)
                process.waitForFinished(slice);
        }
        // Output may have come in between the last drain and the moment the process was seen to
        // have ended.
        drain();
    } catch (...) {
        // Past a limit or a garbled stream: the reader goes now, not at its own pace.
        process.kill();
        process.waitForFinished(5000);
        throw;
    }
    // The exit is judged before the reader's own error text, so a message from a run that then
    // crashed is dropped. Bytes left in the buffer are a frame cut short.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || !buffer.isEmpty())
        throw SheetError(unreadable);
    if (!error.isEmpty()) throw SheetError(error);
    if (!done) throw SheetError(unreadable);
}

// Keeps no process between calls: the constructor lists the tables, so an unreadable file fails on
// opening, and each readTable starts a run of its own that opens the file again.
class ProcessSource : public SheetSource {
public:
    ProcessSource(const QString& path, Kind kind, const ReaderLimits& limits, const QString& program)
        : path_(path), kind_(kind), limits_(limits), program_(program) {
        runReader(path_, kind_, {QStringLiteral("list"), path_}, limits_, program_, [this](quint8 tag, QDataStream& s) {
            if (tag != kNames) throw SheetError(unreadableMessage(path_, kind_));
            s >> names_;
        });
    }

    Kind kind() const override { return kind_; }
    QStringList tableNames() const override { return names_; }

    SheetTable readTable(const QString& name) override {
        SheetTable table;
        table.name = name;
        bool haveFields = false;
        runReader(path_, kind_, {QStringLiteral("read"), path_, name}, limits_, program_, [&](quint8 tag, QDataStream& s) {
            if (tag == kFields && !haveFields) {
                s >> table.fields;
                haveFields = true;
            } else if (tag == kRows && haveFields) {
                QList<QVariantList> rows;
                s >> rows;
                // With 10 fields the size test comes to this: a row is taken while the rows
                // already held, times 10, do not exceed MaxSheetCells, which is also the Access
                // reader's check.
                for (QVariantList& row : rows) {
                    // Never more than the reader itself would send.
                    if (row.size() != table.fields.size() ||
                        static_cast<qint64>(table.rows.size() + 1) * row.size() > MaxSheetCells + row.size())
                        throw SheetError(unreadableMessage(path_, kind_));
                    table.rows.push_back(std::move(row));
                }
            } else if (tag == kRowNumbers && table.rowNumbers.isEmpty()) {
                s >> table.rowNumbers;
                // Compared with the rows received so far, so the numbers have to follow the last
                // rows frame.
                if (table.rowNumbers.size() != static_cast<qsizetype>(table.rows.size()))
                    throw SheetError(unreadableMessage(path_, kind_));
            } else if (tag == kWarnings) {
                s >> table.warnings;
            } else {
                throw SheetError(unreadableMessage(path_, kind_));
            }
        });
        return table;
    }

private:
    QString path_;
    Kind kind_;
    ReaderLimits limits_;
    QString program_;
    QStringList names_;
};

}  // namespace

std::unique_ptr<SheetSource> openInReaderProcess(const QString& path, SheetSource::Kind kind,
                                                 const ReaderLimits& limits, const QString& program) {
    return std::make_unique<ProcessSource>(path, kind, limits, program);
}

// Exit code 2 means unknown arguments, 1 output that could not be written. A SheetError still ends
// with 0 once its frame is out: runReader takes any other code for an unreadable file and would
// drop the message.
int serveSheetRequest(const QStringList& arguments, QIODevice& out) {
    FrameWriter writer(out);
    const bool list = arguments.size() == 2 && arguments[0] == QStringLiteral("list");
    const bool read = arguments.size() == 3 && arguments[0] == QStringLiteral("read");
    if (!list && !read) return 2;
    bool written = true;
    try {
        const std::unique_ptr<SheetSource> source = openInThisProcess(arguments[1]);
        if (list) {
            written = writer.send(kNames, source->tableNames());
        } else {
            const SheetTable table = source->readTable(arguments[2]);
            written = writer.send(kFields, table.fields);
            // 600 rows go out as 256, 256 and 88; a failed write ends the loop.
            for (std::size_t at = 0; written && at < table.rows.size(); at += kRowsPerFrame) {
                const std::size_t end = std::min(table.rows.size(), at + kRowsPerFrame);
                const QList<QVariantList> rows(table.rows.begin() + static_cast<std::ptrdiff_t>(at),
                                               table.rows.begin() + static_cast<std::ptrdiff_t>(end));
                written = writer.send(kRows, rows);
            }
            if (written && !table.rowNumbers.isEmpty()) written = writer.send(kRowNumbers, table.rowNumbers);
            if (written && !table.warnings.isEmpty()) written = writer.send(kWarnings, table.warnings);
        }
    } catch (const SheetError& e) {
        // The table is read whole before its first frame goes out, so an error frame does not
        // follow half a table.
        written = writer.send(kError, e.message());
    }
    written = written && writer.send(kDone);
    return written ? 0 : 1;
}

}  // namespace platform
