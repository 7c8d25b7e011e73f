// Grid export to a workbook, read back from the file: layout, properties, fonts,
// borders, numbers as numbers and texts as texts; the save dialog, the remembered
// folder, replacing a file only when the new one is complete, and the progress window.
#include "GridFixture.h"

#include "framework/FrmProgJing.h"
#include "framework/GridExport.h"
#include "platform/FileDialogs.h"
#include "platform/UserSettings.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <map>
#include <vector>

namespace {

// ---------------------------------------------------------------- reading a workbook back

QByteArray zipMember(const QString& file, const QString& member) {
    // Runs the external unzip tool, which must be on the PATH, and takes the member from its
    // standard output. An empty array stands for every failure: unzip not started, still running
    // after 30 seconds, or a non-zero exit code, as for a member that is not in the archive.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, member});
    // The wait is tested first because the exit code means something only for a finished process.
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0) return QByteArray();
    return unzip.readAllStandardOutput();
}

// One cell as the sheet XML holds it. The defaults also describe a cell that is not there, because
// Workbook::at hands out such a Cell for an unknown reference.
struct Cell {
    QString type;  // the t attribute: "" for a number
    int style = 0;
    QString value;
    bool hasValue = false;
    bool formula = false;
};

// The parts of a workbook the tests ask about, filled by readWorkbook. A cell leads to its look by
// index: its style picks an entry of formats, and that entry picks one of fonts, one of
// thinBorders and a number format id. The vectors must therefore keep the order of the file.
struct Workbook {
    std::map<QString, Cell> cells;  // by reference, "A5"
    // Text pool of the workbook; a cell of type "s" holds an index into it instead of its text.
    QStringList shared;
    struct Font {
        bool bold = false;
        double size = 11;
    };
    struct Format {
        int font = 0, border = 0, numFmt = 0;
    };
    std::vector<Font> fonts;
    // One flag per border entry, true as soon as one of its sides is thin.
    std::vector<bool> thinBorders;
    std::vector<Format> formats;
    std::map<int, QString> numFmts;
    QString title, subject;
    // Set once the sheet XML was found; it tells a failed read from an empty sheet.
    bool readable = false;

