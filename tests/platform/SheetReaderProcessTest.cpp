// The reader process: damaged files that crash freexl or libmdb, and runs cut off
// by the limits, end in the ordinary "cannot read this file" message while this
// process goes on.
#include "BiffWorkbook.h"
#include "platform/SheetReader.h"
#include "platform/SheetReaderProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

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

TEST(ReaderProcessTest, ARunPastItsLimitsIsRefusedAsUnreadable) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("good.xls"));
    ASSERT_TRUE(biff::writeWorkbook(path, {{QStringLiteral("S"), {{QStringLiteral("a"), QStringLiteral("b")},
                                                                  {1.0, 2.0}}}}));
    const auto excel = platform::SheetSource::Kind::Excel;
    EXPECT_EQ(refusal([&] { return platform::openInReaderProcess(path, excel); }), QString());

    // Past the time limit: a reader that hangs is ended and the file is told as
    // unreadable (a real reader may finish a small file within any short limit
    // while the program itself waits for the processor, so one that never ends is used).
    const QString hanging = QDir(dir.path()).filePath(QStringLiteral("hanging-reader"));
    {
        QFile script(hanging);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexec sleep 60\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QElapsedTimer clock;
    clock.start();
    const QString late = refusal(
        [&] { return platform::openInReaderProcess(path, excel, {300, platform::ReaderMemoryLimitBytes}, hanging); });
    EXPECT_TRUE(late.contains(QStringLiteral("不是有效的Excel工作簿"))) << "time " << late.toStdString();
    EXPECT_LT(clock.elapsed(), 10000);

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // A sanitizer build sets no address-space limit (its shadow memory needs terabytes).
    const QString small = refusal(
        [&] { return platform::openInReaderProcess(path, excel, {platform::ReaderTimeLimitMs, 4 * 1024 * 1024}); });
    EXPECT_TRUE(small.contains(QStringLiteral("不是有效的Excel工作簿"))) << "memory " << small.toStdString();
#endif
}

}  // namespace
