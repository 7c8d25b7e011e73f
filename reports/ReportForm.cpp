/*
 * Builds the window shared by the reports and drives it. A click on find goes to Count, which
 * picks the mode, turns the filters into a condition and hands both to LoadMode; LoadMode runs the
 * mode into the grid and shows the error if the run failed. Export, SubPrint and the column
 * chooser then work on what the grid holds. The year-and-month variant has no mode list and no
 * date pickers, so those pointers stay null there and the methods branch before using them.
 */
#include "reports/ReportForm.h"

#include "core/Globals.h"
#include "core/ModSub.h"
#include "core/Module1.h"
#include "framework/ListFormParts.h"
#include "platform/DbError.h"
#include "platform/Grid.h"
#include "platform/MessageService.h"
#include "printing/clsPreview.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Starts at today, so two untouched pickers give a range from today to today.
QDateEdit* datePicker(const char* name, QWidget* parent) {
    auto* picker = new QDateEdit(QDate::currentDate(), parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    return picker;
}

// A list whose failure to load leaves it empty rather than the form unopened.
void fillList(QComboBox* combo, const QString& sql) {
    try {
        ModSub::FillCombo(combo, sql);
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
}

}  // namespace

// The report is kept by reference and must outlive the form; the objects ReportModes hands out are
// static, so they do. buildStrip needs Picture1, and clsGrid and clsBar are bound only once their
// widgets exist.
ReportForm::ReportForm(const ReportModes::Report& report, QWidget* parent) : QWidget(parent), report_(report) {
    setObjectName(report.formName);
    setWindowTitle(report.caption);
    resize(900, 560);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);

    auto* bars = new QHBoxLayout;
    bars->setSpacing(0);
    // The keys come back through ButtonClick, so a key changed here must change in onButton too,
    // and export also in Count.
    std::vector<framework::ToolbarButton> buttons{{"find", "  统计  "}};
    if (report.hasExport) buttons.push_back({"export", "导出"});
    buttons.push_back({"close", "退出"});
    Toolbar1 = framework::ListToolbar(this, buttons);
    gsTBar = framework::ShowItemsToolbar(this, Qt::ToolButtonTextUnderIcon);
    connect(gsTBar, &QToolBar::actionTriggered, this, &ReportForm::ShowColumns);
    bars->addWidget(Toolbar1, 1);
    bars->addWidget(gsTBar);
    main->addLayout(bars);

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    QPalette white = Picture1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Picture1->setPalette(white);
    // At 96 dpi a pixel is 15 twips, so 855 / 15 = 57.
    Picture1->setFixedHeight(57);  // 855 twips
    main->addWidget(Picture1);
    buildStrip();

    VsGrid = new platform::Grid(this);
    VsGrid->setObjectName(QStringLiteral("VsGrid"));
    main->addWidget(VsGrid, 1);

    // Load, in order: grid, toolbar, binding, filters.
    clsGrid.InitGrid(VsGrid);
    clsGrid.Rows(50);
    ReportModes::Layout(clsGrid, report.initialColumns, report.initialFixedCols, IsSPJg);
    VsGrid->setSelectionModeCode(platform::Grid::SelectByRow);
    clsGrid.Mode(0);
    clsBar.InitToolBar(Toolbar1);
    clsBar.Mode(1);
    clsBar.EnabledToolBar(0);
    connect(&clsBar, &clsTBar::ButtonClick, this, [this](const QString& key, int) { onButton(key); });
    connect(&clsBar, &clsTBar::CloseButton, this, &ReportForm::closeForm);
}

ReportForm::~ReportForm() = default;