    bool has(const QString& ref) const { return cells.count(ref) > 0; }
    // An absent cell yields an empty one with style 0 instead of an error, so a test that cares
    // whether the cell exists has to ask has().
    const Cell& at(const QString& ref) const {
        static const Cell none;
        const auto it = cells.find(ref);
        return it == cells.end() ? none : it->second;
    }
    // Resolves pooled texts, so callers need not know how a text was stored. An index outside the
    // pool gives an empty string; numbers come back as written in the file, such as "1234.5".
    QString text(const QString& ref) const {
        const Cell& c = at(ref);
        return c.type == QStringLiteral("s") ? shared.value(c.value.toInt()) : c.value;
    }
    // An absent cell also has an empty type, and a cell with only a border has no value, so both
    // has() and hasValue are needed to call something a number.
    bool isNumber(const QString& ref) const { return has(ref) && at(ref).type.isEmpty() && at(ref).hasValue; }
    bool isText(const QString& ref) const {
        const QString t = at(ref).type;
        return t == QStringLiteral("s") || t == QStringLiteral("inlineStr") || t == QStringLiteral("str");
    }
    // The bounds-checked at() throws when the style tables were not read, so a broken styles.xml
    // fails the test instead of reading past the vector.
    const Format& format(const QString& ref) const { return formats.at(at(ref).style); }
    bool bold(const QString& ref) const { return fonts.at(format(ref).font).bold; }
    double fontSize(const QString& ref) const { return fonts.at(format(ref).font).size; }
    bool bordered(const QString& ref) const { return thinBorders.at(format(ref).border); }
    QString numberFormat(const QString& ref) const {
        // The workbook names common formats by number only.
        static const std::map<int, QString> builtIn = {{1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"}};
        // Formats defined in the workbook go first, then the common built-in ones; any other id
        // gives an empty string.
        const int id = format(ref).numFmt;
        const auto it = numFmts.find(id);
        if (it != numFmts.end()) return it->second;
        const auto b = builtIn.find(id);
        return b == builtIn.end() ? QString() : b->second;
    }
    // Texts of a sheet row from column A, as many as asked.
    QStringList row(int sheetRow, int columns) const {
        QStringList texts;
        // Adds the column number to the letter A, so this works for single-letter columns only, at
        // most 26. row(5, 10) reads A5 to J5.
        for (int c = 0; c < columns; ++c) texts << text(QChar(u'A' + c) + QString::number(sheetRow));
        return texts;
    }
};

// Reads four members of the archive one after another: the sheet, the shared texts, the styles and
// the document properties. Only a missing sheet ends the read early; the others then just leave
// their fields empty.
Workbook readWorkbook(const QString& file) {
    Workbook wb;
    const QByteArray sheet = zipMember(file, QStringLiteral("xl/worksheets/sheet1.xml"));
    if (sheet.isEmpty()) return wb;
    wb.readable = true;
    {
        QXmlStreamReader xml(sheet);
        QString ref;
        bool inCell = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"c") {
                ref = xml.attributes().value("r").toString();
                // Creates the entry even for a cell without content, so has() is true for cells
                // that carry only a style.
                Cell& c = wb.cells[ref];
                c.type = xml.attributes().value("t").toString();
                c.style = xml.attributes().value("s").toInt();
                inCell = true;
            } else if (xml.isEndElement() && xml.name() == u"c") {
                inCell = false;
            } else if (inCell && xml.isStartElement() && (xml.name() == u"v" || xml.name() == u"t")) {
                // Appends because an inline text may be split into several t elements.
                // readElementText leaves the reader on the end tag of v or t, so the end of the
                // cell is still seen by the loop.
                Cell& c = wb.cells[ref];
                c.value += xml.readElementText();
                c.hasValue = true;
            } else if (inCell && xml.isStartElement() && xml.name() == u"f") {
                wb.cells[ref].formula = true;
            }
        }
    }
    {
        QXmlStreamReader xml(zipMember(file, QStringLiteral("xl/sharedStrings.xml")));
        while (!xml.atEnd()) {
            xml.readNext();
            // Each si makes exactly one entry, even an empty one, and its t pieces are joined into
            // it. Otherwise the indexes stored in the cells would point to the wrong text.
            if (xml.isStartElement() && xml.name() == u"si") wb.shared << QString();
            else if (xml.isStartElement() && xml.name() == u"t") wb.shared.last() += xml.readElementText();
        }
    }
    {
        QXmlStreamReader xml(zipMember(file, QStringLiteral("xl/styles.xml")));
        QString section;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement()) continue;
            const auto name = xml.name();
            const QXmlStreamAttributes attributes = xml.attributes();
            // The same element names occur in several tables, so the current table is remembered.
            // cellStyleXfs is tracked only to keep its xf entries out of formats, where they would
            // shift every style index.
            if (name == u"fonts" || name == u"borders" || name == u"cellXfs" || name == u"cellStyleXfs" ||
                name == u"numFmts")
                section = name.toString();
            else if (section == u"fonts" && name == u"font") wb.fonts.emplace_back();
            else if (section == u"fonts" && name == u"b") wb.fonts.back().bold = true;
            else if (section == u"fonts" && name == u"sz") wb.fonts.back().size = attributes.value("val").toDouble();
            else if (section == u"borders" && name == u"border") wb.thinBorders.push_back(false);
            else if (section == u"borders" && attributes.value("style") == u"thin") wb.thinBorders.back() = true;
            else if (section == u"numFmts" && name == u"numFmt")
                wb.numFmts[attributes.value("numFmtId").toInt()] = attributes.value("formatCode").toString();
            else if (section == u"cellXfs" && name == u"xf")
                wb.formats.push_back({attributes.value("fontId").toInt(), attributes.value("borderId").toInt(),
                                      attributes.value("numFmtId").toInt()});
        }
    }
    {
        QXmlStreamReader xml(zipMember(file, QStringLiteral("docProps/core.xml")));
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"title") wb.title = xml.readElementText();
            else if (xml.isStartElement() && xml.name() == u"subject") wb.subject = xml.readElementText();
        }
    }
    return wb;
}

// ---------------------------------------------------------------- the grid

