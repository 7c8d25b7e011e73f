/*
 * Shows the rows of a query in a list that the user can narrow by conditions and pick from, one
 * row or several ticked ones. ColHeaders sets the columns, and ColRule any value rules, before
 * LoadDB opens the recordset, fills the list and runs the dialog. A new filter column or value
 * leads to RunFilter, which filters the open recordset and has FillList rebuild the list. The
 * flags configuring_, adding_ and filling_ hold back handlers while the code itself changes
 * controls. The answer goes out through DlgResult, DlgResultNo and DlgCancel.
 */
#include "framework/FrmResult.h"

#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/Module1.h"
#include "core/ValueRule.h"
#include "platform/DbError.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "platform/Recordset.h"
#include "platform/iTDB.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

const QString All = QStringLiteral("<全部>");
const QStringList Operators = {QStringLiteral("="), QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("<>")};

// Takes 15 twips to the pixel, which is 96 dpi, whatever the screen: px(9570) is 638.
int px(double twips) { return static_cast<int>(std::lround(twips / 15.0)); }

void notice(const QString& text) {
    platform::msgBox(text, platform::MsgIcon::Information, platform::MsgButtons::Ok, QStringLiteral("提示"));
}

// The find style of an operator: "=" finds text that contains the value.
int findStyleOf(const QString& op) {
    if (op == QLatin1String(">=")) return 6;
    if (op == QLatin1String("<=")) return 7;
    if (op == QLatin1String("<>")) return 3;
    // Reached by "=" and by an operator text that none of the lines above knows.
    return 1;
}

}  // namespace