// Creates either YDate and MDate or Combo2, DFind and DFind2, never both sets. Code that uses one
// of them must first test report_.yearMonth or the pointer.
void ReportForm::buildStrip() {
    auto* strip = new QHBoxLayout(Picture1);
    strip->setContentsMargins(8, 4, 8, 4);
    Label1 = new QLabel(report_.label, Picture1);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont big(QStringLiteral("宋体"), 12);
    big.setBold(true);
    Label1->setFont(big);
    strip->addWidget(Label1);
    strip->addStretch(1);

    Combo1 = new QComboBox(Picture1);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setMinimumWidth(150);
    if (report_.yearMonth) {
        YDate = new QComboBox(Picture1);
        YDate->setObjectName(QStringLiteral("YDate"));
        MDate = new QComboBox(Picture1);
        MDate->setObjectName(QStringLiteral("MDate"));
        fillList(YDate, QStringLiteral("Select Distinct Year(AuditingDate) as YDate from IN_Stock Where mState In ('AO','DO','KO')"));
        fillList(MDate, QStringLiteral("Select Distinct Month(AuditingDate) as MDate from IN_Stock Where mState In ('AO','DO','KO')"));
        // Inserting above a filled list moves the current item down with its old entry, so index 0
        // has to be selected again. Added after the fill, this entry is there even when the query
        // failed.
        MDate->insertItem(0, ReportModes::AllParties);
        MDate->setCurrentIndex(0);
        strip->addWidget(caption(QStringLiteral("年："), Picture1));
        strip->addWidget(YDate);
        strip->addWidget(caption(QStringLiteral("月："), Picture1));
        strip->addWidget(MDate);
    } else {
        Combo2 = new QComboBox(Picture1);
        Combo2->setObjectName(QStringLiteral("Combo2"));
        // The shown text is what Report::mode looks up later, so names must differ within a
        // report.
        for (const ReportModes::Mode& m : report_.modes) Combo2->addItem(m.name);
        Combo2->setCurrentIndex(0);
        strip->addWidget(caption(QStringLiteral("汇总："), Picture1));
        strip->addWidget(Combo2);
        // A party can be typed as well as chosen.
        Combo1->setEditable(true);
        // Text typed and confirmed with Enter stays in the edit line and does not join the list.
        Combo1->setInsertPolicy(QComboBox::NoInsert);
    }
    strip->addWidget(caption(report_.partyLabel, Picture1));
    strip->addWidget(Combo1);
    fillList(Combo1, report_.partyListSql);
    Combo1->insertItem(0, ReportModes::AllParties);
    Combo1->setCurrentIndex(0);
    if (!report_.yearMonth) {
        DFind = datePicker("DFind", Picture1);
        DFind2 = datePicker("DFind2", Picture1);
        strip->addWidget(caption(QStringLiteral("日期："), Picture1));
        strip->addWidget(DFind);
        strip->addWidget(caption(QStringLiteral("至"), Picture1));
        strip->addWidget(DFind2);
    }
}

ReportModes::Condition ReportForm::FilterCondition() const {
    ReportModes::Filter filter;
    filter.party = Combo1->currentText();
    if (report_.yearMonth) {
        filter.year = YDate->currentText().toInt();
        // All months travels as 0, a chosen month as its own number.
        filter.month = MDate->currentText() == ReportModes::AllParties ? 0 : MDate->currentText().toInt();
        return ReportModes::MakeCondition(report_.modes.first(), filter);
    }
    const ReportModes::Mode* mode = report_.mode(Combo2->currentText());
    // An unknown mode name gives an empty condition; Count makes the same lookup first and runs
    // nothing.
    if (!mode) return {};
    filter.from = DFind->date();
    filter.to = DFind2->date();
    return ReportModes::MakeCondition(*mode, filter);
}

void ReportForm::Count() {
    // The year list gets no entry for all years, so its text is empty when the query brought no
    // years, and the run stops with a message.
    if (report_.yearMonth) {
        // Year and month are whole numbers from the lists, never typed.
        if (YDate->currentText().isEmpty()) {
            platform::msgBox(QStringLiteral("请选择 <年> 份!"), platform::MsgIcon::Information, platform::MsgButtons::Ok,
                             QStringLiteral("提示"));
            YDate->setFocus();
            return;
        }
        LoadMode(report_.modes.first().routine, FilterCondition());
        return;
    }
    const ReportModes::Mode* mode = report_.mode(Combo2->currentText());
    if (!mode) return;
    LoadMode(mode->routine, FilterCondition());
    if (QAction* exportButton = clsBar.Button(QStringLiteral("export"))) exportButton->setEnabled(true);
}

