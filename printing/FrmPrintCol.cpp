/*
 * Lets the user tick and align the columns of a grid before it is printed. InitGrid hands the
 * engine to the page panel, has load fill the list from the grid and the choices stored under its
 * key, and then blocks in a modal loop. Command1_Click checks the input, stores it under the same
 * key and publishes it in the shared print choices, which the caller reads once InitGrid returns.
 * An empty PrintSelCols means the dialog was not confirmed.
 */
#include "printing/FrmPrintCol.h"

#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/ModSub.h"
#include "platform/Grid.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "platform/PrintEngine.h"
#include "printing/PagePanel.h"
#include "printing/PrintSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace printing {

FrmPrintCol::FrmPrintCol(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmPrintCol"));
    setWindowTitle(QStringLiteral("选择打印列"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    colGrid_ = new platform::Grid(this);
    colGrid_->setObjectName(QStringLiteral("ColGrid"));
    colGrid_->setMinimumSize(300, 360);

    page_ = new PagePanel(nullptr, this);

    tableFrame_ = new QGroupBox(QStringLiteral("表格设置"), this);
    tableHeight_ = new QComboBox(tableFrame_);
    tableHeight_->setObjectName(QStringLiteral("iTableHeight"));
    // Editable, so 5 to 10 are only suggestions and other text can be typed; Command1_Click
    // therefore checks both boxes for a value above 0.
    tableHeight_->setEditable(true);
    for (int h = 5; h <= 10; ++h) tableHeight_->addItem(QString::number(h));
    fontSize_ = new QComboBox(tableFrame_);
    fontSize_->setObjectName(QStringLiteral("iFontSize"));
    fontSize_->setEditable(true);
    for (int s = 8; s <= 19; ++s) fontSize_->addItem(QString::number(s));
    auto* tableLayout = new QGridLayout(tableFrame_);
    tableLayout->addWidget(new QLabel(QStringLiteral("表格高度:"), tableFrame_), 0, 0);
    tableLayout->addWidget(tableHeight_, 0, 1);
    tableLayout->addWidget(new QLabel(QStringLiteral("字体大小:"), tableFrame_), 1, 0);
    tableLayout->addWidget(fontSize_, 1, 1);

    auto* ok = new QPushButton(QStringLiteral("确定(&OK)"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    auto* cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cancel->setObjectName(QStringLiteral("Command2"));
    selectAll_ = new QCheckBox(QStringLiteral("全选"), this);
    selectAll_->setObjectName(QStringLiteral("XPCheckBox301"));
    connect(ok, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(cancel, &QPushButton::clicked, this, [this] { Command2_Click(); });
    // clicked is not emitted by setChecked, so only a click rewrites the ticks. PrintCol() is
    // evaluated at that moment because the tick column moves with the header row count. Hidden
    // rows are ticked too, but Command1_Click passes over them.
    connect(selectAll_, &QCheckBox::clicked, this, [this](bool on) {
        for (int r = 0; r < colGrid_->rows(); ++r) colGrid_->setCellChecked(r, PrintCol(), on);
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* right = new QVBoxLayout;
    right->addWidget(page_);
    right->addWidget(tableFrame_);
    right->addStretch(1);
    right->addLayout(buttons);
    right->addWidget(selectAll_);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(colGrid_, 1);
    layout->addLayout(right);

    // Only the alignment and the print tick are edited; the tick flips once per click.
    connect(colGrid_, &platform::Grid::beforeEdit, this, [this](int, int col, bool& cancelEdit) {
        cancelEdit = col != AlignCol() && col != PrintCol();
    });
}

void FrmPrintCol::VisibleOrientation(bool on) { page_->setOrientationVisible(on); }
void FrmPrintCol::VisiblePaperSize(bool on) { page_->setPaperVisible(on); }
void FrmPrintCol::VisibleTableFont(bool on) { tableFrame_->setVisible(on); }

// The two names are joined without a separator, and a grid without a form is keyed by its own name
// alone. Renaming either object loses the remembered choices.
QString FrmPrintCol::SettingsKey(const platform::Grid& grid) {
    const QWidget* form = grid.form();
    return (form ? form->objectName() : QString()) + grid.objectName();
}

// Clears PrintSelCols up front, so closing the dialog without a confirmed OK leaves it empty.
void FrmPrintCol::load(const platform::Grid& grid, bool showHiddenCol) {
    key_ = SettingsKey(grid);
    const ColumnChoice stored = ReadColumnChoice(key_);
    PrintSelCols.clear();
    // Decides where AlignCol() and PrintCol() point, so it must precede their use below. With 2
    // header rows, column 0 holds the source column number, 1 and 2 the header texts, 3 the
    // alignment and 4 the tick, five columns in all.
    headerRows_ = std::max(1, grid.fixedRows());
    const std::vector<ChooserRow> rows = ChooserRows(grid, showHiddenCol);

    colGrid_->setFixedRows(0);
    colGrid_->setFixedCols(0);
    colGrid_->setCols(headerRows_ + 3);
    colGrid_->setRows(static_cast<int>(rows.size()));
    colGrid_->setColHidden(0, true);
    colGrid_->setColDataType(PrintCol(), platform::Grid::BooleanType);
    colGrid_->setColComboList(AlignCol(), QStringLiteral("左|中|右"));
    colGrid_->setColWidth(AlignCol(), 600);
    colGrid_->setColWidth(PrintCol(), 600);
    const QFontMetrics fm(colGrid_->font());
    for (int r = 0; r < headerRows_; ++r) colGrid_->setColWidth(r + 1, 300);
    for (size_t n = 0; n < rows.size(); ++n) {
        const int row = static_cast<int>(n);
        colGrid_->setTextMatrix(row, 0, QString::number(rows[n].sourceCol));
        for (int r = 0; r < headerRows_; ++r) {
            const QString t = rows[n].headers.value(r);
            colGrid_->setTextMatrix(row, r + 1, t);
            const double need = fm.horizontalAdvance(t) * colGrid_->twipsPerPixel() + 100;
            if (colGrid_->colWidth(r + 1) < need) colGrid_->setColWidth(r + 1, need);
        }
        colGrid_->setRowHidden(row, rows[n].hidden);
    }
    // Stored ticks: the walk stops at the first row number beyond the list.
    for (const QString& item : stored.selCol.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int r = static_cast<int>(Module1::Val(item));
        // Command1_Click writes the row numbers in ascending order, so no valid one follows the
        // first that is too large. With 4 rows, a stored 0,2,6 ticks rows 0 and 2 and ends at 6.
        if (r > colGrid_->rows() - 1) break;
        if (r >= 0) colGrid_->setCellChecked(r, PrintCol(), true);
    }
    // Alignments are stored by position, one for each row, so empty parts must be kept. Rows
    // beyond the stored list get 中, and a part that is not an integer leaves the cell blank.
    const QStringList aligns = stored.locCol.isEmpty() ? QStringList() : stored.locCol.split(QLatin1Char(','));
    for (int r = 0; r < colGrid_->rows(); ++r) {
        QString text = QStringLiteral("中");
        if (r < aligns.size()) {
            bool ok = false;
            const int code = aligns[r].trimmed().toInt(&ok);
            text = ok ? ModSub::AlignText(code) : QString();
        }
        colGrid_->setTextMatrix(r, AlignCol(), text);
    }
    colGrid_->setEditable(true);

    page_->show(ReadPageChoice(key_));
    // These two shared values take the stored figures already here, so they change even if the
    // dialog is then cancelled.
    PrintFontSize = stored.fontSize;
    PrintTableHeight = stored.tableHeight;
    fontSize_->setCurrentText(NumberText(PrintFontSize));
    tableHeight_->setCurrentText(NumberText(PrintTableHeight));
}

void FrmPrintCol::InitGrid(const platform::Grid& grid, platform::PrintEngine& vp, bool showHiddenCol,
                           const QString&) {
    DlgCancel = false;
    engine_ = &vp;
    page_->setEngine(&vp);
    load(grid, showHiddenCol);
    platform::showModal(*this);
}

// The checks all come before apply and the writes, so a refused OK leaves the stored settings as
// they were and the dialog open.
void FrmPrintCol::Command1_Click() {
    if (page_->selectedCode() < 0) {
        platform::msgBox(QStringLiteral("请选择打印机!"), platform::MsgIcon::Information, platform::MsgButtons::Ok,
                         AppTitle);
        return;
    }
    // cols takes the source column numbers to print, rows the list positions that restore the
    // ticks, and aligns one code per row, unticked and hidden ones included, to keep its
    // positions. If rows 0 to 2 stand for columns 1, 3 and 4 and the middle one is unticked, cols
    // is 1,4, rows is 0,2 and aligns has three entries.
    QStringList cols, rows, aligns;
    for (int i = 0; i < colGrid_->rows(); ++i) {
        if (!colGrid_->rowHidden(i) && colGrid_->cellChecked(i, PrintCol())) {
            cols << colGrid_->textMatrix(i, 0);
            rows << QString::number(i);
        }
        aligns << QString::number(ModSub::AlignValue(colGrid_->textMatrix(i, AlignCol())));
    }
    if (rows.isEmpty()) {
        platform::msgBox(QStringLiteral("请选择要打印的列名称!"), platform::MsgIcon::Information,
                         platform::MsgButtons::Ok, AppTitle);
        return;
    }
    if (!page_->checkSize()) return;
    // A row height or font size that is no number would print an empty table.
    if (!(Module1::Val(fontSize_->currentText()) > 0) || !(Module1::Val(tableHeight_->currentText()) > 0)) {
        platform::msgBox(QStringLiteral("请输入正确的表格高度和字体大小!"), platform::MsgIcon::Information,
                         platform::MsgButtons::Ok, AppTitle);
        return;
    }
    ColumnChoice choice;
    choice.selCol = rows.join(QLatin1Char(','));
    choice.locCol = aligns.join(QLatin1Char(','));
    choice.fontSize = Module1::Val(fontSize_->currentText());
    choice.tableHeight = Module1::Val(tableHeight_->currentText());
    const PageChoice page = page_->apply();
    WriteColumnChoice(key_, choice);
    WritePageChoice(key_, page, page_->paperVisible());
    PrintSelCols = cols.join(QLatin1Char(','));
    PrintFontSize = choice.fontSize;
    PrintTableHeight = choice.tableHeight;
    PrintSelRows = choice.selCol;
    PrintColAligns = choice.locCol;
    accept();
}

// Only DlgCancel needs setting here, as load has already emptied PrintSelCols.
void FrmPrintCol::Command2_Click() {
    DlgCancel = true;
    reject();
}

}  // namespace printing
