// Writes seed files for the harnesses with the tests' own fixture writers:
// make_seeds DIR writes DIR/xlsx, DIR/xls and DIR/mdb.
#include "tests/platform/BiffWorkbook.h"
#include "tests/platform/JetDatabase.h"
#include "tests/platform/StoredZip.h"

#include <QDir>

// Each format is written twice from one set of data, so the two files of a pair differ only in how
// they are stored. A wrong argument count ends with 2 before anything is created.
int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const QDir root(QString::fromLocal8Bit(argv[1]));
    // mkpath also creates missing parents, so DIR itself need not exist beforehand.
    for (const char* kind : {"xlsx", "xls", "mdb"}) root.mkpath(QLatin1String(kind));
    const QString text = QString::fromUtf8("棉布");

    const QByteArray ns = R"( xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";
    // A1 holds an index into the shared strings, not text. A2's s="1" picks the second cellXfs
    // entry, whose format 164 is hh:mm, so 41086.5 is a date serial whose half day reads as 12:00.
    const QByteArray sheet =
        "<worksheet" + ns + "><sheetData>"
        R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="inlineStr"><is><t>x_x000D_y</t></is></c></row>)"
        R"(<row r="2"><c r="A2" s="1"><v>41086.5</v></c><c r="B2" t="b"><v>1</v></c><c r="C2" t="str"><v>t</v></c></row>)"
        "</sheetData></worksheet>";
    // The date1904 flag moves serials by 1462 days: 41086 means 2016-06-27 here, not 2012-06-26.
    // The rPh text is a phonetic hint, not part of the string "a".
    const storedzip::Members members{
        {"xl/workbook.xml", "<workbook" + ns + R"(><workbookPr date1904="1"/><sheets><sheet name="S"/></sheets></workbook>)"},
        {"xl/worksheets/sheet1.xml", sheet},
        {"xl/sharedStrings.xml", "<sst" + ns + "><si><r><t>a</t></r><rPh><t>b</t></rPh></si></sst>"},
        {"xl/styles.xml", "<styleSheet" + ns + R"(><numFmts><numFmt numFmtId="164" formatCode="hh:mm"/></numFmts>)"
                          R"(<cellXfs><xf numFmtId="0"/><xf numFmtId="164"/></cellXfs></styleSheet>)"}};
    storedzip::write(root.filePath("xlsx/stored.xlsx"), storedzip::archive(members));
    storedzip::write(root.filePath("xlsx/deflated.xlsx"), storedzip::archive(members, true));

    // Covers plain cells and formulas with number, text, boolean and error results.
    const std::vector<QVariantList> rows{{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                                         {text, 1.5, QDate(2012, 6, 26)},
                                         {biff::formula(2.0), biff::formula(text), biff::formula(true)},
                                         {true, QTime(12, 30), biff::formulaError()}};
    biff::writeWorkbook(root.filePath("xls/book.xls"), {{QStringLiteral("S"), rows}});
    biff::writeWorkbook(root.filePath("xls/book1904.xls"), {{QStringLiteral("S"), rows}}, biff::Options{true});

    // The second row pairs nulls with extremes: 1e12 is far beyond the last date Jet can hold.
    const jet::Table table{text,
                           {{QStringLiteral("t"), jet::Text},
                            {QStringLiteral("n"), jet::Long},
                            {QStringLiteral("f"), jet::Single},
                            {QStringLiteral("d"), jet::DateTime}},
                           {{text, 1, 0.15f, QDate(2012, 6, 26)}, {QVariant(), -2, QVariant(), 1e12}}};
    jet::writeDatabase(root.filePath("mdb/jet4.mdb"), {table});
    // Jet 3 keeps text in a code page rather than Unicode, so the number and the codec name must
    // agree and be able to encode the Chinese text.
    jet::writeDatabase(root.filePath("mdb/jet3.mdb"), {table}, jet::Options{true, 936, "CP936"});
    return 0;
}