// A list grid of 12 columns: ID and the symbol column fixed, 单价 hidden.
class GridExportTest : public GridFixture {
protected:
    // Grid row r ends up in sheet row r + 5, the header being row 0. Without the two fixed columns
    // and column 5, grid columns 2, 3, 4 map to A, B, C and 6 to 11 map to D to I. The expected
    // references in the tests rest on this.
    void SetUp() override {
        GridFixture::SetUp();
        ASSERT_TRUE(out.isValid());
        ShopName = QStringLiteral("泓岚布料店");
        clsVsGrid& g = *wrapper;
        // One header and four rows, of which three are filled below; the last stays empty to show
        // that it is exported too.
        g.Rows(5);
        g.Cols(12);
        g.FixedCols(2);
        g.Caption("ID,,编号,品名,规格,单价,数量,金额,日期,合格,备注,状态");
        g.ColsKey("ID,,mNo,mName,mSpec,Price,mNum,mSum,mDate,isOk,Remark,mState");
        g.ColTypeList("n,,n,c,c,n,n,n,d,b,c,c");
        g.ColHidden(0, true);
        g.ColHidden(5, true);
        g.ShowFormat(2, "00000000");
        g.ShowFormat(7, "#,##0.00");
        g.ColRule(11, "IN|未出库;AO|已出库");
        // Gives a number column a value shown as words, so the -1 in the second row must arrive as
        // text.
        g.ColRule(6, "-1|待定");
        // The values probe the typing: "0012" must keep its zeros, "=SUM(A1:A2)" must not become a
        // formula, and the "*" in place of an ID marks where an export that checks IDs stops.
        const QStringList rows[] = {
            {"12", "", "3", "全棉布", "40x40", "9.5", "120.5", "1234.5", "2012/06/26", "是", "=SUM(A1:A2)", "IN"},
            {"15", "", "4", "府绸", "0012", "", "-1", "", "", "不是", "含'引号\"", "AO"},
            {"*", "", "", "合计", "", "", "119.5", "1234.5", "", "", "", ""},
        };
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 12; ++c) g.TextMatrix(r + 1, c, rows[r].at(c));
    }
    void TearDown() override {
        // ShopName is global, so it is emptied again for the tests that follow.
        ShopName.clear();
        GridFixture::TearDown();
    }
    QString file(const QString& name = QStringLiteral("导出.xlsx")) const { return out.filePath(name); }
    // Lists hidden files as well, so a temporary file left behind by an export would show up.
    QStringList folderEntries() const {
        return QDir(out.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir out;
};

TEST_F(GridExportTest, WorkbookHoldsTheVisibleColumnsUnderShopNameAndTitle) {
    std::vector<std::pair<int, int>> progress;
    const QString failure = GridExport::WriteWorkbook(*wrapper, file(), ShopName, QStringLiteral("面料档案"), false,
                                                      [&](int row, int last) { progress.emplace_back(row, last); });
    // WriteWorkbook reports by text: empty means success, anything else is the reason for the
    // failure.
    ASSERT_EQ(failure, QString());
    const Workbook wb = readWorkbook(file());
    ASSERT_TRUE(wb.readable);

    EXPECT_EQ(wb.title, ShopName);
    EXPECT_EQ(wb.subject, QStringLiteral("面料档案"));
    // 12 columns: the shop name and the title go into column 4 (D).
    EXPECT_EQ(wb.text("D2"), ShopName);
    EXPECT_EQ(wb.fontSize("D2"), 12);
    EXPECT_EQ(wb.text("D4"), QStringLiteral("面料档案"));
    // The fixed columns and the hidden 单价 are left out: 9 columns from A.
    EXPECT_EQ(wb.row(5, 10), (QStringList{"编号", "品名", "规格", "数量", "金额", "日期", "合格", "备注", "状态", ""}));
    // Numbers read back as their values ("00000003" is 3 shown through its format).
    EXPECT_EQ(wb.row(6, 9), (QStringList{"3", "全棉布", "40x40", "120.5", "1234.5", "2012/06/26", "是",
                                         "=SUM(A1:A2)", "未出库"}));
    EXPECT_EQ(wb.row(7, 9), (QStringList{"4", "府绸", "0012", "待定", "", "", "不是", "含'引号\"", "已出库"}));
    EXPECT_EQ(wb.row(8, 5), (QStringList{"", "合计", "", "119.5", "1234.5"}));
    // Every grid row is written, the empty last one included, every cell bordered.
    EXPECT_TRUE(wb.has("I9"));
    // Grid row 4 is the last and becomes sheet row 9, so nothing may follow in row 10.
    EXPECT_FALSE(wb.has("A10"));
    for (const char* ref : {"A5", "I5", "A6", "E7", "I9"}) EXPECT_TRUE(wb.bordered(ref)) << ref;

    // Numbers of number columns are numbers, in the column's format; the rest is text.
    for (const char* ref : {"A6", "D6", "E6", "D8", "E8"}) EXPECT_TRUE(wb.isNumber(ref)) << ref;
    EXPECT_EQ(wb.numberFormat("A6"), "00000000");
    EXPECT_EQ(wb.numberFormat("E6"), "#,##0.00");
    EXPECT_EQ(wb.at("E6").value.toDouble(), 1234.5);
    // D7 belongs to a number column but holds the words for -1, so it has to be text while D6 and
    // D8 are numbers.
    for (const char* ref : {"B6", "C7", "D7", "F6", "G6", "H6", "I6"}) EXPECT_TRUE(wb.isText(ref)) << ref;
    EXPECT_FALSE(wb.at("H6").formula);

    // A1 to T5 bold, nothing below.
    for (const char* ref : {"A1", "T1", "A3", "A5", "I5", "T5"}) EXPECT_TRUE(wb.bold(ref)) << ref;
    for (const char* ref : {"A6", "B7"}) EXPECT_FALSE(wb.bold(ref)) << ref;
    // The bold block is 20 columns wide whatever the grid's width; U would be the 21st.
    EXPECT_FALSE(wb.has("U5"));

    // One call per grid row, header included, each with the last row's index: 0 to 4 for five
    // rows.
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}}));
}

