// Reading tables out of workbooks and Access files: the header rule, .xls through
// freexl, .xlsx through our own zip and XML reading, and the refusals.
#include "BiffWorkbook.h"
#include "JetDatabase.h"
#include "StoredZip.h"
#include "platform/SheetReader.h"
#include "platform/ZipReader.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Wraps a UTF-8 literal as a text cell, the same kind of value the tests later expect back from a
// text column.
QVariant text(const char* s) { return QString::fromUtf8(s); }

QStringList texts(const QVariantList& row) {
    QStringList out;
    for (const QVariant& v : row) out << (v.isNull() ? QStringLiteral("<null>") : v.toString());
    return out;
}

// ---------------------------------------------------------------- the header rule

struct HeaderCase {
    // Printed when an expectation fails, as the parameter itself would not say which rule broke.
    const char* what;
    // The sheet as the rule receives it, row by row from the top. Rows may be empty or differ in
    // length.
    std::vector<QVariantList> cells;
    QStringList fields;
    // The expected records in the spelling of texts(), so a null cell is written "<null>".
    std::vector<QStringList> rows;
};

// Runs on cells in memory, without any file, so a failure here lies in the header rule and not in
// freexl or the XML reading.
class HeaderRuleTest : public ::testing::TestWithParam<HeaderCase> {};

// Fields are compared before rows: a wrongly chosen heading row shows up as wrong fields first,
// and the row mismatch that follows is only its consequence.
TEST_P(HeaderRuleTest, FieldsAndRecords) {
    const HeaderCase& c = GetParam();
    const platform::SheetTable t = platform::tableFromCells(QStringLiteral("S"), c.cells);
    EXPECT_EQ(t.fields, c.fields) << c.what;
    std::vector<QStringList> rows;
    for (const QVariantList& r : t.rows) rows.push_back(texts(r));
    EXPECT_EQ(rows, c.rows) << c.what;
}

// In the second case the two title rows have one filled cell each and are passed over; the row
// with three filled cells gives the fields. The empty row after 001 yields no record, while the
// gap inside 002 stays as a null in its place. A single-column sheet has no wider row to find, so
// its first filled row must serve. An empty sheet gives no fields and no records rather than an
// error.
INSTANTIATE_TEST_SUITE_P(
    Sheets, HeaderRuleTest,
    ::testing::Values(
        HeaderCase{"headings in the first row",
                   {{text("编号"), text("名称")}, {text("001"), text("棉布")}},
                   {"编号", "名称"},
                   {{"001", "棉布"}}},
        HeaderCase{"title lines above the headings (the export's layout), empty rows between records",
                   {{},
                    {QVariant(), QVariant(), text("泓岚布行")},
                    {},
                    {QVariant(), QVariant(), text("客户资料")},
                    {text("编号"), text("名称"), text("电话")},
                    {text("001"), text("棉布"), QVariant()},
                    {},
                    {text("002"), QVariant(), 8.5}},
                   {"编号", "名称", "电话"},
                   {{"001", "棉布", "<null>"}, {"002", "<null>", "8.5"}}},
        HeaderCase{"one column: its first filled row is the heading",
                   {{}, {text("名称")}, {text("棉布")}, {text("麻布")}},
                   {"名称"},
                   {{"棉布"}, {"麻布"}}},
        HeaderCase{"an empty heading is named after its column, blank text counts as empty",
                   {{text("编号"), text("  "), text("备注")}, {text("1"), text("x"), QVariant()}},
                   {"编号", "F2", "备注"},
                   {{"1", "x", "<null>"}}},
        HeaderCase{"columns left of the table are not fields",
                   {{QVariant(), text("编号"), text("名称")}, {QVariant(), text("1"), text("x")}},
                   {"编号", "名称"},
                   {{"1", "x"}}},
        HeaderCase{"an empty sheet", {{}, {}}, {}, {}}));

// ---------------------------------------------------------------- files

