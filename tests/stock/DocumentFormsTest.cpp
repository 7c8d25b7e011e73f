// The purchase and delivery forms driven as a user drives them: the toolbar,
// typing into the grids, the drop-downs, the pick list and the dialogs.
#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/ModStart.h"
#include "core/Module1.h"
#include "framework/FrmResult.h"
#include "framework/InfoState.h"
#include "framework/ListBar.h"
#include "masterdata/FrmBMaterialAdd.h"
#include "platform/Grid.h"
#include "platform/GridModel.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "platform/iTDB.h"
#include "stock/DocFindDialog.h"
#include "stock/FrmINStock.h"
#include "stock/FrmOUTStock.h"
#include "stock/LineLookup.h"
#include "tests/support/GridDriving.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '{' << l.join("|").toStdString() << '}'; }
QT_END_NAMESPACE

namespace {

QString todayStem(const char* prefix) {
    return QString::fromLatin1(prefix) + QDate::currentDate().toString("yyMMdd");
}

class DocumentForms : public testing_support::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        CurUserQx = Module1::AllQxString();
        CurUserID = "PC1001";
        CurUserName = "ADMIN";
        Conn.execute("insert into BS_Material (mSort, mName, mSpec, mWide, Unit, InUnit, mRate) values "
                     "('棉类','全棉布','40S',150,'米','码',1.0936)");
        Conn.execute("insert into BS_Supplier (spName, spCode) values ('华纺','S01')");
        Conn.execute("insert into BS_Customer (CusName) values ('O''Hara布行')");
        Conn.execute("insert into BS_Base (cType, Item1) values ('计量单位', '米')");
        Conn.execute("insert into BS_Base (cType, Item1) values ('类型', '棉布')");
        Module1::LoadSysSet();
    }

    template <class Form>
    void show(Form& form) { testing_support::ShowForm(form); }
    static void clickCell(platform::Grid* g, int r, int c) { testing_support::ClickCell(g, r, c); }
    // Types a text into a cell and presses Enter; false when the cell took no edit.
    static bool typeCell(platform::Grid* g, int r, int c, const QString& text) {
        return testing_support::TypeCell(g, r, c, text);
    }
    // Opens the cell's drop-down and chooses the entry that shows `text` (the
    // `nth` of several that show it).
    static bool chooseCell(platform::Grid* g, int r, int c, const QString& text, int nth = 0) {
        return testing_support::ChooseCell(g, r, c, text, nth);
    }
    static void press(StockDocForm& form, const char* key) { testing_support::PressButton(form, key); }
    static QStringList enabledButtons(StockDocForm& form) {
        QStringList keys;
        for (QAction* a : form.Toolbar1->actions())
            if (a->isEnabled() && !clsTBar::ButtonKey(a).isEmpty()) keys << clsTBar::ButtonKey(a);
        return keys;
    }
    static QString line(StockDocForm& form, int r, const char* key) {
        return form.clsGridMx.TextMatrix(r, form.clsGridMx.KeyToCol(QString::fromLatin1(key)));
    }
    static int colMx(StockDocForm& form, const char* key) { return form.clsGridMx.KeyToCol(QString::fromLatin1(key)); }
    // A new purchase whose first line is typed: name, spec and colour.
    void typeFirstLine(FrmINStock& form, const char* name, const char* spec, const char* colour) {
        show(form);
        press(form, "new");
        ASSERT_TRUE(typeCell(form.VsGridMx, 1, colMx(form, "mName"), QString::fromUtf8(name)));
        ASSERT_TRUE(typeCell(form.VsGridMx, 1, colMx(form, "mSpec"), QString::fromUtf8(spec)));
        ASSERT_TRUE(typeCell(form.VsGridMx, 1, colMx(form, "mColor"), QString::fromUtf8(colour)));
    }
    // The first line as name/spec/colour/unit/width: shown, and as stored.
    static std::string shownFirstLine(StockDocForm& form) {
        return QStringList{line(form, 1, "mName"), line(form, 1, "mSpec"), line(form, 1, "mColor"),
                           line(form, 1, "Unit"), line(form, 1, "mWide")}
            .join('/')
            .toStdString();
    }
    static std::string storedFirstLine(qint64 id) {
        return Conn.scalar("select mName || '/' || mSpec || '/' || IFNULL(mColor,'') || '/' || Unit || '/' || "
                           "printf('%g', mWide) from IN_StockMx where RsID=? order by ID",
                           {id})
            .toString()
            .toStdString();
    }
    static int colSM(StockDocForm& form, const char* key) {
        return form.clsGridMxSM.KeyToCol(QString::fromLatin1(key));
    }
    static int count(const QString& sql, const QVariantList& params = {}) { return Conn.scalar(sql, params).toInt(); }
    static double number(const QString& sql, const QVariantList& params = {}) {
        return Conn.scalar(sql, params).toDouble();
    }

    platform::ScriptedMessages messages;
    platform::ScriptedDialogs dialogs;
};