FrmResult::FrmResult(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint) {
    setObjectName(QStringLiteral("FrmResult"));
    setWindowTitle(QStringLiteral("查询结果"));
    resize(px(9570), px(5475));

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(px(30), px(30), px(30), px(100));
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    rowsLayout_ = new QGridLayout(Frame1);
    rowsLayout_->setContentsMargins(px(120), px(60), px(120), px(60));
    rowsLayout_->setHorizontalSpacing(2);
    rowsLayout_->setVerticalSpacing(2);
    rowsLayout_->setColumnStretch(2, 1);
    main->addWidget(Frame1);

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setAlternatingRowColors(true);
    ListView1->header()->setSectionsClickable(true);
    main->addWidget(ListView1, 1);

    auto* buttons = new QHBoxLayout;
    Check1 = new QCheckBox(QStringLiteral("全选"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Command1 = new QPushButton(QStringLiteral("确定(&OK)"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFixedSize(px(1455), px(375));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("取消(&C)"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setFixedSize(px(1455), px(375));
    CmdFind = new QPushButton(QStringLiteral("过滤"), this);
    CmdFind->setObjectName(QStringLiteral("CmdFind"));
    CmdFind->hide();
    buttons->addWidget(Check1);
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    buttons->addSpacing(px(900));
    buttons->addWidget(Command2);
    buttons->addStretch(1);
    main->addSpacing(px(200) - main->spacing());
    main->addLayout(buttons);

    // Created before the first layoutRows call, which places this button beside the last filter
    // row.
    butAdd = new QToolButton(Frame1);
    butAdd->setObjectName(QStringLiteral("butAdd"));
    butAdd->setText(QStringLiteral("+"));
    butAdd->setToolTip(QStringLiteral("添加过滤条件"));
    butAdd->setFixedSize(px(300), px(300));

    rows_[0] = makeRow(0);
    // Row 0 stays for the life of the dialog: its delete button is hidden and RemoveFilterRow
    // refuses it. Other methods rely on this when they read rows_.begin() without a check.
    rows_[0].mFind->setCaption(QStringLiteral("过滤查询:"));
    rows_[0].ButDel->hide();
    layoutRows();

    connect(butAdd, &QToolButton::clicked, this, &FrmResult::AddFilterRow);
    connect(CmdFind, &QPushButton::clicked, this, &FrmResult::RunFilter);
    connect(Command1, &QPushButton::clicked, this, &FrmResult::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FrmResult::Command2_Click);
    connect(Check1, &QCheckBox::clicked, this, &FrmResult::Check1_Click);
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (!checkBoxes_) Command1_Click();
    });
    connect(ListView1, &QTreeWidget::itemChanged, this, &FrmResult::onItemChanged);
    connect(ListView1->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        sortColumn_ = column;
        ListView1->sortItems(column, Qt::AscendingOrder);
    });

    // Until OK the caller reads the pick list as cancelled.
    DlgResultNo = 0;
    DlgCancel = true;
    filterBuilder_.setInitForm(this);
    filterBuilder_.setDBType(1);
}

FrmResult::~FrmResult() = default;

// ---------------------------------------------------------------- columns and rules

void FrmResult::ColHeaders(const QString& LSTitle) {
    // Only the first row's column box is filled here; AddFilterRow copies its items into each
    // later row. configuring_ keeps the box's Change signals from starting a filter run meanwhile.
    FilterRow& first = rows_.begin()->second;
    configuring_ = true;
    first.mFind->Clear();
    for (const QString& part : LSTitle.split(u'|')) {
        if (part.isEmpty()) continue;
        first.mFind->AddItem(part.section(u',', 0, 0).trimmed());
    }
    configuring_ = false;
    ModSub::SetListViewCols(ListView1, LSTitle);
    rules_ = QStringList();
    // One entry more than there are columns, because rules are numbered by query field and field 0
    // is the row's key. Three columns give entries 0 to 3, and the rule of list column 0 is entry
    // 1. Setting new headers drops the rules set before, so ColRule has to be called after
    // ColHeaders.
    for (int i = 0; i <= ListView1->columnCount(); ++i) rules_ << QString();
    rulesSized_ = true;
    first.FindStyle->setCurrentIndex(0);
}

QString FrmResult::ColRule(int col) const {
    if (!rulesSized_ || col < 0 || col >= rules_.size()) throw std::out_of_range("FrmResult.ColRule: no such column");
    return rules_.at(col);
}

void FrmResult::ColRule(int col, const QString& rule) {
    if (!rulesSized_ || col < 0 || col >= rules_.size()) throw std::out_of_range("FrmResult.ColRule: no such column");
    rules_[col] = rule;
}

// The highest index ColRule accepts, which equals the number of list columns; entry 0 is left out
// of the count.
int FrmResult::ColRuleCount() const {
    if (!rulesSized_) throw std::out_of_range("FrmResult.ColRuleCount: no columns yet");
    return static_cast<int>(rules_.size()) - 1;
}

QString FrmResult::RuleToText(int col, const QString& text) const {
    // Unlike ColRule, an index outside the rules is no error here: the text comes back unchanged.
    if (col < 0 || col >= rules_.size()) return text;
    return ValueRule::ToText(rules_.at(col), text);
}

QString FrmResult::TextToRule(int col, const QString& text) const {
    if (col < 0 || col >= rules_.size()) return text;
    return ValueRule::ToCode(rules_.at(col), text);
}

// Gives 1 for a number, 2 for a date and 0 for anything else, the values onColumnChosen switches
// on. A field of kind Other is judged by its value in the current row, so the answer depends on
// where the recordset stands; without a current row it counts as text.
int FrmResult::GetRsType(const platform::Recordset& rs, int index) {
    switch (rs.field(index).kind) {
    case platform::FieldKind::Real:
    case platform::FieldKind::Integer: return 1;
    case platform::FieldKind::Date: return 2;
    case platform::FieldKind::Other: {
        // A computed field: judged by what it holds.
        if (rs.isOpen() && !rs.bof() && !rs.eof()) {
            const int type = rs.value(index).typeId();
            if (type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int) return 1;
        }
        return 0;
    }
    default: return 0;
    }
}

// Character keys are joined as they are: "A1" and "B2" give "A1,B2". Other keys are first turned
// into numbers. No keys give an empty string in both modes, which Command1_Click takes as nothing
// ticked.
QString FrmResult::ChosenKeys(const QStringList& keys, bool selectedIsChar) {
    if (selectedIsChar) return keys.join(u',');
    QStringList numbers;
    for (const QString& key : keys) numbers << Module1::SqlNumber(Module1::Val(key));
    return numbers.join(u'/');
}

// ---------------------------------------------------------------- loading and filling

void FrmResult::LoadDB(const QString& sql) {
    addedRows_ = 0;
    try {
        rs_ = std::make_unique<platform::Recordset>();
        rs_->open(sql, Conn);
        if (rs_->recordCount() == 0) {
            notice(QStringLiteral("没有找到所需的记录!"));
            return;
        }
        FillList();
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
        return;
    }
    // Reached only when the query gave rows and the list was filled. After an empty result or a
    // database error the dialog is not shown, and DlgCancel keeps the value it had.
    platform::showModal(*this);
}

QString FrmResult::cellText(int field, const QString& text) const {
    // Field 0 is the key and has no column, so field 3 is shown in list column 2. The first match
    // decides: a format kept with the column header, then the yes/no words, then the field's value
    // rule. The yes/no words start at field 2; a "True" in field 1 goes on to its rule.
    const int column = field - 1;
    const QString format = ModSub::ListViewHeaderTag(ListView1, column);
    if (!format.isEmpty()) return Module1::FormatPattern(text, format);
    if (field >= 2 && text == QLatin1String("True")) return QStringLiteral("是");
    if (field >= 2 && text == QLatin1String("False")) return QStringLiteral("否");
    return RuleToText(field, text);
}

void FrmResult::FillList() {
    QList<double> ticks;
    if (checkBoxes_ && !ckItem_.isEmpty())
        for (const QString& key : ckItem_.split(u','))
            if (!key.trimmed().isEmpty()) ticks << Module1::Val(key);
    // Each field after the key needs a column: five fields need at least four. The check stands
    // before filling_ is set and the list is cleared, so a refusal leaves both untouched.
    if (rs_->recordCount() > 0 && rs_->fieldCount() - 1 > ListView1->columnCount())
        throw platform::DbError(QStringLiteral("查询的字段多于列表的列。"));
    filling_ = true;
    ListView1->clear();
    ticked_ = 0;
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    if (rs_->recordCount() > 0) rs_->moveFirst();
    for (; !rs_->eof(); rs_->moveNext()) {
        const QString key = Module1::FieldText(rs_->value(0));
        // A row without a key is left out, since OK would have nothing to return for it.
        if (key.isEmpty()) continue;
        auto* item = new QTreeWidgetItem;
        // The "A" before the key is taken off again by mid(1) in Command1_Click; the two must
        // change together.
        item->setData(0, ModSub::ListKeyRole, u'A' + key);
        item->setIcon(0, icon);
        for (int f = 1; f < rs_->fieldCount(); ++f) {
            item->setText(f - 1, cellText(f, Module1::FieldText(rs_->value(f))));
            item->setTextAlignment(f - 1, Qt::Alignment(ListView1->headerItem()->textAlignment(f - 1)));
        }
        if (checkBoxes_) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // Keys are matched with ckItem_ by numeric value, not by text. Rows ticked here are
            // counted at once, so that the limit in onItemChanged includes them.
            const bool tick = ticks.contains(Module1::Val(key));
            item->setCheckState(0, tick ? Qt::Checked : Qt::Unchecked);
            if (tick) ++ticked_;
        }
        ListView1->addTopLevelItem(item);
    }
    // A rebuilt list comes in the recordset's order, so the column the user last sorted by is
    // applied again.
    if (sortColumn_ >= 0) ListView1->sortItems(sortColumn_, Qt::AscendingOrder);
    filling_ = false;
}

// ---------------------------------------------------------------- filter rows

FrmResult::FilterRow FrmResult::makeRow(int k) {
    FilterRow row;
    row.mFind = new iTDB(Frame1);
    row.mFind->setObjectName(QStringLiteral("mFind%1").arg(k));
    row.mFind->setiType(iTDB::DropDown);
    row.mFind->setComboStyle(iTDB::ListOnly);
    row.mFind->setFixedWidth(px(3015));
    row.FindStyle = new QComboBox(Frame1);
    row.FindStyle->setObjectName(QStringLiteral("FindStyle%1").arg(k));
    row.FindStyle->addItems(Operators);
    row.FindStyle->setCurrentIndex(0);
    row.FindStyle->setFixedWidth(px(750));
    row.txtFind = new iTDB(Frame1);
    row.txtFind->setObjectName(QStringLiteral("txtFind%1").arg(k));
    row.txtFind->setMinimumWidth(px(3735));
    row.ButDel = new QToolButton(Frame1);
    row.ButDel->setObjectName(QStringLiteral("ButDel%1").arg(k));
    row.ButDel->setText(QStringLiteral("×"));
    row.ButDel->setToolTip(QStringLiteral("删除该过滤条件"));
    row.ButDel->setFixedSize(px(300), px(300));
    // Connected after the setup above, so that building a row calls no handler. The handlers
    // capture the index k and look the row up again through Row, which gives null once the row is
    // gone; a late signal from a removed row then does nothing.
    connect(row.mFind, &iTDB::Change, this, [this, k] { onColumnChosen(k); });
    connect(row.FindStyle, &QComboBox::currentIndexChanged, this, [this, k] { applyOperator(k); });
    connect(row.txtFind, &iTDB::Change, this, [this, k] { onValueChanged(k); });
    connect(row.ButDel, &QToolButton::clicked, this, [this, k] { RemoveFilterRow(k); });
    return row;
}

void FrmResult::layoutRows() {
    // Rows are put back in index order, closing any gap a removed row left.
    for (auto& [k, row] : rows_)
        for (QWidget* w : {static_cast<QWidget*>(row.mFind), static_cast<QWidget*>(row.FindStyle),
                           static_cast<QWidget*>(row.txtFind), static_cast<QWidget*>(row.ButDel)})
            rowsLayout_->removeWidget(w);
    rowsLayout_->removeWidget(butAdd);
    int line = 0;
    for (auto& [k, row] : rows_) {
        rowsLayout_->addWidget(row.mFind, line, 0);
        rowsLayout_->addWidget(row.FindStyle, line, 1);
        rowsLayout_->addWidget(row.txtFind, line, 2);
        rowsLayout_->addWidget(row.ButDel, line, 4);
        ++line;
    }
    // The add button stands at the right of the last row.
    rowsLayout_->addWidget(butAdd, line - 1, 3);
}

const FrmResult::FilterRow* FrmResult::Row(int k) const {
    const auto it = rows_.find(k);
    return it == rows_.end() ? nullptr : &it->second;
}

QList<int> FrmResult::RowIndexes() const {
    QList<int> indexes;
    for (const auto& entry : rows_) indexes << entry.first;
    return indexes;
}

void FrmResult::AddFilterRow() {
    const iTDB* columns = rows_.begin()->second.mFind;
    // At most one filter row for each column: with three columns, a fourth row is refused.
    if (static_cast<int>(rows_.size()) >= columns->ListCount()) {
        platform::msgBox(QStringLiteral("不能添加查询,超多列数"), platform::MsgIcon::Information,
                         platform::MsgButtons::Ok, AppTitle);
        return;
    }
    adding_ = true;
    // A removal does not lower the counter. With rows 0, 1 and 2 and row 1 removed, the next index
    // is 3; the row count would give 2, which is still in use.
    const int k = ++addedRows_;
    FilterRow row = makeRow(k);
    configuring_ = true;
    for (const QString& title : columns->Items()) row.mFind->AddItem(title);
    row.txtFind->setText(QString());
    configuring_ = false;
    rows_[k] = row;
    layoutRows();
    adding_ = false;
}

void FrmResult::RemoveFilterRow(int k) {
    const auto it = rows_.find(k);
    if (it == rows_.end() || k == rows_.begin()->first) return;
    // Copied before the erase, which destroys the map's entry; the widget pointers are still
    // needed below.
    FilterRow row = it->second;
    rows_.erase(it);
    for (QWidget* w : {static_cast<QWidget*>(row.mFind), static_cast<QWidget*>(row.FindStyle),
                       static_cast<QWidget*>(row.txtFind), static_cast<QWidget*>(row.ButDel)}) {
        rowsLayout_->removeWidget(w);
        // This runs inside the clicked signal of the row's own delete button, so the widgets may
        // only be destroyed once control is back in the event loop. Until then they are hidden.
        w->deleteLater();
        w->hide();
    }
    layoutRows();
    // The removed condition no longer counts, so the list is built again from the remaining rows.
    RunFilter();
}

void FrmResult::applyOperator(int k) {
    // Passes the operator to the value box, which is where RunFilter's builder gets its conditions
    // from. The callers that filter do this first, so that the filter is built with the operator
    // now shown.
    const FilterRow* row = Row(k);
    if (row) row->txtFind->setfindstyle(findStyleOf(row->FindStyle->currentText()));
}

void FrmResult::onColumnChosen(int k) {
    if (configuring_) return;
    const FilterRow* row = Row(k);
    if (!row || !rs_) return;
    const int p = row->mFind->ListIndex();
    if (p < 0) return;
    iTDB* value = row->txtFind;
    // The steps below change the value box several times, and each change could call
    // onValueChanged. The flag holds those back, and one RunFilter at the end does the work.
    configuring_ = true;
    try {
        // The column box lists the columns without the key field, so its entry 0 is field 1 of the
        // query.
        const int field = p + 1;
        if (field >= rs_->fieldCount()) throw platform::DbError(QStringLiteral("查询结果中没有第%1列。").arg(field));
        value->setFName(rs_->field(field).name);
        value->setFType(GetRsType(*rs_, field));
        // A value typed for the column before means nothing for this one.
        value->setText(QString());
        value->Clear();
        switch (value->FType()) {
        case 0: {
            // A text column with a value rule offers the rule's texts to choose from, headed by
            // the entry for all and starting on it; without a rule the value is typed freely.
            const QString rule = field < rules_.size() ? rules_.at(field) : QString();
            value->setShowRule(rule);
            if (rule.isEmpty()) {
                value->setiType(iTDB::TextBox);
            } else {
                value->setComboStyle(iTDB::ListOnly);
                value->setiType(iTDB::DropDown);
                value->AddItem(All);
                for (const QString& text : ValueRule::Texts(rule)) value->AddItem(text);
                value->setListIndex(0);
            }
            break;
        }
        case 1:
            value->setShowRule(QString());
            value->setiType(iTDB::TextBox);
            break;
        default:
            value->setShowRule(QString());
            value->setiType(iTDB::DateBox);
            value->setText(QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
            value->setText(QString());
            break;
        }
    } catch (const platform::DbError& e) {
        // Cleared on this path too, or later changes in the filter rows would be ignored. The list
        // is not filtered again after an error.
        configuring_ = false;
        Module1::ShowErr(e.message());
        return;
    }
    configuring_ = false;
    if (adding_) return;
    applyOperator(k);
    RunFilter();
}

void FrmResult::onValueChanged(int k) {
    if (configuring_ || adding_) return;
    applyOperator(k);
    RunFilter();
}

void FrmResult::RunFilter() {
    if (!rs_ || !rs_->isOpen()) return;
    QList<iTDB*> values;
    for (const auto& entry : rows_) values << entry.second.txtFind;
    // Kept so that a filter the recordset refuses can be undone. If even the old one is refused,
    // the filter is removed altogether. In both cases the method returns before FillList, so the
    // shown rows stay.
    const QString previous = rs_->filter();
    try {
        rs_->setFilter(filterBuilder_.GetArraySQL(values));
    } catch (const platform::DbError& e) {
        // The list stays as it was.
        try {
            rs_->setFilter(previous);
        } catch (const platform::DbError&) {
            rs_->setFilter(QString());
        }
        Module1::ShowErr(e.message());
        return;
    }
    try {
        FillList();
    } catch (const platform::DbError& e) {
        // FillList may have thrown before its last line, and a filling_ left on would make
        // onItemChanged ignore the user's ticks.
        filling_ = false;
        Module1::ShowErr(e.message());
    }
}

// ---------------------------------------------------------------- choosing

void FrmResult::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Decided at showing and not in the constructor, because the caller can only ask for check
    // boxes once the dialog exists.
    Check1->setVisible(checkBoxes_);
    fitColumnsToList();
}

// Each column as wide as its caption and the texts of its first screen of rows
// (up to a sensible limit), and the dialog wide enough, within the screen, to
// show every column without scrolling sideways.
void FrmResult::fitColumnsToList() {
    constexpr int widest = 300;
    int total = 0;
    for (int c = 0; c < ListView1->columnCount(); ++c) {
        ListView1->resizeColumnToContents(c);
        if (ListView1->columnWidth(c) > widest) ListView1->setColumnWidth(c, widest);
        total += ListView1->columnWidth(c);
    }
    // With columns of 900 pixels in a viewport of 620, a dialog 638 wide grows by 280 to 918. The
    // limit below leaves room for the window frame, so the dialog with its borders fits the
    // screen. It is never made narrower.
    const int missing = total - ListView1->viewport()->width();
    if (missing <= 0) return;
    int room = width() + missing;
    if (QScreen* s = screen())
        room = std::min(room, s->availableGeometry().width() - (frameGeometry().width() - width()));
    if (room > width()) resize(room, height());
}

void FrmResult::Check1_Click(bool checked) {
    // Holds back onItemChanged for each row; ticked_ is set in one go afterwards.
    filling_ = true;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        ListView1->topLevelItem(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    filling_ = false;
    ticked_ = checked ? ListView1->topLevelItemCount() : 0;
}

void FrmResult::onItemChanged(QTreeWidgetItem* item) {
    if (filling_ || !bMaxSel_ || !checkBoxes_) return;
    const bool on = item->checkState(0) == Qt::Checked;
    ticked_ += on ? 1 : -1;
    // With a limit of 2, a third tick brings the count to 3, is taken back, and the count returns
    // to 2. filling_ is set around the untick because it raises itemChanged again, which would
    // lower the count a second time.
    if (on && ticked_ > maxNums_) {
        filling_ = true;
        item->setCheckState(0, Qt::Unchecked);
        filling_ = false;
        --ticked_;
        notice(QStringLiteral("已达到最多选项,不能在选择!"));
    }
}

void FrmResult::Command1_Click() {
    DlgResult.clear();
    if (checkBoxes_) {
        QStringList keys;
        for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = ListView1->topLevelItem(i);
            if (item->checkState(0) == Qt::Checked) keys << ModSub::ListItemKey(item).mid(1);
        }
        DlgResult = ChosenKeys(keys, selectedIsChar_);
        // The dialog stays open so that the user can still tick a row; DlgCancel is not touched.
        if (DlgResult.isEmpty()) {
            notice(QStringLiteral("没有选择项目！"));
            return;
        }
        DlgCancel = false;
        accept();
        return;
    }
    const QTreeWidgetItem* item = ListView1->currentItem();
    // The current item can be one that is not selected, and that is no choice of the user.
    if (!item || !item->isSelected()) {
        notice(QStringLiteral("没有选择项目！"));
        return;
    }
    const QString key = ModSub::ListItemKey(item).mid(1);
    const double number = std::nearbyint(Module1::Val(key));
    // A key too large for an int gives 0 here, and so does one without a number: "12" gives 12,
    // "2147483647" gives 0. DlgResult carries the key's full text in either case.
    DlgResultNo = std::fabs(number) < 2147483647.0 ? static_cast<int>(number) : 0;
    DlgResult = key;
    DlgCancel = false;
    accept();
}

void FrmResult::Command2_Click() {
    DlgResultNo = 0;
    DlgCancel = true;
    reject();
}
