/*
 * Takes in the opening stock, posts it, and finally closes the function. There is no save button:
 * each accepted cell edit goes through storeEdit straight to the database. The ID in hidden column
 * 0 ties a grid row to its stored row and to its edit stamp in stamps_, which LoadInitRows fills
 * and storeEdit renews. PostToStock works on the stored rows, and the grid is read again after it.
 * A fabric that is not found is offered for adding by offerMaterial, which comes back through
 * storeEdit.
 */
#include "stock/FrmSHInit.h"

#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/Module1.h"
#include "framework/ListFormParts.h"
#include "platform/DbError.h"
#include "platform/DecimalText.h"
#include "platform/Grid.h"
#include "platform/MessageService.h"
#include "stock/EditStamp.h"
#include "stock/InitStock.h"
#include "stock/LineLookup.h"
#include "stock/StockPostings.h"

#include <QAction>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
constexpr int twips(int t) { return t / 15; }

const QString kTitle = QStringLiteral("提示");

// cancelDefault: Enter answers Cancel, for a step that cannot be undone.
bool askOk(const QString& text, const QString& title, bool cancelDefault = false) {
    // Without a preset the message box keeps its own default button.
    const auto preset = cancelDefault ? std::optional(platform::MsgResult::Cancel) : std::nullopt;
    return platform::msgBox(text, platform::MsgIcon::Information, platform::MsgButtons::OkCancel, title,
                            preset) == platform::MsgResult::Ok;
}
}  // namespace

FrmSHInit::FrmSHInit(QWidget* parent) : QWidget(parent), switches_(stock::Switches::current()) {
    setObjectName(QStringLiteral("FrmSHInit"));
    setWindowTitle(QStringLiteral("初始化库存"));
    resize(980, 600);

    Toolbar1 = framework::ListToolbar(this, {{"apply", "  入库  "}, {"check", "结束初始化"}, {"close", "退出"}});

    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("Picture1"));
    band->setAutoFillBackground(true);
    QPalette white = band->palette();
    white.setColor(QPalette::Window, Qt::white);
    band->setPalette(white);
    band->setFixedHeight(twips(855));
    Label1 = new QLabel(QStringLiteral("录入初期库存"), band);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont heading(QStringLiteral("宋体"));
    heading.setPointSizeF(10.5);
    heading.setBold(true);
    Label1->setFont(heading);
    auto* bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(12, 4, 8, 4);
    bandLayout->addWidget(Label1);
    bandLayout->addStretch(1);

    VsGrid = new platform::Grid(this);
    VsGrid->setObjectName(QStringLiteral("VsGrid"));
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    main->addWidget(Toolbar1);
    main->addWidget(band);
    main->addWidget(VsGrid, 1);

    // The grid: name, spec and colour at 2 to 4, category at 5, unit at 10 and
    // the pricing unit last in both layouts.
    clsGrid.InitGrid(VsGrid);
    clsGrid.Rows(50);
    // Total mode has 14 columns and a typed quantity. The other layout adds fine code and pieces
    // at 11 and 12, and these must stay neighbours because storeEdit finds the other factor at Col
    // + 1 or Col - 1.
    if (switches_.smIsTotal) {
        clsGrid.Cols(14);
        clsGrid.Caption(QStringLiteral("ID,,品名,规格,颜色,类别,幅宽,密度,成份,缸号,单位,入库数量,单价,计价单位"));
        clsGrid.ColsKey(QStringLiteral("id,,mName,mSpec,mColor,mSort,mWide,MDNo,CFNo,GHNo,Unit,mNum,Price,InUnit"));
        clsGrid.ColTypeList(QStringLiteral("n,,c,c,c,c,n,c,c,c,c,n,n,c"));
    } else {
        clsGrid.Cols(16);
        clsGrid.Caption(
            QStringLiteral("ID,,品名,规格,颜色,类别,幅宽,密度,成份,缸号,单位,细码,件数,入库数量,单价,计价单位"));
        clsGrid.ColsKey(
            QStringLiteral("id,,mName,mSpec,mColor,mSort,mWide,MDNo,CFNo,GHNo,Unit,SMNum,nNum,mNum,Price,InUnit"));
        clsGrid.ColTypeList(QStringLiteral("n,,c,c,c,c,n,c,c,c,c,n,n,n,n,c"));
    }
    clsGrid.FixedCols(2);
    clsGrid.SetColSymbol(1);
    clsGrid.ReRowNO(1, true);
    clsGrid.ColHidden(0, true);
    // Colour and GHNo come before the point where the layouts part, so their indexes hold for
    // both.
    if (switches_.isSPJg) {
        clsGrid.ColHidden(ColColor, true);
        clsGrid.ColHidden(9, true);
    }
    clsGrid.Mode(1);
    connect(&clsGrid, &clsVsGrid::EditGrid, this, &FrmSHInit::clsGrid_EditGrid);
    connect(&clsGrid, &clsVsGrid::editQx, this, &FrmSHInit::clsGrid_editQx);
    connect(&clsGrid, QOverload<int, int, const QString&>::of(&clsVsGrid::ListAdd), this,
            &FrmSHInit::clsGrid_ListAdd);
    connect(&clsGrid, &clsVsGrid::Dels, this, &FrmSHInit::clsGrid_Dels);

    // The toolbar: a list whose three buttons stay enabled; its gate asks the audit
    // right for "apply" and the check right for "check".
    clsBar.InitToolBar(Toolbar1);
    clsBar.Mode(1);
    for (QAction* button : Toolbar1->actions()) button->setEnabled(true);
    connect(&clsBar, &clsTBar::ButtonClick, this, &FrmSHInit::clsBar_ButtonClick);
    connect(&clsBar, &clsTBar::CloseButton, this, &FrmSHInit::closeForm);

    db_.setInitForm(this);
    LoadInitRows();
}

