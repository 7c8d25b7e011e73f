#pragma once
#include "core/Globals.h"
#include "platform/Grid.h"
#include "platform/PrintEngine.h"
#include "tests/support/TestSupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

namespace printing_tests {

// The text of a PDF as pdftotext reads it, pages separated by form feeds: as
// laid out on the page, or with `mode` "-raw" in the order it is drawn (the
// lines of a wrapped text one after another).
inline QString pdfText(const QString& path, const QString& mode = QStringLiteral("-layout")) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {mode, path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Whether the texts occur in this order. A run of blanks matches any run:
// how many blanks pdftotext sets between words depends on the face.
inline bool inOrder(const QString& text, const QStringList& parts) {
    static const QRegularExpression blanks(QStringLiteral(" +"));
    const QString read = QString(text).replace(blanks, QStringLiteral(" "));
    qsizetype at = 0;
    for (const QString& part : parts) {
        const QString wanted = QString(part).replace(blanks, QStringLiteral(" "));
        at = read.indexOf(wanted, at);
        if (at < 0) return false;
        at += wanted.size();
    }
    return true;
}

// For as long as it lives, 宋体 prints in DejaVu Sans, one of the test fonts
// (the Chinese characters from the face that has them): its figures (0.64 em)
// are as wide as in any face 宋体 prints in (Droid Sans Fallback draws them
// in DejaVu Sans, the Noto and WenQuanYi faces narrower).
class WideDigits {
public:
    WideDigits() { platform::PrintEngine::pinSongFace(QStringLiteral("DejaVu Sans")); }
    ~WideDigits() { platform::PrintEngine::pinSongFace({}); }
    WideDigits(const WideDigits&) = delete;
    WideDigits& operator=(const WideDigits&) = delete;
    static bool pinned() {
        return platform::PrintEngine::resolveFamily(QStringLiteral("宋体")) == QStringLiteral("DejaVu Sans");
    }
};

// A list form "FrmTestList" with a grid "VsGrid": ID, 客户名称, 数量, 金额, with
// `rows` data rows (ID i, 客户i, i, i × 1.5) and the caption row.
class GridForm {
public:
    explicit GridForm(int rows, int spareRows = 0) : form(std::make_unique<QWidget>()) {
        form->setObjectName(QStringLiteral("FrmTestList"));
        form->setWindowTitle(QStringLiteral("客户资料"));
        grid = new platform::Grid(form.get());
        grid->setObjectName(QStringLiteral("VsGrid"));
        grid->setCols(4);
        grid->setRows(rows + 1 + spareRows);
        grid->setFixedRows(1);
        grid->setFixedCols(0);
        const char* captions[] = {"ID", "客户名称", "数量", "金额"};
        for (int c = 0; c < 4; ++c) grid->setTextMatrix(0, c, QString::fromUtf8(captions[c]));
        grid->setColWidth(0, 500);
        grid->setColWidth(1, 2000);
        grid->setColWidth(2, 1000);
        grid->setColWidth(3, 1000);
        for (int r = 1; r <= rows; ++r) {
            grid->setTextMatrix(r, 0, QString::number(r));
            grid->setTextMatrix(r, 1, QStringLiteral("客户%1").arg(r));
            grid->setTextMatrix(r, 2, QString::number(r));
            grid->setTextMatrix(r, 3, QString::number(r * 1.5));
        }
    }
    std::unique_ptr<QWidget> form;
    platform::Grid* grid = nullptr;
};

// A program folder with the database open and the print choices reset.
class PrintTest : public testing_support::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ShopTitle = QStringLiteral("泓岚布料店");
        PrintSelCols.clear();
        PrintSelRows.clear();
        PrintColAligns.clear();
        PrintFontSize = 9;
        PrintTableHeight = 6;
    }
    QString pdfPath(const QString& name) const { return folder() + "/" + name; }
};

}  // namespace printing_tests