class SheetFileTest : public ::testing::Test {
protected:
    // Gives a full path only; the file exists once a test writes it, which the missing.xls case
    // relies on.
    QString path(const QString& name) const { return QDir(dir_.path()).filePath(name); }
    // gtest builds a new fixture for every test, so each has its own directory and file names
    // cannot clash between tests. The directory and its files go when the fixture is destroyed.
    QTemporaryDir dir_;
};

// The first sheet puts a one-cell title above its headings, so this also takes the header rule
// through a real file. The apostrophe in the name must come back unchanged, and the empty cells of
// C002 must come back null, not as empty text or zero.
TEST_F(SheetFileTest, XlsSheetsAreListedAndReadWithTheirValues) {
    const QString file = path("customers.xls");
    ASSERT_TRUE(biff::writeWorkbook(
        file, {{QStringLiteral("客户"),
                {{text("客户名单")},
                 {text("客户编号"), text("客户名称"), text("数量"), text("日期")},
                 {text("C001"), text("张三'布行"), 12.0, QDate(2024, 5, 1)},
                 {text("C002"), QVariant(), 2.75, QVariant()}}},
               {QStringLiteral("Sheet2"), {{text("甲"), text("乙")}, {1.0, 2.0}}}}));
    // The source stays open for both readTable calls below: tables are read by name, one at a
    // time, from the same object.
    const auto source = platform::openSheetSource(file);
    EXPECT_EQ(source->kind(), platform::SheetSource::Kind::Excel);
    EXPECT_EQ(source->tableNames(), QStringList({"客户", "Sheet2"}));

    const platform::SheetTable t = source->readTable(QStringLiteral("客户"));
    EXPECT_EQ(t.fields, QStringList({"客户编号", "客户名称", "数量", "日期"}));
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows[0][0], text("C001"));
    EXPECT_EQ(t.rows[0][1], text("张三'布行"));
    EXPECT_DOUBLE_EQ(t.rows[0][2].toDouble(), 12.0);
    EXPECT_EQ(t.rows[0][3].toDate(), QDate(2024, 5, 1));
    EXPECT_TRUE(t.rows[1][1].isNull());
    EXPECT_DOUBLE_EQ(t.rows[1][2].toDouble(), 2.75);
    EXPECT_TRUE(t.rows[1][3].isNull());
    // Each record's row as the sheet shows it, under its title and heading.
    EXPECT_EQ(t.rowNumbers, (QList<int>{3, 4}));

    // A second sheet is read after the first to show that nothing of the first table is carried
    // over. Its heading is row 1, so one record is left.
    const platform::SheetTable second = source->readTable(QStringLiteral("Sheet2"));
    ASSERT_EQ(second.rows.size(), 1u);
    EXPECT_EQ(texts(second.rows[0]), QStringList({"1", "2"}));
}

// A workbook part by part, as other programs write them: shared strings with rich
// text runs and phonetic runs, inline strings, cells without references, missing
// rows, booleans, errors, and dates by built-in and own number formats.
TEST_F(SheetFileTest, XlsxCellKindsAndDates) {
    // The sheet order, the sheetId values and the relationship order all disagree on purpose.
    // Names must come out in the order of the sheets element, and each sheet's part must be found
    // through its r:id: 货品 has rId3 and so leads to goods.xml.
    const QByteArray workbook =
        R"(<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
 xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
 <sheets><sheet name="第二张" sheetId="2" r:id="rId7"/><sheet name="货品" sheetId="1" r:id="rId3"/></sheets>
</workbook>)";
    // One target is relative to the workbook's folder and the other starts with a slash, counting
    // from the root of the archive. Both must lead to a part under xl/worksheets.
    const QByteArray rels =
        R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
 <Relationship Id="rId3" Type="worksheet" Target="worksheets/goods.xml"/>
 <Relationship Id="rId7" Type="worksheet" Target="/xl/worksheets/other.xml"/>