TEST_F(DocumentForms, PurchaseFromNewThroughAuditUnauditAndDelete) {
    FrmINStock form;
    show(form);
    EXPECT_EQ(form.objectName(), "FrmINStock");
    EXPECT_EQ(enabledButtons(form), (QStringList{"new", "find", "close"}));
    EXPECT_FALSE(form.InfoState1->isVisible());

    // new: a fresh number, today, the maker, state IN.
    press(form, "new");
    EXPECT_EQ(form.Box("mPNo")->Text(), todayStem("RK") + "001");
    EXPECT_EQ(form.Box("mState")->Text(), "IN");
    EXPECT_EQ(form.Box("MakeMan")->Text(), "ADMIN");
    EXPECT_EQ(form.Box("MDSort")->Text(), QString::number(QDate::currentDate().month()));
    EXPECT_EQ(enabledButtons(form), (QStringList{"save", "cancel"}));
    EXPECT_FALSE(form.ListBar1->TreeView1()->isEnabled());
    form.Box("Supplier")->setText(" 华纺 ");
    EXPECT_EQ(form.Box("SupplierID")->Text(), Conn.scalar("select ID from BS_Supplier").toString());
    EXPECT_EQ(form.Box("SupplierNo")->Text(), "S01");

    // Line 1 from the name drop-down: the fabric fills the line.
    ASSERT_TRUE(chooseCell(form.VsGridMx, 1, colMx(form, "mName"), "全棉布"));
    EXPECT_EQ(form.clsGridMx.TextMatrix(1, 0), "*");
    EXPECT_EQ(form.clsGridMx.TextMatrix(1, 1), "A1");
    EXPECT_EQ(line(form, 1, "mSpec"), "40S");
    EXPECT_EQ(line(form, 1, "Unit"), "米");
    EXPECT_EQ(line(form, 1, "InUnit"), "码");
    EXPECT_EQ(line(form, 1, "mWide"), "150");
    // Computed cells take no typing.
    EXPECT_FALSE(typeCell(form.VsGridMx, 1, colMx(form, "mSum"), "5"));

    // Fine codes of line 1: quantities and pricing quantities as typed.
    clickCell(form.VsGridMx, 1, colMx(form, "mName"));
    ASSERT_TRUE(typeCell(form.VsGridMxSM, 1, colSM(form, "SMNum"), "50"));
    ASSERT_TRUE(typeCell(form.VsGridMxSM, 1, colSM(form, "nNum"), "3"));
    ASSERT_TRUE(typeCell(form.VsGridMxSM, 2, colSM(form, "SMNum"), "45"));
    ASSERT_TRUE(typeCell(form.VsGridMxSM, 2, colSM(form, "nNum"), "2"));
    EXPECT_EQ(form.clsGridMxSM.TextMatrix(1, colSM(form, "SMSum")), "150");
    EXPECT_EQ(form.clsGridMxSM.TextMatrix(1, colSM(form, "SMWSum")), "164.04");
    EXPECT_FALSE(typeCell(form.VsGridMxSM, 1, colSM(form, "SMSum"), "1"));
    EXPECT_EQ(line(form, 1, "TotalSM"), "5");
    EXPECT_EQ(line(form, 1, "mNum"), "240");
    EXPECT_EQ(line(form, 1, "InNum"), "262.464");
    // Each fine code is in the scratch rows at once.
    EXPECT_EQ(count("select count(*) from IN_StockMxSMTemp where UserID=? and MxCode='A1'",
                    {ModStart::ScratchTag()}),
              2);

    ASSERT_TRUE(typeCell(form.VsGridMx, 1, colMx(form, "Price"), "12.34567"));
    EXPECT_EQ(line(form, 1, "Price"), "12.3457");
    EXPECT_EQ(line(form, 1, "mSum"), "3240.3");  // 12.3457 × 262.464
    ASSERT_TRUE(typeCell(form.VsGridMx, 1, colMx(form, "Price"), "12.5"));
    EXPECT_EQ(line(form, 1, "mSum"), "3280.8");
    EXPECT_EQ(form.Box("mTotal")->Text(), "3280.8");

    // Line 2: a fabric the records lack. The name alone is asked about (and
    // declined); with its spec the user adds it through the fabric dialog.
    messages.answer(platform::MsgResult::Cancel);
    ASSERT_TRUE(typeCell(form.VsGridMx, 2, colMx(form, "mName"), "新布"));
    EXPECT_EQ(form.clsGridMx.TextMatrix(2, 1), "A2");
    EXPECT_TRUE(dialogs.shown().isEmpty());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, "布料档案表里找不到该材料:\r\n品名:新布\r\n规格:\r\n是否添加该材料!");
    messages.answer(platform::MsgResult::Ok);
    dialogs.on("FrmBMaterialAdd", [&](QDialog& d) {
        // The grid's editor has committed before the dialog opens.
        EXPECT_EQ(form.VsGridMx->editor(), nullptr);
        auto& dialog = static_cast<FrmBMaterialAdd&>(d);
        EXPECT_EQ(dialog.Box("mSpec")->Text(), "X1");
        dialog.Box("mSort")->setText("棉布");
        dialog.Box("unit")->setText("米");
        emit dialog.Box("unit")->Click();
        EXPECT_TRUE(dialog.cmdSave_Click());
    });
    ASSERT_TRUE(typeCell(form.VsGridMx, 2, colMx(form, "mSpec"), "X1"));
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.shown(), QStringList{"FrmBMaterialAdd"});
    EXPECT_EQ(count("select count(*) from BS_Material where mName='新布' and mSpec='X1'"), 1);
    EXPECT_EQ(line(form, 2, "Unit"), "米");
    clickCell(form.VsGridMx, 2, colMx(form, "mName"));
    EXPECT_TRUE(form.clsGridMxSM.TextMatrix(1, 0).isEmpty());
    ASSERT_TRUE(typeCell(form.VsGridMxSM, 1, colSM(form, "SMNum"), "60"));
    ASSERT_TRUE(typeCell(form.VsGridMxSM, 1, colSM(form, "nNum"), "1"));
    ASSERT_TRUE(typeCell(form.VsGridMx, 2, colMx(form, "Price"), "10"));
    EXPECT_EQ(line(form, 2, "mSum"), "600");
    EXPECT_EQ(form.Box("mTotal")->Text(), "3880.8");

    // save: header, lines and fine codes stored; the document shown again.
    press(form, "save");
    const qint64 id = Conn.scalar("select ID from IN_Stock").toLongLong();
    ASSERT_GT(id, 0);
    EXPECT_EQ(Conn.scalar("select mPNo from IN_Stock").toString(), todayStem("RK") + "001");
    EXPECT_EQ(Conn.scalar("select Supplier from IN_Stock").toString(), "华纺");
    EXPECT_DOUBLE_EQ(number("select mTotal from IN_Stock"), 3880.8);
    EXPECT_EQ(count("select count(*) from IN_StockMx where RsID=?", {id}), 2);
    EXPECT_EQ(count("select count(*) from IN_StockMxSM where RsID=?", {id}), 3);
    EXPECT_DOUBLE_EQ(number("select InNum from IN_StockMx where mName='全棉布'"), 262.464);
    EXPECT_EQ(form.EditID(), id);
    EXPECT_EQ(form.Box("ID")->Text(), QString::number(id).rightJustified(8, '0'));
    EXPECT_EQ(form.InfoState1->Text(), "未入库");
    EXPECT_EQ(enabledButtons(form), (QStringList{"new", "edit", "del", "apply", "find", "close"}));
    EXPECT_TRUE(form.ListBar1->TreeView1()->isEnabled());
    EXPECT_NE(form.ListBar1->Node(QStringLiteral("A%1_B%2_C华纺")
                                      .arg(QDate::currentDate().year())
                                      .arg(QDate::currentDate().month())),
              nullptr);
    // Browsing: the stored fine codes of the clicked line.
    clickCell(form.VsGridMx, 1, colMx(form, "mName"));
    EXPECT_EQ(form.clsGridMxSM.TextMatrix(2, colSM(form, "SMNum")), "45");
    EXPECT_FALSE(typeCell(form.VsGridMxSM, 1, colSM(form, "nNum"), "9"));

    // audit: the stock moves in.
    messages.clear();
    press(form, "apply");
    EXPECT_EQ(messages.shown().front().text, "确定审核入库吗!");
    EXPECT_EQ(Conn.scalar("select mState from IN_Stock").toString(), "AO");
    EXPECT_EQ(count("select count(*) from SH_Stock"), 3);
    EXPECT_DOUBLE_EQ(number("select nNum from SH_Stock where SMNum=50"), 3);
    EXPECT_EQ(form.InfoState1->Text(), "已入库");
    EXPECT_EQ(enabledButtons(form), (QStringList{"new", "unapply", "find", "close"}));
    // Deleting is refused while audited, also when asked for behind the form's back.
    EXPECT_TRUE(stock::DeleteDocument(Conn, form.spec(), id).refused());
    EXPECT_EQ(count("select count(*) from IN_Stock"), 1);

    // un-audit: the stock goes back.
    messages.clear();
    press(form, "unapply");
    EXPECT_EQ(messages.shown().front().text, "确定反审入库单吗!");
    EXPECT_EQ(count("select count(*) from SH_Stock"), 0);
    EXPECT_EQ(Conn.scalar("select mState from IN_Stock").toString(), "IN");
    EXPECT_EQ(form.InfoState1->Text(), "未入库");

    // delete: gone with its lines and fine codes; the form empties.
    messages.clear();
    press(form, "del");
    EXPECT_EQ(messages.shown().front().text, "确定要删除该记录吗!");
    EXPECT_EQ(count("select count(*) from IN_Stock"), 0);
    EXPECT_EQ(count("select count(*) from IN_StockMx"), 0);
    EXPECT_EQ(count("select count(*) from IN_StockMxSM"), 0);
    EXPECT_TRUE(form.Box("mPNo")->Text().isEmpty());
    EXPECT_TRUE(form.clsGridMx.TextMatrix(1, 0).isEmpty());
    EXPECT_EQ(enabledButtons(form), (QStringList{"new", "find", "close"}));
}

