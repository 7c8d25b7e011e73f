// The reader process: damaged files that crash freexl or libmdb, and runs cut off
// by the limits, end in the ordinary "cannot read this file" message while this
// process goes on.
#include "BiffWorkbook.h"
#include "JetDatabase.h"
#include "StoredZip.h"
#include "platform/SheetReader.h"
#include "platform/SheetReaderProcess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

#include <cerrno>
#include <csignal>
#include <sys/types.h>

#include <gtest/gtest.h>

namespace {

// Opens the file and reads every table; the message of the first refusal.
QString refusal(const std::function<std::unique_ptr<platform::SheetSource>()>& open) {
    try {
        const auto source = open();
        for (const QString& name : source->tableNames()) source->readTable(name);
    } catch (const platform::SheetError& e) {
        return e.message();
    }
    return {};
}

// Damaged files on which freexl 1.0.6 and libmdb 1.0 (Debian) read out of
// bounds (freexl_open, freexl's text conversion, mdb_fetch_row): in the
// program's process they ended it with SIGSEGV.
TEST(ReaderProcessTest, FilesThatCrashTheLibrariesAreRefusedAsUnreadable) {
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"crash-freexl-segv.xls", "不是有效的Excel工作簿"},
        {"crash-freexl.xls", "不是有效的Excel工作簿"},
        {"crash-libmdb.mdb", "不是有效的Access数据库"},
    };
    for (const auto& c : cases) {
        const QString path = QStringLiteral(TEST_DATA_DIR "/damaged/") + QString::fromLatin1(c.file);
        const QString message = refusal([&] { return platform::openSheetSource(path); });
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.message))) << c.file << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(path)) << c.file;
    }
}

// Files in which no sheet or table can be read: a workbook without sheets (.xls,
// .xlsx), an Access file whose catalogue page lost its rows, and the files that
// crash the libraries while opening or reading. Each is told as unreadable, in
// one text at every one of twenty readings - never an empty list, never one
// text one time and another the next.
TEST(ReaderProcessTest, AFileWithNothingToReadIsToldSoTheSameWayEveryTime) {
    QTemporaryDir dir;
    const auto path = [&dir](const char* name) { return QDir(dir.path()).filePath(QString::fromLatin1(name)); };
    ASSERT_TRUE(biff::writeWorkbook(path("no-sheets.xls"), {}));
    ASSERT_TRUE(storedzip::write(
        path("no-sheets.xlsx"),
        storedzip::archive({{QStringLiteral("xl/workbook.xml"),
                             R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
                             R"(<sheets/></workbook>)"}})));
    {
        ASSERT_TRUE(jet::writeDatabase(path("no-tables.mdb"), {}));
        QFile file(path("no-tables.mdb"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        const auto format = jet::detail::formatOf({});
        const int rowCount = 3 * format.page + format.rowCount;  // the catalogue's rows are on page 3
        bytes[rowCount] = 0;
        bytes[rowCount + 1] = 0;
        ASSERT_TRUE(file.seek(0));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    const QString damaged = QStringLiteral(TEST_DATA_DIR "/damaged/");
    const auto excel = platform::SheetSource::Kind::Excel, access = platform::SheetSource::Kind::Access;
    const std::pair<QString, platform::SheetSource::Kind> cases[] = {
        {path("no-sheets.xls"), excel},
        {path("no-sheets.xlsx"), excel},
        {path("no-tables.mdb"), access},
        {damaged + "crash-freexl.xls", excel},
        {damaged + "crash-freexl-segv.xls", excel},
        {damaged + "crash-libmdb.mdb", access},
    };
    for (const auto& [file, kind] : cases) {
        QStringList outcomes;
        for (int i = 0; i < 20; ++i) outcomes << refusal([&file] { return platform::openSheetSource(file); });
        outcomes.removeDuplicates();
        // (An empty outcome is a file listed and read without a word.)
        EXPECT_EQ(outcomes.join(" | ").toStdString(), platform::UnreadableFileMessage(file, kind).toStdString());
    }
}

TEST(ReaderProcessTest, ARunPastItsLimitsIsRefusedAsUnreadable) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("good.xls"));
    ASSERT_TRUE(biff::writeWorkbook(path, {{QStringLiteral("S"), {{QStringLiteral("a"), QStringLiteral("b")},
                                                                  {1.0, 2.0}}}}));
    const auto excel = platform::SheetSource::Kind::Excel;
    EXPECT_EQ(refusal([&] { return platform::openInReaderProcess(path, excel); }), QString());

    // Past the time limit: a reader that hangs is ended and the file is told as
    // unreadable (a real reader may finish a small file within any short limit
    // while the program itself waits for the processor, so one that would not
    // end for a day is used). It is gone once the refusal is back: the limit
    // ended it, not its own end.
    const QString hanging = QDir(dir.path()).filePath(QStringLiteral("hanging-reader"));
    const QString pidFile = QDir(dir.path()).filePath(QStringLiteral("reader.pid"));
    {
        QFile script(hanging);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho $$ > '" + pidFile.toLocal8Bit() + "'\nexec sleep 86400\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QString late = refusal(
        [&] { return platform::openInReaderProcess(path, excel, {300, platform::ReaderMemoryLimitBytes}, hanging); });
    EXPECT_TRUE(late.contains(QStringLiteral("不是有效的Excel工作簿"))) << "time " << late.toStdString();
    // (On a busy machine the limit may end it before it wrote its number.)
    QFile pid(pidFile);
    const QByteArray written = pid.open(QIODevice::ReadOnly) ? pid.readAll().trimmed() : QByteArray();
    if (!written.isEmpty()) {
        const pid_t reader = static_cast<pid_t>(written.toLongLong());
        ASSERT_GT(reader, 0);
        errno = 0;
        EXPECT_EQ(::kill(reader, 0), -1);
        EXPECT_EQ(errno, ESRCH);
    }

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // A sanitizer build sets no address-space limit (its shadow memory needs terabytes).
    const QString small = refusal(
        [&] { return platform::openInReaderProcess(path, excel, {platform::ReaderTimeLimitMs, 4 * 1024 * 1024}); });
    EXPECT_TRUE(small.contains(QStringLiteral("不是有效的Excel工作簿"))) << "memory " << small.toStdString();
#endif
}

}  // namespace
