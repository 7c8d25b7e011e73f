// The reader process: damaged files that crash freexl or libmdb, and runs cut off
// by the limits, end in the ordinary "cannot read this file" message while this
// process goes on.
#include "BiffWorkbook.h"
#include "platform/SheetReader.h"
#include "platform/SheetReaderProcess.h"

#include <QDir>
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
    const platform::ReaderLimits tooShort{1, platform::ReaderMemoryLimitBytes};
    const platform::ReaderLimits tooSmall{platform::ReaderTimeLimitMs, 4 * 1024 * 1024};
    const auto excel = platform::SheetSource::Kind::Excel;
    EXPECT_EQ(refusal([&] { return platform::openInReaderProcess(path, excel); }), QString());
    std::vector<platform::ReaderLimits> limitsTried{tooShort};
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // A sanitizer build sets no address-space limit (its shadow memory needs terabytes).
    limitsTried.push_back(tooSmall);
#endif
    for (const auto& limits : limitsTried) {
        const QString message = refusal([&] { return platform::openInReaderProcess(path, excel, limits); });
        EXPECT_TRUE(message.contains(QStringLiteral("不是有效的Excel工作簿"))) << message.toStdString();
    }
}

}  // namespace