// Matches on the routine, not on the shown name. Returns false without a message when no mode
// carries the routine, and false after a message when the run failed.
bool ReportForm::LoadMode(const QString& routine, const ReportModes::Condition& condition) {
    for (const ReportModes::Mode& m : report_.modes) {
        if (m.routine != routine) continue;
        const ReportModes::Outcome outcome = ReportModes::Run(Conn, m, condition, clsGrid, IsSPJg);
        if (!outcome.done) {
            Module1::ShowErr(outcome.error);
            return false;
        }
        // Fitted again with the totals written under the rows; widths the user set stay.
        clsGrid.FitColumns();
        // A positive width from the mode is applied after the fit and so has the last word; 0
        // leaves the fitted width.
        for (int c = 0; c < m.columnCount(); ++c)
            if (m.columns[c].width > 0) clsGrid.ColWidth(c, m.columns[c].width);
        return true;
    }
    return false;
}

void ReportForm::Export() {
    // The monthly report has no date pickers to build a title from.
    if (!DFind) return;
    const QString title = ReportModes::ExportTitle(report_.caption, DFind->date(), DFind2->date());
    clsGrid.toExcel(title, title, false);
}

void ReportForm::ShowColumns() { clsGrid.SetGridCols(IsSPJg ? report_.chooserExcludedUnderSPJg : QString()); }

QString ReportForm::PrintFilterLine() const {
    // Returns before the date pickers are read, as they are null on the monthly report.
    if (report_.yearMonth) return QString();
    return ReportModes::FilterLine(report_, Combo1->currentText(), DFind->date(), DFind2->date());
}

// Scans upwards, so blank rows below the data are passed over. Row 0 holds the headings and is not
// looked at, which leaves 0 free to mean nothing written. In a 50-row grid with text in rows 1 to
// 12 the result is 12.
int ReportForm::LastWrittenRow() const {
    for (int r = clsGrid.Rows() - 1; r >= 1; --r)
        for (int c = 0; c < clsGrid.Cols(); ++c)
            if (!clsGrid.TextMatrix(r, c).isEmpty()) return r;
    return 0;
}

void ReportForm::SubPrint(bool toPrn) {
    printing::clsPreview pv(this);
    // Hidden columns are offered too; the paper is always A4, so its list stays hidden.
    if (pv.SelPrintCol(*VsGrid, false, true, true, true).isEmpty()) return;
    pv.PaperSize(9);
    pv.docName(windowTitle());
    pv.StartDoc();
    pv.VsView->textAlign = 7;
    pv.Title(ShopTitle, report_.printTitle);
    // Lines go 20 mm down, or under a title block that reaches further.
    const double underTitle = std::ceil(pv.VsView->currentY / printing::TwipsY);
    // Rounded up, the title's end can only push the text down: a title ending at 23.4 gives 24,
    // one ending at 15.2 leaves 20.
    double top = std::max(20.0, underTitle);
    if (!report_.yearMonth) {
        pv.VsView->fontBold = false;
        pv.PrintText(10, static_cast<int>(top), PrintFilterLine());
        pv.VsView->fontBold = true;
        // Room for the filter line: under a short title the table starts at 30, on the monthly
        // report, which has no such line, at 20.
        top += 10;
    }
    const double left = 10, right = pv.PaperWidth() - 10;
    if (report_.tablePrinter == ReportModes::TablePrinter::Table) {
        // Every row of the grid; its column 0 is the empty fixed column.
        pv.PrintTable(*VsGrid, left, right, top, static_cast<int>(std::round(pv.PaperHeight() - 15)), 1,
                      clsGrid.Rows() - 1, 5, 8, PrintSelCols, false, 10, false);
    } else {
        // The rows end with the last written one, not at the first empty column 0:
        // a 合计 or 总计 row whose label stands in another column still prints.
        pv.EndAtEmptyColumn0(false);
        pv.PrintSelTable(*VsGrid, left, right, top, 270, 1, LastWrittenRow(), 5, 8, PrintSelCols, true, 10, false,
                         false);
    }
    // Tested before EndDoc and ToPrinter, so a table that failed reaches neither.
    if (pv.Failed()) return;  // the table printer showed why
    if (!toPrn) {
        pv.EndDoc();
    } else if (!pv.ToPrinter()) {
        Module1::ShowErr(pv.ErrorText());
    }
}

// Other keys are ignored here; closing comes through the CloseButton signal.
void ReportForm::onButton(const QString& key) {
    if (key == QStringLiteral("find")) Count();
    else if (key == QStringLiteral("export")) Export();
}

void ReportForm::closeForm() {
    // A report has nothing unsaved: its window simply goes.
    framework::CloseForm(this);
}