</Relationships>)";
    // Cells refer to these entries by position from 0. Entry 1 joins its two runs into 规格 and must
    // leave out the phonetic text in rPh; entry 2 must keep its outer spaces.
    const QByteArray shared = QStringLiteral(
        R"(<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="4" uniqueCount="4">
 <si><t>品名</t></si>
 <si><r><t>规</t></r><r><rPr><b/></rPr><t>格</t></r><rPh><t>ガク</t></rPh></si>
 <si><t xml:space="preserve"> 棉 布 </t></si>
 <si><t>日期</t></si>
</sst>)").toUtf8();
    // A cell's s attribute counts from 0 within cellXfs: 1 is built-in date format 14, 2 is the
    // own date format 164, 3 is the number format 165. The xf in cellStyleXfs must not be counted,
    // or every style would shift by one and dates would turn into numbers.
    const QByteArray styles =
        R"(<?xml version="1.0" encoding="UTF-8"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
 <numFmts count="2"><numFmt numFmtId="164" formatCode="yyyy/mm/dd"/><numFmt numFmtId="165" formatCode="0.00&quot;m&quot;"/></numFmts>
 <cellStyleXfs count="1"><xf numFmtId="0"/></cellStyleXfs>
 <cellXfs count="4"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="165"/></cellXfs>
</styleSheet>)";
    // Rows 1 and 2 are absent, and the last row and its cells carry no references, so their places
    // follow from their order: row 5, columns A to D. Heading E3 is a number and has to become the
    // field name "1".
    const QByteArray goods = QStringLiteral(
        R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
 <row r="3"><c r="A3" t="s"><v>0</v></c><c r="B3" t="s"><v>1</v></c><c r="C3" t="inlineStr"><is><t>宽幅</t></is></c><c r="D3" t="s"><v>3</v></c><c r="E3"><v>1</v></c></row>
 <row r="4"><c r="A4" t="s"><v>2</v></c><c r="B4" t="str"><v>40S</v></c><c r="C4" s="3"><v>150</v></c><c r="D4" s="1"><v>45413</v></c><c r="E4" t="b"><v>1</v></c></row>
 <row><c t="inlineStr"><is><t>麻布</t></is></c><c t="e"><v>#N/A</v></c><c s="0"><v>1.5</v></c><c s="2"><v>45414.5</v></c></row>
</sheetData></worksheet>)").toUtf8();
    // A sheet without any cell is listed like the others and reads as a table with no fields.
    const QByteArray other =
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData/></worksheet>)";
    const QString file = path("goods.xlsx");
    // Members are stored uncompressed here, the default of archive().
    ASSERT_TRUE(storedzip::write(file, storedzip::archive({{"[Content_Types].xml", "<Types/>"},
                                                           {"xl/workbook.xml", workbook},
                                                           {"xl/_rels/workbook.xml.rels", rels},
                                                           {"xl/sharedStrings.xml", shared},
                                                           {"xl/styles.xml", styles},
                                                           {"xl/worksheets/goods.xml", goods},
                                                           {"xl/worksheets/other.xml", other}})));
    const auto source = platform::openSheetSource(file);
    EXPECT_EQ(source->tableNames(), QStringList({"第二张", "货品"}));
    EXPECT_TRUE(source->readTable(QStringLiteral("第二张")).fields.isEmpty());

    const platform::SheetTable t = source->readTable(QStringLiteral("货品"));
    EXPECT_EQ(t.fields, QStringList({"品名", "规格", "宽幅", "日期", "1"}));
    ASSERT_EQ(t.rows.size(), 2u);
    // The spaces around and inside the shared string survive; trimming applies to deciding whether
    // a cell is blank, not to its value.
    EXPECT_EQ(t.rows[0][0], text(" 棉 布 "));
    EXPECT_EQ(t.rows[0][1], text("40S"));
    EXPECT_DOUBLE_EQ(t.rows[0][2].toDouble(), 150.0);  // "0.00"m"": quoted letters are no date
    // Serial 45413 with style 1 is 1 May 2024. Without the style it would be a plain number.
    EXPECT_EQ(t.rows[0][3].toDate(), QDate(2024, 5, 1));
    // The boolean cell stays a boolean and does not become the number 1.
    EXPECT_EQ(t.rows[0][4], QVariant(true));
    EXPECT_EQ(t.rows[1][0], text("麻布"));
    // An error cell such as #N/A is read as empty, so its text does not pass for data.
    EXPECT_TRUE(t.rows[1][1].isNull());
    EXPECT_DOUBLE_EQ(t.rows[1][2].toDouble(), 1.5);
    // The fraction of a serial is the time of day: 45414.5 is noon on 2 May 2024.
    EXPECT_EQ(t.rows[1][3].toDateTime(), QDateTime(QDate(2024, 5, 2), QTime(12, 0)));
}