// Columns count from 1, so 4 is D. Neighbouring even widths can share a result, 12 and 14 both
// giving 4, and narrow grids of 1, 3 or 6 columns stay at column 1.
TEST(GridExportTitleColumn, HalfwayTheGridRoundedToEven) {
    const struct {
        int cols, column;
    } cases[] = {{10, 2}, {12, 4}, {6, 1}, {3, 1}, {1, 1}, {14, 4}, {16, 6}, {20, 8}};
    for (const auto& c : cases) EXPECT_EQ(GridExport::TitleColumn(c.cols), c.column) << c.cols;
}

TEST_F(GridExportTest, CheckIdStopsAtTheFirstNewOrEmptyRow) {
    // With the last argument true, rows are written while their ID column holds an ID. The header
    // and the IDs 12 and 15 pass and fill sheet rows 5 to 7; the "*" row would have been row 8.
    ASSERT_EQ(GridExport::WriteWorkbook(*wrapper, file(), ShopName, "T", true), QString());
    Workbook wb = readWorkbook(file());
    EXPECT_EQ(wb.text("B5"), "品名");
    EXPECT_EQ(wb.text("B7"), "府绸");
    EXPECT_FALSE(wb.has("B8"));

    // A header without an ID caption stops before the header itself.
    wrapper->TextMatrix(0, 0, "");
    ASSERT_EQ(GridExport::WriteWorkbook(*wrapper, file(), ShopName, "T", true), QString());
    wb = readWorkbook(file());
    EXPECT_EQ(wb.text("D2"), ShopName);
    EXPECT_EQ(wb.text("A5"), "");
    EXPECT_TRUE(wb.bold("A5"));
    EXPECT_FALSE(wb.has("A6"));
}

TEST_F(GridExportTest, AnUnfinishedWorkbookNeverReplacesTheFile) {
    QFile old(file());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the earlier export");
    old.close();
    // Longer than a workbook cell can hold: the write fails part way.
    wrapper->TextMatrix(2, 10, QString(40000, u'长'));
    const QString failure = GridExport::WriteWorkbook(*wrapper, file(), ShopName, "T", false);
    EXPECT_TRUE(failure.contains(QStringLiteral("第7行第8列"))) << failure.toStdString();
    EXPECT_TRUE(failure.contains(QStringLiteral("32767"))) << failure.toStdString();
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("the earlier export"));
    // The old file is the only entry, so the partly written workbook was removed as well.
    EXPECT_EQ(folderEntries(), QStringList{"导出.xlsx"});
}

// ---------------------------------------------------------------- the export command