FrmSHInit::~FrmSHInit() = default;

// Shows the rows not yet posted and renews their stamps. The grid and stamps_ are cleared only
// after the query has succeeded, so a failed read leaves both as they were.
void FrmSHInit::LoadInitRows() {
    try {
        rs_.open(stock::UnpostedInitSql(), Conn);
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
        return;
    }
    clsGrid.Clear(1, 0);
    stamps_.clear();
    // Keyed by ID and not by grid row, since a row's place in the grid can change.
    for (rs_.moveFirst(); !rs_.eof(); rs_.moveNext())
        stamps_.insert(rs_.value(QStringLiteral("ID")).toLongLong(), stock::EditStampOf(rs_));
    if (rs_.recordCount() > 0) db_.LoadGrid(rs_, clsGrid, 30, false);
}

// Category and the two units come with the fabric and are not typed. Where fine code and pieces
// exist, the quantity is their product and is closed too.
void FrmSHInit::clsGrid_editQx(bool& Edit) {
    const int col = clsGrid.Col();
    if (col == ColSort || col == ColUnit || col == ColInUnit()) Edit = false;
    if (!switches_.smIsTotal && clsGrid.colKey(col).compare(QStringLiteral("mNum"), Qt::CaseInsensitive) == 0)
        Edit = false;
}

void FrmSHInit::clsGrid_ListAdd(int, int Col, const QString&) {
    ModSub::SetGridComboList(clsGrid, &RsMaterial, clsGrid.colKey(Col), false);
}

// The null pointer makes storeEdit look the fabric up itself.
void FrmSHInit::clsGrid_EditGrid(const QString& strTxt, int Row, int Col) { storeEdit(strTxt, Row, Col, nullptr); }