TEST_F(SheetFileTest, AccessTablesAreListedAndReadWithTheirValues) {
    // Access columns have names and types of their own, so the expected fields are the column
    // names and no row is used up as a heading.
    const QString file = path("shop.mdb");
    ASSERT_TRUE(jet::writeDatabase(
        file, {{QStringLiteral("客户"),
                {{QStringLiteral("客户编号"), jet::Text},
                 {QStringLiteral("数量"), jet::Double},
                 {QStringLiteral("日期"), jet::DateTime},
                 {QStringLiteral("序号"), jet::Long},
                 {QStringLiteral("备注"), jet::Text}},
                {{text("C301"), 2.5, QDate(2024, 5, 1), 7, text("周七'布行")},
                 {text("C302"), QVariant(), QVariant(), -3, QVariant()}}},
               {QStringLiteral("空表"), {{QStringLiteral("名称"), jet::Text}}, {}}}));
    const auto source = platform::openSheetSource(file);
    EXPECT_EQ(source->kind(), platform::SheetSource::Kind::Access);
    // Every table, the system tables included.
    EXPECT_EQ(source->tableNames(), QStringList({"MSysObjects", "客户", "空表"}));

    const platform::SheetTable t = source->readTable(QStringLiteral("客户"));
    EXPECT_EQ(t.fields, QStringList({"客户编号", "数量", "日期", "序号", "备注"}));
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows[0][0], text("C301"));
    EXPECT_DOUBLE_EQ(t.rows[0][1].toDouble(), 2.5);
    EXPECT_EQ(t.rows[0][2], QVariant(QDate(2024, 5, 1)));
    EXPECT_DOUBLE_EQ(t.rows[0][3].toDouble(), 7.0);
    EXPECT_EQ(t.rows[0][4], text("周七'布行"));
    EXPECT_TRUE(t.rows[1][1].isNull());
    EXPECT_TRUE(t.rows[1][2].isNull());
    EXPECT_DOUBLE_EQ(t.rows[1][3].toDouble(), -3.0);
    EXPECT_TRUE(t.rows[1][4].isNull());

    // A table without rows still has its fields, unlike an empty sheet, because they come from the
    // column definitions.
    const platform::SheetTable empty = source->readTable(QStringLiteral("空表"));
    EXPECT_EQ(empty.fields, QStringList({"名称"}));
    EXPECT_TRUE(empty.rows.empty());
    // Three rows, as many as the table names listed above.
    EXPECT_EQ(source->readTable(QStringLiteral("MSysObjects")).rows.size(), 3u);
}

