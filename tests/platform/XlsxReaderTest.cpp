// The .xlsx reader against what other programs write (escaped characters, the
// 1904 date system, times of day) and against hostile workbooks that must be
// refused quickly with a message instead of exhausting time and memory.
#include "StoredZip.h"
#include "platform/SheetReader.h"
#include "platform/ZipReader.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <cmath>

namespace {

struct Book {
    QByteArray sheet;         // the rows inside <sheetData>
    QByteArray formats;       // numFmt elements
    QList<int> cellFormats;   // numFmtId of cell styles 1, 2, … (style 0 is General)
    QByteArray workbookPr;    // a workbookPr element, if any
    QByteArray shared;        // si elements, if any
};

QByteArray archiveOf(const Book& b, bool deflated = false) {
    const QByteArray ns = R"( xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";
    storedzip::Members members{
        {"xl/workbook.xml", "<workbook" + ns + ">" + b.workbookPr + R"(<sheets><sheet name="S"/></sheets></workbook>)"},
        {"xl/worksheets/sheet1.xml", "<worksheet" + ns + "><sheetData>" + b.sheet + "</sheetData></worksheet>"}};
    if (!b.cellFormats.isEmpty()) {
        QByteArray xfs = R"(<xf numFmtId="0"/>)";
        for (int id : b.cellFormats) xfs += "<xf numFmtId=\"" + QByteArray::number(id) + "\"/>";
        members.push_back({"xl/styles.xml", "<styleSheet" + ns + "><numFmts>" + b.formats + "</numFmts><cellXfs>" +
                                                xfs + "</cellXfs></styleSheet>"});
    }
    if (!b.shared.isEmpty()) members.push_back({"xl/sharedStrings.xml", "<sst" + ns + ">" + b.shared + "</sst>"});
    return storedzip::archive(members, deflated);
}

class XlsxReaderTest : public ::testing::Test {
protected:
    QString write(const Book& b, bool deflated = false) {
        const QString file = QDir(dir_.path()).filePath(QStringLiteral("book%1.xlsx").arg(++count_));
        EXPECT_TRUE(storedzip::write(file, archiveOf(b, deflated)));
        return file;
    }
    // The first record of sheet S, read with a heading row "a,b" above it.
    QVariantList firstRecord(const QByteArray& cells, const QList<int>& cellFormats = {},
                             const QByteArray& formats = {}, const QByteArray& workbookPr = {}) {
        Book b;
        b.sheet = R"(<row r="1"><c r="A1" t="inlineStr"><is><t>a</t></is></c><c r="B1" t="inlineStr"><is><t>b</t></is></c></row>)"
                  R"(<row r="2">)" + cells + "</row>";
        b.cellFormats = cellFormats;
        b.formats = formats;
        b.workbookPr = workbookPr;
        const platform::SheetTable t = platform::openSheetSource(write(b))->readTable(QStringLiteral("S"));
        return t.rows.empty() ? QVariantList() : t.rows.front();
    }
    QTemporaryDir dir_;
    int count_ = 0;
};

TEST_F(XlsxReaderTest, EscapedCharactersAreDecoded) {
    Book b;
    b.shared = "<si><t>名称</t></si><si><t>备注</t></si>"
               "<si><t>第一行_x000D_\n第二行</t></si>"
               "<si><t>_x005F_x000D_ 是字面</t></si>"
               "<si><r><t>A_x0009_</t></r><r><t>B</t></r></si>";
    b.sheet = R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>)"
              R"(<row r="2"><c r="A2" t="s"><v>2</v></c><c r="B2" t="s"><v>3</v></c></row>)"
              R"(<row r="3"><c r="A3" t="s"><v>4</v></c><c r="B3" t="inlineStr"><is><t>x_x000A_y</t></is></c></row>)";
    const platform::SheetTable t = platform::openSheetSource(write(b))->readTable(QStringLiteral("S"));
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows[0][0].toString(), QString::fromUtf8("第一行\r\n第二行"));
    EXPECT_EQ(t.rows[0][1].toString(), QString::fromUtf8("_x000D_ 是字面"));
    EXPECT_EQ(t.rows[1][0].toString(), QStringLiteral("A\tB"));
    EXPECT_EQ(t.rows[1][1].toString(), QStringLiteral("x\ny"));
}