// Stores one edited cell together with the values that hang on it. The order counts: numbers are
// worked out, a blank row gets its stored row, bad numbers are refused, and only then are other
// cells filled and the values stored under the row's stamp. filled carries a fabric already found,
// which saves a second lookup.
void FrmSHInit::storeEdit(const QString& strTxt, int Row, int Col, const ModSub::LineFill* filled) {
    qint64 id = static_cast<qint64>(Module1::Val(clsGrid.TextMatrix(Row, 0)));
    // Emptying a cell of a row that was never stored must not create one.
    if (id <= 0 && strTxt.isEmpty()) return;
    const QString field = clsGrid.colKey(Col).toLower();
    const double typed = Module1::Val(strTxt);
    // The numbers an edit stores, judged as stored before anything is written:
    // each number, and the row's quantity as the product of its factors.
    stock::FieldValues values;
    double quantity = 0;
    QString shown;
    if (field == QLatin1String("smnum") || field == QLatin1String("nnum")) {
        // Fine code × pieces: shown with 2 decimals, stored in full (3 decimals).
        const int other = field == QLatin1String("smnum") ? Col + 1 : Col - 1;
        // With 10.125 and 3 pieces the product is 30.375, which is stored whole while the cell
        // shows 30.38.
        quantity = stock::rollQuantity(typed, Module1::Val(clsGrid.TextMatrix(Row, other)));
        values = {{clsGrid.colKey(Col), stock::roundQty(typed)}, {QStringLiteral("mNum"), stock::roundQty(quantity)}};
    } else if (field == QLatin1String("mnum") || field == QLatin1String("price")) {
        // Shown with 3 decimals and stored as shown.
        shown = Module1::FormatNum(typed, 3);
        // Read back from the shown text, so screen and database agree: 1.23456 gives 1.235 in
        // both.
        values = {{clsGrid.colKey(Col), Module1::Val(shown)}};
    } else if (field == QLatin1String("mwide")) {
        values = {{QStringLiteral("mWide"), stock::roundQty(typed)}};
    }
    if (Row == clsGrid.Rows() - 1) clsGrid.AddRow();
    QString refusal;
    try {
        // The first edit of a blank row makes its row, whatever the edit brings.
        if (id <= 0) {
            id = stock::AddInitRow(Conn);
            // A new row starts at stamp 0, and its first store is compared with that.
            stamps_.insert(id, 0);
            // Written at once, so if the value is refused below, the next try finds this row and
            // does not make a second.
            clsGrid.TextMatrix(Row, 0, QString::number(id));
        }
        // Only number edits have filled values by now; fabric and text values are set further
        // down. The row is counted from the first one under the headings, so with one heading row,
        // grid row 1 is row 1 in the message.
        if (const QString wrong = stock::InitValuesRefusal(values, Row - clsGrid.FixedRows() + 1); !wrong.isEmpty()) {
            // Refused as the grid refuses a number: the cell as it was, nothing stored.
            if (const std::optional<QString> before = clsGrid.TextBeforeEdit(Row, Col))
                clsGrid.TextMatrix(Row, Col, *before);
            platform::msgBox(wrong, platform::MsgIcon::Information, platform::MsgButtons::Ok, kTitle);
            return;
        }
        // Comes after the refusal, so that a refused number leaves the other cells untouched.
        const ModSub::LineFill fill = filled ? *filled : ModSub::FillGridMaterial(clsGrid, &RsMaterial);
        if (field == QLatin1String("smnum") || field == QLatin1String("nnum")) {
            clsGrid.TextMatrix(Row, clsGrid.KeyToCol(QStringLiteral("mNum")), Module1::FormatNum(quantity, 2));
        } else if (field == QLatin1String("mnum") || field == QLatin1String("price")) {
            clsGrid.TextMatrix(Row, Col, shown);
        } else if (field == QLatin1String("mname") || field == QLatin1String("mspec") ||
                   field == QLatin1String("mcolor")) {
            // The lookup may have changed category and units along with the typed cell, so the
            // fabric's fields are stored together.
            values = {{QStringLiteral("mName"), clsGrid.TextMatrix(Row, ColName)},
                      {QStringLiteral("mSpec"), clsGrid.TextMatrix(Row, ColSpec)},
                      {QStringLiteral("mColor"), clsGrid.TextMatrix(Row, ColColor)},
                      {QStringLiteral("mSort"), clsGrid.TextMatrix(Row, ColSort)},
                      {QStringLiteral("Unit"), clsGrid.TextMatrix(Row, ColUnit)},
                      {QStringLiteral("InUnit"), clsGrid.TextMatrix(Row, ColInUnit())}};
            // The width the fabric record gave is shown, so it is stored too.
            if (fill.found) values.append({QStringLiteral("mWide"), stock::roundQty(Module1::Val(clsGrid.TextMatrix(Row, 6)))});
        } else if (field == QLatin1String("mdno") || field == QLatin1String("cfno") || field == QLatin1String("ghno")) {
            values = {{clsGrid.colKey(Col), strTxt}};
        }
        const stock::InitStored stored = stock::StoreInitValues(Conn, id, values, stamps_.value(id));
        refusal = stored.refusal;
        // The store gives the row a new stamp; with the old one, the next edit of this row would
        // look like a clash with another workstation.
        if (refusal.isEmpty()) stamps_.insert(id, stored.editStamp);
        // A fabric the records lack is offered for adding once the grid's edit is over.
        if (refusal.isEmpty() && fill.looked && !fill.found && !fill.name.isEmpty())
            QTimer::singleShot(0, this, [this, Row, name = fill.name, spec = fill.spec] { offerMaterial(Row, name, spec); });
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
        return;
    }
    // Stored again on another workstation: nothing was stored, the grid keeps what was typed.
    if (!refusal.isEmpty())
        platform::msgBox(refusal, platform::MsgIcon::Information, platform::MsgButtons::Ok, kTitle);
}