// Editing a saved purchase: a name or spec edit that leaves the cell as it was
// (the editor opened and left, the same text typed, the same entry chosen) fills
// nothing, so the line keeps its colour, part of its stock key. A changed spec
// still fills the line from the fabric record, which has no colour.
TEST_F(DocumentForms, AnEditThatLeavesNameAndSpecAsTheyWereKeepsTheColour) {
    Conn.execute("insert into BS_Material (mSort, mName, mSpec, mWide, Unit, InUnit, mRate) values "
                 "('棉类','全棉布','60S',160,'码','码',1)");
    enum class Act { OpenAndLeave, Type, Choose };
    const struct {
        const char* what;
        const char* key;  // the cell edited
        Act act;
        const char* text;
        const char* spec;  // the line afterwards, as stored
        const char* colour;
        const char* unit;
    } cases[] = {
        {"spec editor opened, nothing chosen", "mSpec", Act::OpenAndLeave, "", "40S", "灰", "米"},
        {"the same spec typed", "mSpec", Act::Type, "40S", "40S", "灰", "米"},
        {"the same spec chosen", "mSpec", Act::Choose, "40S", "40S", "灰", "米"},
        {"the same name typed", "mName", Act::Type, "全棉布", "40S", "灰", "米"},
        {"name editor opened, nothing chosen", "mName", Act::OpenAndLeave, "", "40S", "灰", "米"},
        {"another spec chosen", "mSpec", Act::Choose, "60S", "60S", "", "码"},
        {"another spec typed", "mSpec", Act::Type, "60S", "60S", "", "码"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FrmINStock form;
        typeFirstLine(form, "全棉布", "40S", "灰");
        press(form, "save");
        const qint64 id = form.EditID();
        ASSERT_GT(id, 0) << messages.texts().join('|').toStdString();
        ASSERT_EQ(Conn.scalar("select mColor from IN_StockMx where RsID=?", {id}).toString(), "灰");

        press(form, "edit");
        const int col = colMx(form, c.key);
        switch (c.act) {
        case Act::OpenAndLeave: {
            // A click on the current cell opens its editor; 保存 is pressed with it open.
            clickCell(form.VsGridMx, 1, col);
            clickCell(form.VsGridMx, 1, col);
            ASSERT_NE(form.VsGridMx->editor(), nullptr);
            QWidget* save = form.Toolbar1->widgetForAction(form.clsBar.Button("save"));
            ASSERT_NE(save, nullptr);
            QTest::mouseClick(save, Qt::LeftButton);
            QCoreApplication::processEvents();
            break;
        }
        case Act::Type:
            ASSERT_TRUE(typeCell(form.VsGridMx, 1, col, QString::fromUtf8(c.text)));
            press(form, "save");
            break;
        case Act::Choose:
            ASSERT_TRUE(chooseCell(form.VsGridMx, 1, col, QString::fromUtf8(c.text)));
            press(form, "save");
            break;
        }
        EXPECT_FALSE(form.clsBar.Edited()) << messages.texts().join('|').toStdString();
        const QString stored =
            Conn.scalar("select mName || '/' || mSpec || '/' || IFNULL(mColor,'') || '/' || Unit from IN_StockMx "
                        "where RsID=?",
                        {id})
                .toString();
        EXPECT_EQ(stored.toStdString(), QStringLiteral("全棉布/%1/%2/%3").arg(c.spec, c.colour, c.unit).toStdString());
        EXPECT_EQ(line(form, 1, "mColor").toStdString(), c.colour);
    }
}

// Two fabric records share the name 全棉布. An entry chosen from the 品名 list
// fills the line from its own record, also when the name cell keeps its text;
// only an edit that leaves the line on the record it was on keeps its colour.
TEST_F(DocumentForms, AnEntryChosenFromTheNameListFillsTheLineFromItsRecord) {
    Conn.execute("insert into BS_Material (mSort, mName, mSpec, mWide, Unit, InUnit, mRate) values "
                 "('棉类','全棉布','60S',160,'码','码',1)");
    enum class Act { OpenAndLeave, Type, Choose };
    const struct {
        const char* name;  // the line before
        const char* spec;
        Act act;           // on its 品名 cell
        const char* text;  // typed, or the entry chosen
        const char* after; // name/spec/colour/unit/width afterwards, as stored
    } cases[] = {
        {"全棉布", "40S", Act::Choose, "全棉布 60S", "全棉布/60S//码/160"},
        {"全棉布", "60S", Act::Choose, "全棉布 40S", "全棉布/40S//米/150"},
        {"涤纶", "75D", Act::Choose, "全棉布 60S", "全棉布/60S//码/160"},
        {"全棉布", "60S", Act::Choose, "全棉布 60S", "全棉布/60S/灰/码/160"},
        {"全棉布", "60S", Act::OpenAndLeave, "", "全棉布/60S/灰/码/160"},
        {"全棉布", "60S", Act::Type, "全棉布", "全棉布/60S/灰/码/160"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2, %3").arg(c.name, c.spec, c.text).toStdString());
        FrmINStock form;
        messages.clear();
        messages.answer(platform::MsgResult::Cancel);  // 涤纶 alone is no fabric on record
        messages.answer(platform::MsgResult::Cancel);  // nor 涤纶/75D
        typeFirstLine(form, c.name, c.spec, "灰");
        const int col = colMx(form, "mName");
        switch (c.act) {
        case Act::OpenAndLeave:
            clickCell(form.VsGridMx, 1, col);
            clickCell(form.VsGridMx, 1, col);
            ASSERT_NE(form.VsGridMx->editor(), nullptr);
            testing_support::CommitEditor(form.VsGridMx->editor());
            break;
        case Act::Type: ASSERT_TRUE(typeCell(form.VsGridMx, 1, col, QString::fromUtf8(c.text))); break;
        case Act::Choose: ASSERT_TRUE(chooseCell(form.VsGridMx, 1, col, QString::fromUtf8(c.text))); break;
        }
        EXPECT_EQ(shownFirstLine(form), c.after);
        press(form, "save");
        ASSERT_GT(form.EditID(), 0) << messages.texts().join('|').toStdString();
        EXPECT_EQ(storedFirstLine(form.EditID()), c.after);
        EXPECT_EQ(count("select count(*) from BS_Material"), 2) << "no fabric added";
    }
}

// Records that share a name and spec: an entry chosen is the line's own
// record when it holds the line's units and category (and colour, where the
// record has one). Choosing it keeps the colour typed on the line and resets
// what the record gives; choosing another fills the line from that one, as a
// fabric of another name would. A choice that changes nothing on screen asks
// nothing and stores the line as it was.
TEST_F(DocumentForms, AnEntryOfTheLinesNameAndSpecFillsFromTheRecordChosen) {
    Conn.execute("insert into BS_Material (mSort, mName, mSpec, mWide, Unit, InUnit, mRate) values "
                 "('棉类','全棉布','60S',160,'码','码',1), ('棉类','全棉布','60S',170,'米','米',1)");
    const struct {
        const char* name;
        int nth;            // which 全棉布 60S entry is chosen
        const char* width;  // typed on the line before (empty: the record's)
        const char* after;  // name/spec/colour/unit/width afterwards, as stored
    } cases[] = {
        {"its own record", 0, "", "全棉布/60S/灰/码/160"},
        {"its own record over a width typed", 0, "155", "全棉布/60S/灰/码/160"},
        {"the other record of that name and spec", 1, "", "全棉布/60S//米/170"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrmINStock form;
        typeFirstLine(form, "全棉布", "60S", "灰");
        if (*c.width) ASSERT_TRUE(typeCell(form.VsGridMx, 1, colMx(form, "mWide"), QString::fromUtf8(c.width)));
        messages.clear();
        ASSERT_TRUE(chooseCell(form.VsGridMx, 1, colMx(form, "mName"), "全棉布 60S", c.nth));
        EXPECT_EQ(shownFirstLine(form), c.after);
        EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
        press(form, "save");
        ASSERT_GT(form.EditID(), 0) << messages.texts().join('|').toStdString();
        EXPECT_EQ(storedFirstLine(form.EditID()), c.after);
    }
}

// The 品名 or 规格 list of a filled line opened and left with Enter keeps the
// line, its colour and its width; an entry reached with the arrow keys and
// Enter, or clicked, fills the line from its record.
TEST_F(DocumentForms, AnOpenListLeftWithEnterKeepsTheLine) {
    Conn.execute("insert into BS_Material (mSort, mName, mSpec, mWide, Unit, InUnit, mRate) values "
                 "('化纤','涤纶','75D',150,'米','米',1), ('棉类','全棉布','60S',160,'码','码',1)");
    const struct {
        const char* column;
        testing_support::ListAct act;
        const char* after;  // name/spec/colour/unit/width afterwards, as stored
    } cases[] = {
        {"mName", {{Qt::Key_Return}}, "全棉布/60S/橙/码/170"},
        {"mSpec", {{Qt::Key_Return}}, "全棉布/60S/橙/码/170"},
        {"mName", {{Qt::Key_Down, Qt::Key_Return}}, "涤纶/75D//米/150"},
        {"mSpec", {{Qt::Key_Down, Qt::Key_Return}}, "全棉布/40S//米/150"},
        {"mName", {{}, "全棉布 60S"}, "全棉布/60S/橙/码/160"},
        // Two records of one name: the other one picked with the keys leaves the
        // name cell as it was, and the line is that record's; the line's own one
        // picked keeps its colour and takes the record's width.
        {"mName", {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}}, "全棉布/40S//米/150"},
        {"mName", {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}}, "全棉布/60S/橙/码/160"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 list, %2 keys%3")
                         .arg(c.column)
                         .arg(c.act.keys.size())
                         .arg(c.act.clicked ? ", an entry clicked" : "")
                         .toStdString());
        FrmINStock form;
        typeFirstLine(form, "全棉布", "60S", "橙");
        ASSERT_TRUE(typeCell(form.VsGridMx, 1, colMx(form, "mWide"), "170"));
        ASSERT_EQ(shownFirstLine(form), "全棉布/60S/橙/码/170");
        messages.clear();
        ASSERT_TRUE(testing_support::ActInList(form.VsGridMx, 1, colMx(form, c.column), c.act));
        EXPECT_EQ(shownFirstLine(form), c.after);
        EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
        press(form, "save");
        ASSERT_GT(form.EditID(), 0) << messages.texts().join('|').toStdString();
        EXPECT_EQ(storedFirstLine(form.EditID()), c.after);
    }
}

// A line an earlier version stored as typed, its name with a blank at its end
// and no fabric record of its spec: its name list opened and left with Enter
// keeps it as stored and asks nothing; a name typed is looked up as ever.
TEST_F(DocumentForms, AStoredLineOfAnEarlierVersionStaysWhenItsListsAreLeft) {
    Conn.execute("insert into BS_Material (mSort, mName, mSpec, mWide, Unit, InUnit, mRate) values "
                 "('棉类','全棉布','60S',160,'码','码',1)");
    FrmINStock form;
    typeFirstLine(form, "全棉布", "60S", "橙");
    press(form, "save");
    const int id = form.EditID();
    ASSERT_GT(id, 0) << messages.texts().join('|').toStdString();
    Conn.execute("update IN_StockMx set mName='全棉布 ', mSpec='70S', mWide=170 where RsID=?", {id});
    const std::string stored = "全棉布 /70S/橙/码/170";
    FrmINStock again;
    show(again);
    again.LoadDB(QString());
    ASSERT_EQ(shownFirstLine(again), stored);
    press(again, "edit");
    messages.clear();
    // (Its 规格 list is empty: no record holds the name as stored.)
    ASSERT_TRUE(testing_support::ActInList(again.VsGridMx, 1, colMx(again, "mName"), {{Qt::Key_Return}}));
    EXPECT_EQ(shownFirstLine(again), stored);
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();

    // Typed without the blank, the name with the line's spec is no record: the
    // first entry of that name stands for it, as for a new line.
    ASSERT_TRUE(typeCell(again.VsGridMx, 1, colMx(again, "mName"), "全棉布"));
    EXPECT_EQ(shownFirstLine(again), "全棉布/40S//米/150");
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
    press(again, "save");
    EXPECT_EQ(storedFirstLine(id), "全棉布/40S//米/150");
}

// A typed name is looked up with the line's spec first: the first entry of the
// list showing the name counts only when that finds no record, as for a new
// line whose name alone is typed.
TEST_F(DocumentForms, ATypedNameIsLookedUpWithTheLinesSpecFirst) {
    Conn.execute("insert into BS_Material (mSort, mName, mSpec, mWide, Unit, InUnit, mRate) values "
                 "('棉类','全棉布','60S',160,'码','码',1)");
    FrmINStock form;
    show(form);
    press(form, "new");
    const int name = colMx(form, "mName");
    ASSERT_TRUE(chooseCell(form.VsGridMx, 1, name, "全棉布 60S"));
    ASSERT_EQ(shownFirstLine(form), "全棉布/60S//码/160");
    messages.answer(platform::MsgResult::Cancel);  // 全棉 is no fabric on record
    ASSERT_TRUE(typeCell(form.VsGridMx, 1, name, "全棉"));
    ASSERT_EQ(messages.texts(), QStringList{ModSub::MissingMaterialText("全棉", "60S")});
    messages.clear();
    ASSERT_TRUE(typeCell(form.VsGridMx, 1, name, "全棉布"));
    EXPECT_EQ(shownFirstLine(form), "全棉布/60S//码/160");
    ASSERT_TRUE(typeCell(form.VsGridMx, 2, name, "全棉布"));
    EXPECT_EQ(QStringList({line(form, 2, "mName"), line(form, 2, "mSpec"), line(form, 2, "Unit")}).join('/'),
              "全棉布/40S/米");
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
    press(form, "save");
    ASSERT_GT(form.EditID(), 0) << messages.texts().join('|').toStdString();
    EXPECT_EQ(storedFirstLine(form.EditID()), "全棉布/60S//码/160");
}

// A fabric another workstation added since the list was read: a typed name
// with the line's spec finds it in the records before the first entry of
// that name in the list stands for the name.
TEST_F(DocumentForms, ATypedNameFindsTheRecordAddedElsewhereBeforeTheFirstEntry) {
    FrmINStock form;
    show(form);
    press(form, "new");
    messages.answer(platform::MsgResult::Cancel);  // no 80S on record yet
    ASSERT_TRUE(typeCell(form.VsGridMx, 1, colMx(form, "mSpec"), "80S"));
    messages.clear();
    Conn.execute("insert into BS_Material (mSort, mName, mSpec, mWide, Unit, InUnit, mRate) values "
                 "('棉类','全棉布','80S',180,'码','码',1)");
    ASSERT_TRUE(typeCell(form.VsGridMx, 1, colMx(form, "mName"), "全棉布"));
    EXPECT_EQ(shownFirstLine(form), "全棉布/80S//码/180");
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
}

TEST_F(DocumentForms, DeliveryPicksStockRowsAuditsUnauditsAndDeletes) {
    // Stock of one fabric in two fine codes, and one of another fabric.
    Conn.execute("insert into SH_Stock (mName, mSpec, mColor, mWide, MDNo, CFNo, GHNo, SMNum, nNum, mNum, Unit, "
                 "InUnit, Price) values ('全棉布','40S','红',150,'D','C','G1',50,8,400,'米','码',9.5),"
                 "('全棉布','40S','红',150,'D','C','G1',60,2,120,'米','码',9.5),"
                 "('涤纶','75D','白',140,'','','',30,5,150,'米','米',4)");
    const qint64 fifty = Conn.scalar("select ID from SH_Stock where SMNum=50").toLongLong();
    const qint64 sixty = Conn.scalar("select ID from SH_Stock where SMNum=60").toLongLong();

    FrmOUTStock form;
    show(form);
    press(form, "new");
    EXPECT_EQ(form.Box("mPNo")->Text(), todayStem("TK") + "001");
    EXPECT_TRUE(form.Box("OutDate")->Text().isEmpty());
    EXPECT_EQ(enabledButtons(form), (QStringList{"save", "cancel", "selitem"}));
    form.Box("Customer")->setText("O'Hara布行");
    EXPECT_EQ(form.Box("CusID")->Text(), Conn.scalar("select ID from BS_Customer").toString());

    // 选料: the pick list lists every stock row; two are ticked.
    dialogs.on("FrmResult", [&](QDialog& d) {
        auto& list = static_cast<FrmResult&>(d);
        EXPECT_EQ(list.ListView1->topLevelItemCount(), 3);
        EXPECT_EQ(list.ListView1->headerItem()->text(7), "细码");
        for (qint64 id : {fifty, sixty})
            ModSub::FindListItem(list.ListView1, "A" + QString::number(id))->setCheckState(0, Qt::Checked);
        list.Command1->click();
    });
    press(form, "selitem");
    EXPECT_EQ(form.clsGridMx.TextMatrix(1, 0), "*");
    EXPECT_EQ(form.clsGridMx.TextMatrix(2, 0), "*");
    EXPECT_EQ(form.clsGridMx.TextMatrix(2, 1), "A2");
    EXPECT_EQ(line(form, 1, "skID").toLongLong() + line(form, 2, "skID").toLongLong(), fifty + sixty);
    EXPECT_EQ(line(form, 1, "inPrice"), "9.5");
    EXPECT_EQ(line(form, 1, "mColor"), "红");
    // Each line of the fabric is seeded with both fine codes.
    EXPECT_EQ(count("select count(*) from Out_StockMxSMTemp where UserID=? and MxCode='A1'",
                    {ModStart::ScratchTag()}),
              2);
    clickCell(form.VsGridMx, 1, colMx(form, "mName"));
    EXPECT_EQ(form.clsGridMxSM.TextMatrix(1, colSM(form, "SMNum")), "50");
    EXPECT_TRUE(form.clsGridMxSM.TextMatrix(1, colSM(form, "nNum")).isEmpty());
    // The fine code is the stock's; only the pieces are typed.
    EXPECT_FALSE(typeCell(form.VsGridMxSM, 1, colSM(form, "SMNum"), "55"));
    ASSERT_TRUE(typeCell(form.VsGridMxSM, 1, colSM(form, "nNum"), "3"));
    EXPECT_EQ(line(form, 1, "mNum"), "150");
    EXPECT_EQ(line(form, 1, "TotalSM"), "3");
    ASSERT_TRUE(typeCell(form.VsGridMx, 1, colMx(form, "Price"), "20"));
    EXPECT_EQ(line(form, 1, "mSum"), "3280.8");  // 20 × 164.04 (码)
    // The second line is dropped; its scratch rows go with it.
    messages.answer(platform::MsgResult::Ok);
    clickCell(form.VsGridMx, 2, colMx(form, "mName"));
    form.VsGridMx->select(2, form.clsGridMx.FixedCols(), 2, form.clsGridMx.Cols() - 1);
    QTest::keyClick(form.VsGridMx->view(), Qt::Key_Delete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.clsGridMx.TextMatrix(2, 0).isEmpty());
    EXPECT_EQ(count("select count(*) from Out_StockMxSMTemp where UserID=? and MxCode='A2'",
                    {ModStart::ScratchTag()}),
              0);

    press(form, "save");
    const qint64 id = Conn.scalar("select ID from OUT_Stock").toLongLong();
    ASSERT_GT(id, 0);
    EXPECT_EQ(count("select count(*) from OUT_StockMx where RsID=?", {id}), 1);
    // The seeded fine code without pieces is stored too; the typed one carries its pieces.
    EXPECT_EQ(count("select count(*) from Out_StockMxSM where RsID=? and SMNum=50 and nNum=3", {id}), 1);
    EXPECT_EQ(count("select count(*) from Out_StockMxSM where RsID=? and nNum=0", {id}), 1);
    EXPECT_DOUBLE_EQ(number("select sum(SMSum) from Out_StockMxSM where RsID=?", {id}), 150);
    EXPECT_EQ(form.InfoState1->Text(), "未出库");

    // The audit needs a saved deliverer and delivery date.
    messages.clear();
    press(form, "apply");
    EXPECT_EQ(messages.texts(), QStringList{"请选择<送货人>"});
    press(form, "edit");
    form.Box("OutMan")->setText("张三");
    press(form, "save");
    messages.clear();
    press(form, "apply");
    EXPECT_EQ(messages.texts(), QStringList{"选选择<送货日期>"});
    press(form, "edit");
    form.Box("OutDate")->setText(QDate::currentDate().toString("yyyy/MM/dd"));
    press(form, "save");
    EXPECT_EQ(count("select count(*) from BS_Base where cType='送货人' and Item1='张三'"), 1);

    messages.clear();
    press(form, "apply");
    EXPECT_EQ(messages.shown().front().text, "确定审核出库吗!");
    EXPECT_EQ(Conn.scalar("select mState from OUT_Stock").toString(), "AO");
    EXPECT_DOUBLE_EQ(number("select nNum from SH_Stock where ID=?", {fifty}), 5);
    EXPECT_EQ(form.InfoState1->Text(), "已出库");
    EXPECT_FALSE(form.clsBar.Button("del")->isEnabled());

    messages.clear();
    press(form, "unapply");
    EXPECT_EQ(messages.shown().front().text, "确定反审出库单吗!");
    EXPECT_DOUBLE_EQ(number("select nNum from SH_Stock where ID=?", {fifty}), 8);
    EXPECT_EQ(form.InfoState1->Text(), "未出库");

    press(form, "del");
    EXPECT_EQ(count("select count(*) from OUT_Stock"), 0);
    EXPECT_EQ(count("select count(*) from OUT_StockMx"), 0);
    EXPECT_EQ(count("select count(*) from Out_StockMxSM"), 0);
}

// Pieces typed into a fine-code row and cleared again with Delete leave no
// roll: the save stores none and the audit looks for no length 0.
TEST_F(DocumentForms, PiecesTypedAndClearedLeaveNoRollBehind) {
    Conn.execute("insert into SH_Stock (mName, mSpec, mColor, mWide, MDNo, CFNo, GHNo, SMNum, nNum, mNum, Unit, "
                 "InUnit, Price) values ('全棉布','40S','红',150,'D','C','G1',30,5,150,'米','码',9.5)");
    const qint64 thirty = Conn.scalar("select ID from SH_Stock").toLongLong();
    FrmOUTStock form;
    show(form);
    press(form, "new");
    form.Box("Customer")->setText("O'Hara布行");
    form.Box("OutMan")->setText("张三");
    form.Box("OutDate")->setText(QDate::currentDate().toString("yyyy/MM/dd"));
    dialogs.on("FrmResult", [&](QDialog& d) {
        auto& list = static_cast<FrmResult&>(d);
        ModSub::FindListItem(list.ListView1, "A" + QString::number(thirty))->setCheckState(0, Qt::Checked);
        list.Command1->click();
    });
    press(form, "selitem");
    clickCell(form.VsGridMx, 1, colMx(form, "mName"));
    ASSERT_TRUE(typeCell(form.VsGridMxSM, 1, colSM(form, "nNum"), "1"));
    ASSERT_TRUE(typeCell(form.VsGridMxSM, 2, colSM(form, "nNum"), "1"));
    EXPECT_EQ(line(form, 1, "TotalSM"), "2");
    clickCell(form.VsGridMxSM, 2, colSM(form, "nNum"));
    QTest::keyClick(form.VsGridMxSM->view(), Qt::Key_Delete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.clsGridMxSM.TextMatrix(2, colSM(form, "nNum")).isEmpty());
    EXPECT_EQ(line(form, 1, "TotalSM"), "1");

    press(form, "save");
    const qint64 id = Conn.scalar("select ID from OUT_Stock").toLongLong();
    ASSERT_GT(id, 0) << messages.texts().join('|').toStdString();
    EXPECT_EQ(Conn.scalar("select group_concat(SMNum || 'x' || nNum) from Out_StockMxSM where RsID=?", {id}).toString(),
              "30.0x1.0");
    messages.clear();
    press(form, "apply");
    EXPECT_EQ(messages.texts(), QStringList{"确定审核出库吗!"});
    EXPECT_EQ(Conn.scalar("select mState from OUT_Stock").toString(), "AO");
    EXPECT_DOUBLE_EQ(number("select nNum from SH_Stock where ID=?", {thirty}), 4);
}

// A roll typed in the form shows, and is stored as, its length times its
// pieces at three decimals: the figure its audit moves.
TEST_F(DocumentForms, ARollTypedInTheFormIsItsLengthTimesItsPieces) {
    FrmINStock form;
    show(form);
    press(form, "new");
    form.Box("Supplier")->setText("华纺");
    ASSERT_TRUE(chooseCell(form.VsGridMx, 1, colMx(form, "mName"), "全棉布"));
    clickCell(form.VsGridMx, 1, colMx(form, "mName"));
    ASSERT_TRUE(typeCell(form.VsGridMxSM, 1, colSM(form, "SMNum"), "33.333"));
    ASSERT_TRUE(typeCell(form.VsGridMxSM, 1, colSM(form, "nNum"), "3"));
    EXPECT_EQ(form.clsGridMxSM.TextMatrix(1, colSM(form, "SMSum")), "99.999");
    EXPECT_EQ(line(form, 1, "TotalSM"), "3");
    EXPECT_EQ(line(form, 1, "mNum"), "99.999");

    press(form, "save");
    const qint64 id = Conn.scalar("select ID from IN_Stock").toLongLong();
    ASSERT_GT(id, 0) << messages.texts().join('|').toStdString();
    EXPECT_EQ(number("select SMSum from IN_StockMxSM where RsID=?", {id}), 99.999);
    EXPECT_EQ(number("select mNum from IN_StockMx where RsID=?", {id}), 99.999);
    messages.clear();
    press(form, "apply");
    EXPECT_EQ(Conn.scalar("select mState from IN_Stock").toString(), "AO") << messages.texts().join('|').toStdString();
    EXPECT_EQ(number("select mNum from SH_Stock where SMNum=33.333"), 99.999);
}

TEST_F(DocumentForms, PickedIdsAreWholeNumbersOrNothingIsImported) {
    Conn.execute("insert into SH_Stock (mName, mSpec, SMNum, nNum, mNum) values ('全棉布','40S',50,8,400)");
    FrmOUTStock form;
    show(form);
    press(form, "new");
    for (const char* bad : {"1) or (1=1", "1,x", "-1", "1.5"}) {
        form.ImportStockMxSM(QString::fromLatin1(bad));
        EXPECT_TRUE(form.clsGridMx.TextMatrix(1, 0).isEmpty()) << bad;
    }
    // Ids no longer in stock import nothing and leave the lines alone.
    form.ImportStockMxSM("999");
    EXPECT_TRUE(form.clsGridMx.TextMatrix(1, 0).isEmpty());
    form.ImportStockMxSM(Conn.scalar("select ID from SH_Stock").toString());
    EXPECT_EQ(form.clsGridMx.TextMatrix(1, 0), "*");
}

TEST_F(DocumentForms, AFailedSaveStoresNothingAndKeepsEditing) {
    FrmOUTStock form;
    show(form);
    press(form, "new");
    Conn.execute("insert into SH_Stock (mName, mSpec, SMNum, nNum, mNum) values ('全棉布','40S',50,8,400)");
    form.ImportStockMxSM(Conn.scalar("select ID from SH_Stock").toString());
    // No customer: refused before anything is written.
    messages.clear();
    press(form, "save");
    EXPECT_EQ(messages.texts(), QStringList{"客    户不能为空，请输入数据!"});
    EXPECT_EQ(count("select count(*) from OUT_Stock"), 0);
    EXPECT_EQ(form.clsGridMx.TextMatrix(1, 0), "*");
    EXPECT_TRUE(form.clsBar.Edited());

    // The lines table refuses: the header already written is taken back with them.
    form.Box("Customer")->setText("某客户");
    Conn.execute("create trigger refuse_lines before insert on OUT_StockMx begin select raise(abort, 'disk full'); end");
    messages.clear();
    press(form, "save");
    EXPECT_EQ(count("select count(*) from OUT_Stock"), 0);
    EXPECT_EQ(count("select count(*) from OUT_StockMx"), 0);
    EXPECT_EQ(form.clsGridMx.TextMatrix(1, 0), "*");
    EXPECT_TRUE(form.clsBar.Edited());
    EXPECT_TRUE(form.clsBar.Button("save")->isEnabled());
    ASSERT_FALSE(messages.shown().empty());

    // Put right, the same save goes through.
    Conn.execute("drop trigger refuse_lines");
    press(form, "save");
    EXPECT_EQ(count("select count(*) from OUT_Stock"), 1);
    EXPECT_EQ(count("select count(*) from OUT_StockMx"), 1);
    EXPECT_FALSE(form.clsBar.Edited());
}

TEST_F(DocumentForms, ASaveOfADocumentAuditedElsewhereIsRefused) {
    FrmINStock form;
    show(form);
    press(form, "new");
    press(form, "save");
    const qint64 id = Conn.scalar("select ID from IN_Stock").toLongLong();
    press(form, "edit");
    form.Box("Remark")->setText("改");
    Conn.execute("update IN_Stock set mState='AO' where ID=?", {id});
    messages.clear();
    press(form, "save");
    EXPECT_EQ(messages.texts(), QStringList{stock::MsgOnlyEntered});
    EXPECT_TRUE(Conn.scalar("select Remark from IN_Stock").toString().isEmpty());
    // Shown as stored now, so the buttons match what another workstation did.
    EXPECT_FALSE(form.clsBar.Edited());
    EXPECT_EQ(form.InfoState1->Text(), "已入库");
    EXPECT_TRUE(form.Box("Remark")->Text().isEmpty());
    EXPECT_EQ(enabledButtons(form), (QStringList{"new", "unapply", "find", "close"}));
}

TEST_F(DocumentForms, TheToolbarFollowsTheDocumentsState) {
    const struct {
        const char* state;
        QStringList on;
        const char* badge;
    } cases[] = {
        {"IN", {"new", "edit", "del", "apply", "find", "close"}, "未出库"},
        {"AO", {"new", "unapply", "find", "close"}, "已出库"},
        {"DO", {"new", "find", "close"}, "已收款"},
        {"KO", {"new", "find", "close"}, "收款完成"},
    };
    for (const auto& c : cases) {
        Conn.execute("delete from OUT_Stock");
        Conn.execute("insert into OUT_Stock (mPNo, MakeDate, mState) values ('TK1', ?, ?)",
                     {QDate::currentDate(), QString::fromLatin1(c.state)});
        FrmOUTStock form;
        show(form);
        EXPECT_EQ(enabledButtons(form), (QStringList{"new", "find", "close"}));
        form.LoadDB(QString());
        EXPECT_EQ(enabledButtons(form), c.on) << c.state;
        EXPECT_EQ(form.InfoState1->Text(), QString::fromUtf8(c.badge)) << c.state;
    }
}

// Stepping through documents of different states: each step puts the buttons
// (set several times on the way, shown once) at that document's state and
// place in the list, with its badge and its lines.
TEST_F(DocumentForms, SteppingShowsEachDocumentsButtonsBadgeAndLines) {
    const char* states[] = {"IN", "AO", "IN"};
    for (int d = 1; d <= 3; ++d) {
        Conn.execute("insert into OUT_Stock (ID, mPNo, MakeDate, mState) values (?, ?, ?, ?)",
                     {d, QString("TK%1").arg(d), QDate::currentDate(), QString::fromLatin1(states[d - 1])});
        Conn.execute("insert into OUT_StockMx (RsID, MxCode, mName) values (?, 'A1', ?)",
                     {d, QString("布%1").arg(d)});
    }
    FrmOUTStock form;
    show(form);
    form.LoadDB(QString());
    const QStringList expected[] = {
        {"new", "edit", "del", "apply", "find", "next", "last", "close"},
        {"new", "unapply", "find", "first", "prev", "next", "last", "close"},
        {"new", "edit", "del", "apply", "find", "first", "prev", "close"},
    };
    const char* badges[] = {"未出库", "已出库", "未出库"};
    for (int d = 1; d <= 3; ++d) {
        if (d > 1) press(form, "next");
        EXPECT_EQ(form.EditID(), d);
        EXPECT_EQ(enabledButtons(form), expected[d - 1]) << d;
        EXPECT_EQ(form.InfoState1->Text(), QString::fromUtf8(badges[d - 1])) << d;
        EXPECT_EQ(line(form, 1, "mName"), QString("布%1").arg(d)) << d;
    }
    press(form, "prev");
    EXPECT_EQ(form.EditID(), 2);
    EXPECT_EQ(enabledButtons(form), expected[1]);
}

TEST_F(DocumentForms, NewThenCancelStoresNothingAndEmptiesTheForm) {
    FrmOUTStock form;
    show(form);
    press(form, "new");
    form.Box("Customer")->setText("某客户");
    messages.answer(platform::MsgResult::Ok);
    press(form, "cancel");
    EXPECT_EQ(count("select count(*) from OUT_Stock"), 0);
    EXPECT_TRUE(form.Box("mPNo")->Text().isEmpty());
    EXPECT_EQ(enabledButtons(form), (QStringList{"new", "find", "close"}));
    // The number was not used up.
    press(form, "new");
    EXPECT_EQ(form.Box("mPNo")->Text(), todayStem("TK") + "001");
}

TEST_F(DocumentForms, ADeliveryShortOfStockIsRefusedAndStaysEntered) {
    Conn.execute("insert into SH_Stock (mName, mSpec, mColor, mWide, MDNo, CFNo, GHNo, SMNum, nNum, mNum) values "
                 "('全棉布','40S','红',150,'','','',50,2,100)");
    Conn.execute("insert into OUT_Stock (mPNo, Customer, OutMan, OutDate, MakeDate, mState) values "
                 "('TK1','某客户','张三',?,?,'IN')",
                 {QDate::currentDate(), QDate::currentDate()});
    const qint64 doc = Conn.lastInsertId();
    Conn.execute("insert into OUT_StockMx (RsID, mName, mSpec, mColor, mWide, mNum) values (?,'全棉布','40S','红',150,150)",
                 {doc});
    Conn.execute("insert into Out_StockMxSM (RsID, RsMxID, SMNum, nNum, SMSum) values (?,?,50,3,150)",
                 {doc, Conn.lastInsertId()});
    FrmOUTStock form;
    show(form);
    form.LoadDB(QString());
    messages.answer(platform::MsgResult::Ok);
    press(form, "apply");
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_TRUE(messages.last().text.startsWith("库存数量不足:")) << messages.last().text.toStdString();
    EXPECT_EQ(messages.last().title, "提示");
    EXPECT_EQ(messages.last().icon, platform::MsgIcon::None);
    EXPECT_EQ(Conn.scalar("select mState from OUT_Stock").toString(), "IN");
    EXPECT_DOUBLE_EQ(number("select nNum from SH_Stock"), 2);
    EXPECT_EQ(form.InfoState1->Text(), "未出库");
    EXPECT_TRUE(form.clsBar.Button("apply")->isEnabled());
}

TEST_F(DocumentForms, ClosingWithUnsavedChangesAsksFirst) {
    FrmINStock form;
    show(form);
    press(form, "new");
    form.Box("Remark")->setText("未保存");
    messages.answer(platform::MsgResult::Cancel);
    form.close();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, "您修改的内容还未保存,是否保存退出！");
    EXPECT_EQ(messages.last().buttons, platform::MsgButtons::YesNoCancel);
    EXPECT_TRUE(form.isVisible());
    // Yes saves, then closes.
    messages.answer(platform::MsgResult::Yes);
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Conn.scalar("select Remark from IN_Stock").toString(), "未保存");
}