// Programs that write formulas without calculating them leave no cached result:
// such cells are left empty and told per field.
TEST_F(XlsxReaderTest, FormulasWithoutTheirResultAreToldPerField) {
    Book b;
    b.sheet = R"(<row r="1"><c r="A1" t="inlineStr"><is><t>数量</t></is></c><c r="B1" t="inlineStr"><is><t>金额</t></is></c></row>)"
              R"(<row r="2"><c r="A2"><v>3</v></c><c r="B2"><f>A2*8</f></c></row>)"
              R"(<row r="3"><c r="A3"><v>2</v></c><c r="B3"><f>A3*8</f><v>16</v></c></row>)"
              R"(<row r="4"><c r="A4"><f>1+1</f></c><c r="B4" t="str"><f>""</f><v></v></c></row>)";
    const platform::SheetTable t = platform::openSheetSource(write(b))->readTable(QStringLiteral("S"));
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_TRUE(t.rows[0][1].isNull());
    EXPECT_EQ(t.rows[1][1], QVariant(16.0));
    EXPECT_EQ(t.warnings,
              QStringList(QString::fromUtf8("工作表“S”中有2个单元格无法读取，将留空：“数量”列1个，“金额”列1个。")));
}

// The program's export writes workbooks with libxlsxwriter; a text with a
// carriage return must read back equal.
TEST_F(XlsxReaderTest, TextWrittenByTheExportReadsBackEqual) {
    const QString file = QDir(dir_.path()).filePath(QStringLiteral("export.xlsx"));
    const QString note = QString::fromUtf8("第一行\r\n第二行");
    lxw_workbook* book = workbook_new(file.toUtf8().constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "S");
    worksheet_write_string(sheet, 0, 0, "名称", nullptr);
    worksheet_write_string(sheet, 0, 1, "备注", nullptr);
    worksheet_write_string(sheet, 1, 0, "棉布", nullptr);
    worksheet_write_string(sheet, 1, 1, note.toUtf8().constData(), nullptr);
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
    const platform::SheetTable t = platform::openSheetSource(file)->readTable(QStringLiteral("S"));
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(t.rows[0][1].toString(), note);
}

TEST_F(XlsxReaderTest, The1904DateSystemIsHonoured) {
    const double serial1904 = QDate(1904, 1, 1).daysTo(QDate(2012, 6, 26));
    for (const QByteArray& flag : {QByteArray(R"(<workbookPr date1904="1"/>)"),
                                   QByteArray(R"(<workbookPr date1904="true"/>)")}) {
        const QVariantList r = firstRecord(
            R"(<c r="A2" s="1"><v>)" + QByteArray::number(serial1904) + R"(</v></c><c r="B2" s="1"><v>)" +
                QByteArray::number(serial1904 + 0.5) + "</v></c>",
            {14}, {}, flag);
        ASSERT_EQ(r.size(), 2);
        EXPECT_EQ(r[0], QVariant(QDate(2012, 6, 26))) << flag.constData();
        EXPECT_EQ(r[1], QVariant(QDateTime(QDate(2012, 6, 26), QTime(12, 0)))) << flag.constData();
    }
    // Without the flag the same workbook counts from 1900.
    const QVariantList r = firstRecord(R"(<c r="A2" s="1"><v>41086</v></c><c r="B2"><v>1</v></c>)", {14});
    EXPECT_EQ(r.value(0), QVariant(QDate(2012, 6, 26)));
}