class ToExcel : public GridExportTest {
protected:
    // The setting holds the full path of the last file, not just its folder; the dialog takes its
    // folder from it.
    QString remembered() const { return platform::getSetting(AppTitle, "FrmSave", "SavePath"); }
    // Stands in for the real save dialog. The answer has to be given before toExcel runs, and what
    // the dialog was asked to show can be read afterwards.
    platform::ScriptedFileDialogs dialogs;
};

TEST_F(ToExcel, CancelWritesNothingAndKeepsTheRememberedFile) {
    platform::saveSetting(AppTitle, "FrmSave", "SavePath", file("上次.xlsx"));
    dialogs.cancel();
    EXPECT_FALSE(wrapper->toExcel("面料档案", "面料档案"));
    // Asserted, not just expected, because last() below needs a dialog that was shown.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.last().kind, platform::FileDialogKind::Save);
    EXPECT_EQ(dialogs.last().folder, out.path());
    EXPECT_EQ(dialogs.last().fileName, "面料档案");
    EXPECT_EQ(dialogs.last().filter, "导出Excel文件|*.xlsx");
    EXPECT_EQ(remembered(), file("上次.xlsx"));
    EXPECT_TRUE(folderEntries().isEmpty());
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(ToExcel, WritesTheChosenFileAndRemembersIt) {
    // A missing extension is added and .xls becomes .xlsx; the remembered path must be that of the
    // file really written, not of the name chosen.
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {{"报表.xlsx", "报表.xlsx"}, {"报表二", "报表二.xlsx"}, {"旧格式.xls", "旧格式.xlsx"}};
    for (const auto& c : cases) {
        dialogs.answer(file(c.chosen));
        ASSERT_TRUE(wrapper->toExcel("进货单报表120601-120630", "进货单报表120601-120630")) << c.chosen;
        EXPECT_EQ(remembered(), file(c.written));
        const Workbook wb = readWorkbook(file(c.written));
        EXPECT_EQ(wb.text("D4"), QStringLiteral("进货单报表120601-120630")) << c.chosen;
    }
    // The next dialog opens where the last file went.
    dialogs.cancel();
    // Cancelled on purpose: only the folder the dialog opens in matters here.
    wrapper->toExcel("x", "x");
    EXPECT_EQ(dialogs.last().folder, out.path());
    EXPECT_TRUE(messages.shown().empty());
    // The progress window is gone with the export.
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_NE(w->objectName(), "FrmProgJing");
}

TEST_F(ToExcel, AnExistingFileIsReplaced) {
    QFile old(file());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    dialogs.answer(file());
    ASSERT_TRUE(wrapper->toExcel("面料档案", "面料档案"));
    // B6 is the name in the first data row, so reading it proves the old bytes gave way to a real
    // workbook.
    EXPECT_EQ(readWorkbook(file()).text("B6"), "全棉布");
    EXPECT_EQ(folderEntries(), QStringList{"导出.xlsx"});
}

TEST_F(ToExcel, AFailureShowsTheErrorBoxAndWritesNothing) {
    // The folder does not exist, so the file cannot be created, and the message has to name the
    // path that failed.
    dialogs.answer(out.filePath("没有的文件夹/导出.xlsx"));
    EXPECT_FALSE(wrapper->toExcel("面料档案", "面料档案"));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("无法完成操作：")));
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("没有的文件夹")));
    EXPECT_EQ(messages.last().title, QStringLiteral("提示"));
    EXPECT_TRUE(folderEntries().isEmpty());
}

TEST(FrmProgJingTest, CountsTheRowsWithoutBlocking) {
    QWidget owner;
    FrmProgJing progress(&owner);
    EXPECT_EQ(progress.windowTitle(), QStringLiteral("进度条"));
    EXPECT_TRUE(progress.windowFlags() & Qt::FramelessWindowHint);
    progress.Start(3);
    EXPECT_TRUE(progress.isVisible());
    EXPECT_FALSE(progress.isModal());
    EXPECT_EQ(progress.PBar->maximum(), 3);
    EXPECT_EQ(progress.PBar->value(), 0);
    // Steps from the header row 0 up to the last row, the same sequence of pairs WriteWorkbook
    // passes to its progress callback.
    for (int row = 0; row <= 3; ++row) progress.Step(row, 3);
    // The last row is always shown, however fast the rows came.
    EXPECT_EQ(progress.labInfo->text(), QStringLiteral("已完成3/3行"));
    EXPECT_EQ(progress.PBar->value(), 3);
}

}  // namespace