TEST_F(DocumentForms, PartyLookUpTrimsSupplierNamesButNotCustomerNames) {
    Conn.execute("insert into BS_Customer (CusName) values ('锦绣')");
    FrmOUTStock delivery;
    delivery.Box("Customer")->setText("锦绣 ");
    EXPECT_TRUE(delivery.Box("CusID")->Text().isEmpty());
    delivery.Box("Customer")->setText("O'Hara布行");
    EXPECT_FALSE(delivery.Box("CusID")->Text().isEmpty());
    FrmINStock purchase;
    purchase.Box("Supplier")->setText("华纺 ");
    EXPECT_EQ(purchase.Box("SupplierNo")->Text(), "S01");
    purchase.Box("Supplier")->setText("无此人");
    EXPECT_TRUE(purchase.Box("SupplierID")->Text().isEmpty());
    EXPECT_TRUE(purchase.Box("SupplierNo")->Text().isEmpty());
}

TEST_F(DocumentForms, TwoFormsSavingAtOnceGetDifferentNumbers) {
    FrmINStock first;
    FrmINStock second;
    show(first);
    show(second);
    press(first, "new");
    press(second, "new");
    EXPECT_EQ(first.Box("mPNo")->Text(), second.Box("mPNo")->Text());
    press(first, "save");
    press(second, "save");
    EXPECT_EQ(count("select count(*) from IN_Stock"), 2);
    EXPECT_EQ(count("select count(distinct mPNo) from IN_Stock"), 2);
    EXPECT_EQ(second.Box("mPNo")->Text(), todayStem("RK") + "002");
}