// A time of day is the text hh:mm:ss in every time format; a date with a time
// is a date and time; numbers no date can be stay numbers.
TEST_F(XlsxReaderTest, TimesAndDatesByTheirFormat) {
    const struct {
        int formatId;
        const char* code;
        const char* value;
        QVariant expected;
    } cases[] = {
        {18, "", "0.5208333333333334", QStringLiteral("12:30:00")},
        {19, "", "0.5208333333333334", QStringLiteral("12:30:00")},
        {20, "", "0.5208333333333334", QStringLiteral("12:30:00")},
        {21, "", "0.5208333333333334", QStringLiteral("12:30:00")},
        {45, "", "0.5208333333333334", QStringLiteral("12:30:00")},
        {46, "", "0.5208333333333334", QStringLiteral("12:30:00")},
        {47, "", "0.5208333333333334", QStringLiteral("12:30:00")},
        {32, "", "0.5208333333333334", QStringLiteral("12:30:00")},
        {55, "", "0.5208333333333334", QStringLiteral("12:30:00")},
        {31, "", "41086", QDate(2012, 6, 26)},
        {164, "hh:mm", "0.5208333333333334", QStringLiteral("12:30:00")},
        {164, "[h]:mm", "0.5208333333333334", QStringLiteral("12:30:00")},
        {164, "h:mm AM/PM", "0.75", QStringLiteral("18:00:00")},
        {164, "yyyy-mm-dd hh:mm", "41086.520833333336", QDateTime(QDate(2012, 6, 26), QTime(12, 30))},
        {22, "", "41086.520833333336", QDateTime(QDate(2012, 6, 26), QTime(12, 30))},
        {164, "mm/dd", "41086", QDate(2012, 6, 26)},
        {164, "yyyy/mm/dd", "1e300", 1e300},
        {164, "yyyy/mm/dd", "-3", -3.0},
        {164, "0.00", "0.5", 0.5},
    };
    for (const auto& c : cases) {
        const QByteArray formats = c.formatId >= 164 ? "<numFmt numFmtId=\"164\" formatCode=\"" +
                                                           QByteArray(c.code) + "\"/>"
                                                     : QByteArray();
        const QVariantList r = firstRecord(R"(<c r="A2" s="1"><v>)" + QByteArray(c.value) +
                                               R"(</v></c><c r="B2"><v>1</v></c>)",
                                           {c.formatId}, formats);
        ASSERT_EQ(r.size(), 2) << c.formatId << c.code;
        EXPECT_EQ(r[0], c.expected) << c.formatId << " " << c.code << " " << c.value << " → "
                                    << r[0].toString().toStdString();
    }
}

TEST_F(XlsxReaderTest, NumbersThatAreNoNumbersStayAsWritten) {
    for (const char* raw : {"inf", "nan", "-inf"}) {
        const QVariantList r =
            firstRecord(R"(<c r="A2" s="1"><v>)" + QByteArray(raw) + R"(</v></c><c r="B2"><v>1</v></c>)", {14});
        ASSERT_EQ(r.size(), 2);
        EXPECT_EQ(r[0], QVariant(QString::fromLatin1(raw))) << raw;
    }
}

// Each of these once took seconds and gigabytes, or read past an int. Each is
// now read at most twice (looked over, then read) and refused at the first
// element past a budget: the elements read stay within that, however busy the
// machine.
TEST_F(XlsxReaderTest, HostileWorkbooksAreRefusedWithinTheirBudgetWithAMessage) {
    QByteArray farEmpty, farFilled, deep;
    for (int r = 1; r <= 10000; ++r) farEmpty += R"(<row><c r="XFD1"/></row>)";
    for (int r = 1; r <= 200; ++r)
        farFilled += "<row r=\"" + QByteArray::number(r) + R"("><c r="A1"><v>1</v></c><c r="XFD1"><v>2</v></c></row>)";
    for (int i = 0; i < 20000; ++i) deep += "<row>";
    const struct {
        const char* what;
        QByteArray sheet;
        const char* message;  // empty: read, giving no records
        qint64 elements;      // the most elements the reader may take in, all parts together
    } cases[] = {
        {"10,000 rows of one empty cell in the last column", farEmpty, "", 2 * 20000 + 20},
        {"200 rows from column A to XFD", farFilled, "超过2000000个单元格", 2 * 1000 + 20},
        {"20,000 nested elements", deep, "嵌套过深", 2 * 64 + 20},
        {"a reference of 8 letters", R"(<row><c r="AAAAAAAA1"><v>1</v></c></row>)", "不是有效的Excel工作簿", 30},
        {"a reference of 14 letters", R"(<row><c r="ZZZZZZZZZZZZZZ1"><v>1</v></c></row>)", "不是有效的Excel工作簿", 30},
    };
    for (const auto& c : cases) {
        Book b;
        b.sheet = c.sheet;
        const qint64 before = platform::xlsxElementsRead();
        QString message;
        try {
            const platform::SheetTable t = platform::openSheetSource(write(b))->readTable(QStringLiteral("S"));
            EXPECT_TRUE(t.rows.empty()) << c.what;
        } catch (const platform::SheetError& e) {
            message = e.message();
        }
        EXPECT_LE(platform::xlsxElementsRead() - before, c.elements) << c.what;
        if (*c.message) EXPECT_TRUE(message.contains(QString::fromUtf8(c.message))) << c.what << ": " << message.toStdString();
        else EXPECT_TRUE(message.isEmpty()) << c.what << ": " << message.toStdString();
    }
}