TEST_F(SheetFileTest, UnreadableFilesAreRefusedWithAReason) {
    // The same 2048 bytes are used under three extensions, so the different reasons expected below
    // can only come from the file name.
    QFile junk(path("junk.xls"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(2048, 'x'));
    junk.close();
    QFile::copy(path("junk.xls"), path("junk.xlsx"));
    QFile::copy(path("junk.xls"), path("junk.mdb"));
    // A workbook whose sheet part lost bytes in transit.
    QByteArray damaged = storedzip::archive(
        {{"xl/workbook.xml", R"(<workbook><sheets><sheet name="S"/></sheets></workbook>)"},
         {"xl/worksheets/sheet1.xml", "<worksheet><sheetData><row r=\"1\"/></sheetData></worksheet>"}});
    // Turns "<row" into "<Xow" inside the stored member. The length and the zip directory stay
    // right, but the checksum, taken before the change, no longer fits. Only an uncompressed
    // member lets the text be found like this.
    damaged[damaged.indexOf("<row") + 1] = 'X';
    ASSERT_TRUE(storedzip::write(path("damaged.xlsx"), damaged));

    const struct {
        QString file;
        // True when openSheetSource itself must throw; false when the damage lies in a sheet part
        // and is met on reading.
        bool atOpen;
        const char* reason;
    } cases[] = {
        {path("missing.xls"), true, "找不到文件"},
        {path("junk.xls"), true, "不是有效的Excel工作簿"},
        {path("junk.xlsx"), true, "不是有效的Excel工作簿"},
        {path("junk.mdb"), true, "不是有效的Access数据库"},
        {path("damaged.xlsx"), false, "已损坏"},
    };
    // For a case marked atOpen, reaching the line after the open is already a failure. The others
    // go on to readTable, and returning from it is the failure. Both kinds of refusal end in the
    // same catch, where the reason is checked.
    for (const auto& c : cases) {
        try {
            const auto source = platform::openSheetSource(c.file);
            ASSERT_FALSE(c.atOpen) << c.file.toStdString();
            source->readTable(QStringLiteral("S"));
            ADD_FAILURE() << "read " << c.file.toStdString();
        } catch (const platform::SheetError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.reason)))
                << c.file.toStdString() << ": " << e.message().toStdString();
        }
    }
}

TEST_F(SheetFileTest, AskingForATableTheFileLacksIsAnError) {
    const QString file = path("one.xls");
    ASSERT_TRUE(biff::writeWorkbook(file, {{QStringLiteral("S1"), {{text("a"), text("b")}}}}));
    // Opened outside EXPECT_THROW, so a refusal of the file itself cannot pass for the expected
    // error about the table.
    const auto source = platform::openSheetSource(file);
    EXPECT_THROW(source->readTable(QStringLiteral("S9")), platform::SheetError);
}

TEST_F(SheetFileTest, ZipMembersAreCheckedAgainstTheirChecksum) {
    QByteArray zip = storedzip::archive({{"a.txt", "hello"}, {"b.txt", "world"}});
    const QString good = path("good.zip");
    ASSERT_TRUE(storedzip::write(good, zip));
    platform::ZipReader reader;
    ASSERT_TRUE(reader.open(good));
    EXPECT_EQ(reader.names(), QStringList({"a.txt", "b.txt"}));
    QByteArray content;
    ASSERT_TRUE(reader.read("b.txt", &content));
    EXPECT_EQ(content, QByteArray("world"));
    // A name the archive lacks gives false, not an exception.
    EXPECT_FALSE(reader.read("c.txt", &content));

    // "hello" becomes "jello": same length, so only the checksum can tell. The archive still
    // opens, since member contents are checked on reading.
    zip[zip.indexOf("hello")] = 'j';
    ASSERT_TRUE(storedzip::write(path("bad.zip"), zip));
    // The same reader object is opened on a second file; its names and contents must then come
    // from that one.
    ASSERT_TRUE(reader.open(path("bad.zip")));
    EXPECT_FALSE(reader.read("a.txt", &content));
    // A refused read leaves the output empty, so a caller cannot take up the damaged bytes.
    EXPECT_TRUE(content.isEmpty());
}

// A file is read on a worker thread while the dialog's thread goes on with its
// events (painting, timers); what the reader threw is thrown to the caller.
TEST(ReadingAFile, KeepsTheWindowsThreadTakingEvents) {
    // The timer belongs to this thread and fires only while this thread handles events. A call
    // that simply blocked for 300 ms would leave the count at 0.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(20);
    platform::runKeepingWindowsPainted([] { QThread::msleep(300); });
    // At 20 ms a tick, 300 ms allows about 15; asking for 5 leaves room for a busy machine.
    EXPECT_GE(ticks, 5);
    // No override cursor may be left behind once the call returns.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    try {
        // The exception must arrive here with its own type and message, though it was thrown
        // inside the function handed over.
        platform::runKeepingWindowsPainted([] { throw platform::SheetError(QStringLiteral("坏文件")); });
        ADD_FAILURE() << "nothing thrown";
    } catch (const platform::SheetError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("坏文件"));
    }
}

}  // namespace