TEST_F(DocumentForms, UnauditFollowsTheUnauditRightOnBothForms) {
    struct Case {
        const char* menu;
        bool purchase;
    };
    for (const Case c : {Case{"m3s1", true}, Case{"m4s1", false}}) {
        const QString m = QString::fromLatin1(c.menu);
        if (c.purchase) Conn.execute("insert into IN_Stock (mPNo, MakeDate, mState) values ('RK1', ?, 'AO')",
                                     {QDate::currentDate()});
        else Conn.execute("insert into OUT_Stock (mPNo, MakeDate, mState) values ('TK1', ?, 'AO')",
                          {QDate::currentDate()});
        for (bool granted : {false, true}) {
            CurUserQx = QStringList{m + "-S", m + "-X", m + "-A"}.join('\t') + (granted ? "\t" + m + "-U" : "");
            std::unique_ptr<StockDocForm> form;
            if (c.purchase) form = std::make_unique<FrmINStock>();
            else form = std::make_unique<FrmOUTStock>();
            show(*form);
            form->LoadDB(QString());
            messages.clear();
            press(*form, "unapply");
            if (granted) {
                EXPECT_EQ(messages.shown().front().text, form->spec().unauditQuestion) << c.menu;
            } else {
                ASSERT_EQ(messages.shown().size(), 1u) << c.menu;
                EXPECT_EQ(messages.last().text, "对不起，您没有该操作权限！");
                EXPECT_EQ(messages.last().title, "权限");
            }
        }
    }
}