// Small workbooks (a few kilobytes) listing more sheets, shared strings, number
// formats or cell formats than any workbook of a shop holds are refused at the
// first one past the budget, before the rest is read.
TEST_F(XlsxReaderTest, WorkbooksPastTheirPartsBudgetsAreRefusedEarly) {
    const struct {
        const char* file;
        const char* message;
        qint64 budget;  // the items the part may hold; one more is refused
    } cases[] = {
        {"xlsx-1001-sheets.xlsx", "中的工作表多于1000个，无法读取", 1000},
        {"xlsx-500001-shared-strings.xlsx", "中的共享文本多于500000个，无法读取", 500000},
        {"xlsx-1001-number-formats.xlsx", "中的数字格式多于1000个，无法读取", 1000},
        {"xlsx-65537-cell-formats.xlsx", "中的单元格格式多于65536个，无法读取", 65536},
    };
    for (const auto& c : cases) {
        const QString path = QStringLiteral(TEST_DATA_DIR "/damaged/") + QString::fromLatin1(c.file);
        ASSERT_LT(QFileInfo(path).size(), 16 * 1024) << c.file;
        const qint64 before = platform::xlsxElementsRead();
        try {
            platform::openSheetSource(path)->readTable(QStringLiteral("S"));
            ADD_FAILURE() << c.file << ": read";
        } catch (const platform::SheetError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << c.file << ": " << e.message().toStdString();
        }
        // The budgeted part up to the first item past the budget, at most twice
        // and an item of at most two elements (a shared text holds its <t>), and
        // nothing of the parts after it.
        EXPECT_LE(platform::xlsxElementsRead() - before, 2 * 2 * (c.budget + 1) + 40) << c.file;
    }
}

// Small archives whose sheet inflates past the member limit, or far more than
// workbook XML packs, are refused from their declared sizes, before anything is
// inflated or parsed.
TEST_F(XlsxReaderTest, ZipBombsAreRefusedBeforeTheyAreInflated) {
    const struct {
        const char* what;
        qint64 size;
    } cases[] = {
        {"past the member limit", platform::ZipReader::MaxMemberSize + 1024},
        {"under the limit, packed a thousand times", 32LL * 1024 * 1024},
    };
    for (const auto& c : cases) {
        Book b;
        b.sheet = QByteArray(c.size, ' ');
        const QString file = write(b, true);
        ASSERT_LT(QFileInfo(file).size(), 1024 * 1024);
        const qint64 before = platform::ZipReader::unpackedTotal();
        try {
            platform::openSheetSource(file)->readTable(QStringLiteral("S"));
            ADD_FAILURE() << c.what << ": read";
        } catch (const platform::SheetError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("解压后过大"))) << c.what << ": " << e.message().toStdString();
        }
        // Only the small workbook part was unpacked, nothing of the sheet.
        EXPECT_LT(platform::ZipReader::unpackedTotal() - before, 4096) << c.what;
    }
}

}  // namespace