// Runs after the edit that found no fabric, with the row and texts it had then. When a fabric was
// added, the specification is stored as if just typed, with the fill passed along so that it is
// neither looked up nor offered again.
void FrmSHInit::offerMaterial(int Row, const QString& name, const QString& spec) {
    ModSub::LineFill fill;
    try {
        fill = ModSub::OfferMissingFabric(clsGrid, &RsMaterial, Row, name, spec, this);
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
        return;
    }
    // The added fabric completes the row it was typed on, and is stored with it.
    if (fill.found) storeEdit(spec, Row, ColSpec, &fill);
}

void FrmSHInit::clsGrid_Dels(int nID, bool& Deled) {
    // A row without an ID was never stored, so there is nothing to delete.
    if (nID <= 0) return;
    try {
        // Deled is set only after this succeeds; on an error the handler leaves it as it came.
        stock::DeleteInitRow(Conn, nID);
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
        return;
    }
    Deled = true;
}

// Takes no rows from the grid: the edits are already stored, and the posting works from the
// database. Callers reload the grid whatever the outcome, so it shows what is still unposted.
bool FrmSHInit::PostToStock() {
    const stock::PostResult result = stock::PostToStock(Conn, QDate::currentDate(), switches_, CurUserName);
    if (result.refused())
        platform::msgBox(result.message, platform::MsgIcon::Information, platform::MsgButtons::Ok, kTitle);
    else if (result.failed())
        Module1::ShowErr(result.message);
    return result.done();
}

void FrmSHInit::closeForm() { framework::CloseForm(this); }

void FrmSHInit::clsBar_ButtonClick(const QString& key, int) {
    if (key == QLatin1String("apply")) {
        if (!askOk(QStringLiteral("确定材料入库吗!"), kTitle)) return;
        PostToStock();
        LoadInitRows();
    } else if (key == QLatin1String("check")) {
        // Rows typed on any workstation count, not only those this grid shows.
        bool unposted = false;
        try {
            unposted = Conn.scalar(QStringLiteral("Select Count(*) From SH_Init Where isIn=0")).toInt() > 0;
        } catch (const platform::DbError& e) {
            Module1::ShowErr(e.message());
            return;
        }
        // Cancel skips only the posting; the question about closing still follows.
        if (unposted && askOk(QStringLiteral("有录入的材料未入库,是否要入库!"), AppTitle)) {
            PostToStock();
            LoadInitRows();
        }
        if (!askOk(QStringLiteral("确定要结束初始化库存,将关闭该初始化功能!"), kTitle, true)) return;
        const stock::PostResult closed = stock::CloseInitStock(Conn);
        if (!closed.done()) {
            Module1::ShowErr(closed.message);
            return;
        }
        // Reached only when the closing has been stored; a failure returns above and leaves the
        // form open.
        stock::InitStockClosed();
        closeForm();
    } else if (key == QLatin1String("close")) {
        closeForm();
    }
}