TEST_F(DocumentForms, SearchDialogsFindByNumberPartyDatesDelivererAndState) {
    const QDate june1(2026, 6, 1), june30(2026, 6, 30), july(2026, 7, 2);
    Conn.execute("insert into OUT_Stock (mPNo, Customer, OutMan, MakeDate, OutDate, mState) values "
                 "('TK260601001','O''Hara布行','张三',?,?,'IN'),('TK260630001','100%布业','李_四',?,?,'AO'),"
                 "('TK260702001','Other','张三',?,?,'KO')",
                 {june1, june1, june30, june30, july, july});
    FrmOUTStock form;
    show(form);
    const auto find = [&](std::function<void(DocFindDialog&)> fill) {
        dialogs.on("FrmOUTStockFind", [fill](QDialog& d) {
            auto& dialog = static_cast<DocFindDialog&>(d);
            fill(dialog);
            dialog.Command1->click();
        });
        press(form, "find");
        QStringList numbers;
        for (int r = 1; r < form.clsGrid.Rows() && !form.clsGrid.TextMatrix(r, 0).isEmpty(); ++r)
            numbers << form.clsGrid.TextMatrix(r, 3);
        numbers.sort();
        return numbers;
    };
    EXPECT_EQ(find([](DocFindDialog&) {}), (QStringList{"TK260601001", "TK260630001", "TK260702001"}));
    EXPECT_EQ(find([](DocFindDialog& d) { d.iTDB1(0)->setText("0630"); }), QStringList{"TK260630001"});
    EXPECT_EQ(find([](DocFindDialog& d) { d.iTDB1(2)->setText("O'Hara"); }), QStringList{"TK260601001"});
    // "%" and "_" match themselves.
    EXPECT_EQ(find([](DocFindDialog& d) { d.iTDB1(2)->setText("100%"); }), QStringList{"TK260630001"});
    EXPECT_EQ(find([](DocFindDialog& d) { d.iTDB1(5)->setText("李_"); }), QStringList{"TK260630001"});
    EXPECT_EQ(find([](DocFindDialog& d) { d.iTDB1(5)->setText("_"); }), QStringList{"TK260630001"});
    EXPECT_EQ(find([&](DocFindDialog& d) {
                  d.iTDB1(9)->setText("2026/06/01");
                  d.iTDB1(3)->setText("2026/06/30");
              }),
              (QStringList{"TK260601001", "TK260630001"}));
    EXPECT_EQ(find([&](DocFindDialog& d) { d.iTDB1(7)->setText("2026/07/01"); }), QStringList{"TK260702001"});
    EXPECT_EQ(find([](DocFindDialog& d) { d.iTDB1(6)->setText("已出库"); }), QStringList{"TK260630001"});
    const QString id = Conn.scalar("select ID from OUT_Stock where mPNo='TK260601001'").toString();
    EXPECT_EQ(find([&](DocFindDialog& d) { d.iTDB1(1)->setText(id); }), QStringList{"TK260601001"});
    EXPECT_EQ(find([&](DocFindDialog& d) { d.iTDB1(1)->setText("1 or 1=1"); }), QStringList{});

    // Cancel leaves the list as it was.
    dialogs.on("FrmOUTStockFind", [](QDialog& d) { static_cast<DocFindDialog&>(d).Command2->click(); });
    press(form, "find");
    EXPECT_FALSE(IsFind);
    EXPECT_TRUE(form.clsGrid.TextMatrix(1, 0).isEmpty());
}

TEST_F(DocumentForms, PurchaseSearchFindsByAuditDateAndState) {
    Conn.execute("insert into IN_Stock (mPNo, Supplier, MakeDate, AuditingDate, mState) values "
                 "('RK1','华纺',?,?,'AO'),('RK2','华纺',?,Null,'IN'),('RK3','别家',?,?,'DO')",
                 {QDate(2026, 6, 1), QDate(2026, 6, 2), QDate(2026, 6, 3), QDate(2026, 6, 5), QDate(2026, 6, 6)});
    FrmINStockFind dialog;
    dialog.iTDB1(5)->setText("已审核");
    EXPECT_EQ(stock::FindCondition(stock::Spec(stock::DocKind::Purchase), dialog.Values()), "mState = 'AO'");
    dialog.iTDB1(5)->setText("<全部>");
    dialog.iTDB1(7)->setText("2026/06/02");
    dialog.iTDB1(4)->setText("2026/06/06");
    dialog.Command1_Click();
    EXPECT_TRUE(IsFind);
    EXPECT_EQ(count("select count(*) from IN_Stock where " + FindSQL), 2);
    EXPECT_EQ(dialog.iTDB1(2)->ListCount(), 2);  // the suppliers of the documents
}

}  // namespace
