/*
 * Shows a table of cells in a Qt table view while keeping the current cell, the selected block and
 * the open edit itself. GridView hands keys, mouse and editor events to the Grid; moves go through
 * moveTo, and syncView copies the result into the view's selection. GridDelegate paints the cells
 * and runs an edit: gateEdit allows it, editorCreated records it, setModelData writes the text and
 * editorClosed ends it. The Grid's row numbers count the fixed rows and the model's do not, so
 * fixedRows() is added or taken off wherever the two meet. Column widths are kept in twips beside
 * the view's pixels.
 */
#include "platform/Grid.h"

#include "platform/GridModel.h"
#include "platform/Recordset.h"
#include "platform/TextRoom.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStandardItemModel>
#include <QStaticText>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <functional>

namespace platform {

// The item view inside a Grid: every key, mouse and edit event goes to the Grid,
// which keeps the current cell and the selected block itself.
class GridView : public QTableView {
public:
    explicit GridView(Grid* grid) : QTableView(grid), grid_(grid) {}

    // Opens the protected edit call to the Grid. It lands in the override below, so gateEdit is
    // asked for these edits too.
    bool startEdit(const QModelIndex& index, EditTrigger trigger, QEvent* event) { return edit(index, trigger, event); }
    // Ends the open edit, keeping what was typed.
    void endEdit() {
        // The commit must come before the close: closing ends the edit as it stands, and text not
        // yet written to the model would be lost.
        if (QWidget* editor = grid_->editor_.data()) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
    // Hands the focus on to the form's next (or previous) control, past the
    // grid's own stepping through its cells.
    void leave(bool next) { QAbstractScrollArea::focusNextPrevChild(next); }

protected:
    // The base class is not called for keys and mouse: it would move the view's own current index
    // and selection without the Grid knowing.
    void keyPressEvent(QKeyEvent* e) override { grid_->viewKeyPress(e); }
    void mousePressEvent(QMouseEvent* e) override { grid_->viewMousePress(e); }
    void mouseMoveEvent(QMouseEvent* e) override { grid_->viewMouseMove(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { grid_->viewMouseRelease(e); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { grid_->viewDoubleClick(e); }
    void focusOutEvent(QFocusEvent* e) override {
        QTableView::focusOutEvent(e);
        grid_->viewFocusOut();
    }
    // Raises beforeEdit, by way of gateEdit, before an editor opens. An open edit or an invalid
    // index is turned down first, so the signal does not go out for an edit that cannot start.
    // NoEditTriggers only offers the event to the delegate and opens nothing, so it passes
    // unasked.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
        if (trigger == NoEditTriggers) return QTableView::edit(index, trigger, event);
        if (state() == EditingState || !index.isValid()) return false;
        if (!grid_->gateEdit(grid_->model_->gridRow(index), index.column())) return false;
        return QTableView::edit(index, trigger, event);
    }
    void commitData(QWidget* editor) override {
        committed_ = true;
        QTableView::commitData(editor);
    }
    // Ends an edit in a fixed order: the view drops the editor, editorClosed clears the Grid's
    // record and raises afterEdit, and only then is the Tab or Enter that ended it played as a key
    // press. viewKeyPress ignores these keys while an editor is recorded, so an earlier replay
    // would move nothing.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
        const bool committed = committed_;
        committed_ = false;
        const bool next = hint == QAbstractItemDelegate::EditNextItem;
        const bool previous = hint == QAbstractItemDelegate::EditPreviousItem;
        // Enter inside an editor commits with this hint.
        const bool enter = hint == QAbstractItemDelegate::SubmitModelCache;
        // Tab or Enter inside an editor ends the edit; the Grid moves the cell itself,
        // once: an editor that an earlier step already closed moves nothing.
        const bool open = editor == grid_->editor_.data();
        // Left as it is, the next or previous hint would make the view choose and open the
        // neighbouring cell by its own rules, beside the Grid's step.
        if (next || previous || enter) hint = QAbstractItemDelegate::NoHint;
        QTableView::closeEditor(editor, hint);
        grid_->editorClosed(editor, committed);
        if (open && (next || previous || enter)) {
            // Shift+Tab is replayed as Key_Backtab without a modifier; viewKeyPress takes the
            // direction from the key alone.
            const Qt::Key key = enter ? Qt::Key_Return : next ? Qt::Key_Tab : Qt::Key_Backtab;
            QKeyEvent step(QEvent::KeyPress, key, Qt::NoModifier);
            grid_->viewKeyPress(&step);
        }
    }

private:
    Grid* grid_;
    bool committed_ = false;
};

namespace {

// A list editor that reports when its list opens. Its current entry is the
// one the user picked: in the open list (by mouse, or moving with the keys and
// Enter) or with the arrow keys in the box, never one found for typed text.
class GridCombo : public QComboBox {
public:
    GridCombo(QWidget* parent, std::function<void()> onDropDown)
        : QComboBox(parent), onDropDown_(std::move(onDropDown)) {}
    // Lets the user type text the list lacks. The box would make the first entry
    // showing the text current when the text is committed or the field loses the
    // focus (to its own open list too): a choice the user never made.
    void acceptTyping() {
        // Comes first because it creates the line edit whose connections to the box are cut below.
        // Only those to the box go; connections made to other objects stay.
        setEditable(true);
        QObject::disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
        QObject::disconnect(lineEdit(), &QLineEdit::returnPressed, this, nullptr);
    }
    void showPopup() override {
        // Called before the list is measured, so entries that a handler changes count for its
        // width.
        if (onDropDown_) onDropDown_();
        Grid::widenListToEntries(*this);
        // Done at the first opening, when createEditor has already put the final view in place.
        // Keys arrive at the view and mouse events at its viewport, so both are watched.
        if (!watchingList_) {
            view()->installEventFilter(this);
            view()->viewport()->installEventFilter(this);
            watchingList_ = true;
        }
        // With no entry current the list opens with none current, although its
        // view makes the first one current when it takes the focus: Enter before
        // the user moves in the list picks nothing.
        untouched_ = currentIndex() < 0;
        QComboBox::showPopup();
        if (untouched_) view()->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Alt+Up closes the open list without a pick, as Alt+Down and F4 do; the
        // list would take it for Up and make its first entry current.
        if (watchingList_ && watched == view() &&
            (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_Up && (k->modifiers() & Qt::AltModifier)) {
                // Accepting the override keeps a shortcut from taking the key; it then arrives as
                // an ordinary key press, and that one closes the list.
                if (event->type() == QEvent::ShortcutOverride) k->accept();
                else hidePopup();
                return true;
            }
        }
        // Enter picks an entry only after the user has done something in the list. A key other
        // than Enter, Escape or a bare modifier counts as that, and so does a mouse move or press
        // over the entries; until then Enter just closes a list that opened with no entry current.
        if (watchingList_ && watched == view() && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (untouched_ || !view()->currentIndex().isValid()) {
                    hidePopup();
                    return true;
                }
            } else if (key != Qt::Key_Escape && key != Qt::Key_Shift && key != Qt::Key_Control &&
                       key != Qt::Key_Alt && key != Qt::Key_Meta) {
                untouched_ = false;
            }
        } else if (watchingList_ && watched == view()->viewport() &&
                   (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress)) {
            untouched_ = false;
        }
        return QComboBox::eventFilter(watched, event);
    }
    // The pixels of a box `size` big that are not its text field: the frame
    // and the drop arrow, as the style places them.
    int besideText(QSize size) const {
        QStyleOptionComboBox option;
        initStyleOption(&option);
        // The asked size replaces the widget's own, which may still be the old one while placeOver
        // is working out where the editor goes.
        option.rect = QRect(QPoint(0, 0), size);
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        return size.width() - field.width();
    }

private:
    std::function<void()> onDropDown_;
    bool watchingList_ = false;
    bool untouched_ = false;
};

// Makes a value fit for one field of a combo list: a bar becomes the full-width bar U+FF5C and a
// tab becomes a space, so that parseList finds as many items and fields as buildComboList wrote.
QString listSafe(QString text) {
    // The list format has no escape: a field may not carry the item or field separators.
    text.replace(u'|', QChar(0xFF5C));
    text.replace(u'\t', u' ');
    return text;
}

}  // namespace

// Draws the cells and builds, fills and reads the editors. What the Grid must know of an edit is
// left in its fields: the list entries in lastItems_, the chosen entry in comboIndex_ and
// comboPicked_, and the editor itself through editorCreated.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(Grid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    // Set by viewKeyPress around a startEdit that a typed character causes. setEditorData then
    // leaves the field empty, so the character replaces the old text instead of joining it.
    bool typedStart = false;

    // A plain one-line text that fits its cell is drawn from a layout prepared
    // once per text: the glyphs and places the style gives it, without shaping
    // the text again at every paint (a document's lines grid repaints every
    // cell at each step through the list). Check marks, pictures, wrapping, the
    // focused or edited cell, text to shorten and style sheets go to the style.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        if (!paintPlainText(painter, opt, style))
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const int row = grid_->model_->gridRow(index);
        const int col = index.column();
        // A list in comboList_ goes before the column's own. It is read after gateEdit has raised
        // beforeEdit, so a list set by a handler there already counts for this edit.
        const QString list = grid_->comboList_.isEmpty() ? grid_->colComboList(col) : grid_->comboList_;
        const Grid::ParsedList parsed = Grid::parseList(list);
        // Outlives the editor: comboItemData looks up an entry's hidden data here after the edit
        // has ended, until the next editor is created.
        grid_->lastItems_ = parsed.items;
        QWidget* editor = nullptr;
        bool isList = false;
        if (parsed.button) {
            auto* box = new QWidget(parent);
            auto* layout = new QHBoxLayout(box);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            auto* line = new QLineEdit(box);
            // lineOf finds the inner line by this name; without it the button editor would be
            // neither filled nor read.
            line->setObjectName(QStringLiteral("text"));
            line->setFrame(false);
            auto* button = new QToolButton(box);
            button->setText(QStringLiteral("…"));
            Grid* grid = grid_;
            // The cell's numbers are copied into the handler, so the signal names the cell this
            // editor was opened for, wherever the current cell is by then.
            QObject::connect(button, &QToolButton::clicked, grid,
                             [grid, row, col] { emit grid->cellButtonClick(row, col); });
            layout->addWidget(line, 1);
            layout->addWidget(button);
            // The view gives the focus to the box, which passes it on to the line. The view
            // filters the box alone, so the line gets the delegate's filter as well; otherwise
            // keys the line uses up would not be reported by keyDownEdit.
            box->setFocusProxy(line);
            line->installEventFilter(const_cast<GridDelegate*>(this));
            editor = box;
        } else if (!parsed.items.empty() || parsed.editable) {
            Grid* grid = grid_;
            auto* combo = new GridCombo(parent, [grid, row, col] { emit grid->comboDropDown(row, col); });
            if (parsed.editable) combo->acceptTyping();
            // Typed text goes to the cell; it must not also become an entry, since the entries'
            // numbers have to match lastItems_.
            combo->setInsertPolicy(QComboBox::NoInsert);
            // The first item sets the number of columns. A shorter item is filled up with empty
            // text by value(), and fields beyond the number are not shown.
            const int fields = parsed.items.empty() ? 1 : static_cast<int>(parsed.items.front().fields.size());
            if (fields > 1) {
                auto* m = new QStandardItemModel(static_cast<int>(parsed.items.size()), fields, combo);
                for (int i = 0; i < static_cast<int>(parsed.items.size()); ++i)
                    for (int k = 0; k < fields; ++k)
                        m->setItem(i, k, new QStandardItem(parsed.items[i].fields.value(k)));
                auto* popup = new QTableView(combo);
                popup->horizontalHeader()->hide();
                popup->verticalHeader()->hide();
                popup->setSelectionBehavior(QAbstractItemView::SelectRows);
                popup->setShowGrid(false);
                // The order counts: setView gives the list the combo's model, and only then are
                // there columns to fit to their contents further down.
                combo->setModel(m);
                combo->setView(popup);
                // The bound column is the one the box shows, so it is also the one searched for
                // the cell's text and written back to the cell. The clamp covers a mark beyond the
                // columns there are.
                combo->setModelColumn(std::clamp(parsed.boundField, 0, fields - 1));
                popup->resizeColumnsToContents();
                popup->setMinimumWidth(popup->horizontalHeader()->length() + 4);
            } else {
                for (const auto& item : parsed.items) combo->addItem(item.fields.value(0));
            }
            if (grid_->comboBack_.isValid()) {
                QPalette p = combo->view()->palette();
                p.setColor(QPalette::Base, grid_->comboBack_);
                combo->view()->setPalette(p);
            }
            if (combo->lineEdit()) combo->lineEdit()->installEventFilter(const_cast<GridDelegate*>(this));
            editor = combo;
            isList = true;
        } else {
            auto* line = new QLineEdit(parent);
            line->setFrame(false);
            editor = line;
        }
        editor->setFont(grid_->view_->font());
        // The editor grows with what is typed or chosen in it.
        const QPersistentModelIndex cell(index);
        // The persistent index turns invalid when the model drops the cell; the editor is then
        // left where it stands.
        const auto refit = [this, editor, cell] {
            if (cell.isValid()) editor->setGeometry(placeOver(editor, grid_->view_->visualRect(cell)));
        };
        // The editor is the receiver of these connections, so they end with it and refit cannot
        // run on a deleted one.
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            QObject::connect(combo, &QComboBox::currentTextChanged, editor, refit);
            if (combo->lineEdit()) QObject::connect(combo->lineEdit(), &QLineEdit::textChanged, editor, refit);
        } else if (QLineEdit* line = lineOf(editor)) {
            QObject::connect(line, &QLineEdit::textChanged, editor, refit);
        }
        // Comes last because setupEditWindow, raised in there, hands the editor to the form: its
        // font and parts must be in place. The cell's text follows later, through setEditorData.
        grid_->editorCreated(row, col, editor, isList);
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // An open editor holds the user's input: a later refresh of the cells (a
        // colour set while editing, say) must not put the old text back.
        if (editor->property("gridEditorFilled").toBool()) return;
        editor->setProperty("gridEditorFilled", true);
        const QString text = typedStart ? QString() : index.data(Qt::EditRole).toString();
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            const int found = combo->findText(text, Qt::MatchExactly);
            if (combo->isEditable()) {
                // No entry is chosen until the user picks one: the first entry that
                // shows the cell's text need not be the cell's (entries may share it).
                combo->setCurrentIndex(-1);
                combo->setEditText(text);
                // Kept even when a typed character opened the edit: setModelData compares with it
                // to tell the cell's own text from text typed anew.
                combo->setProperty("gridCellText", index.data(Qt::EditRole).toString());
            } else {
                // A fixed list needs a current entry, so text that no entry shows leaves the first
                // one current.
                combo->setCurrentIndex(found >= 0 ? found : 0);
            }
        } else if (auto* line = lineOf(editor)) {
            line->setText(text);
            if (!typedStart) line->selectAll();
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        QString text;
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            int i = combo->currentIndex();
            text = combo->currentText();
            // In an editable box the index counts only while the text still reads as its entry:
            // after picking "Box" and typing on to "Boxes" the index still stands, but it is no
            // longer a pick.
            const bool picked = i >= 0 && (!combo->isEditable() || text == combo->itemText(i));
            // Typed text that an entry shows reports the first entry showing it, as
            // found for the text rather than picked; the cell's own text typed
            // again, like leaving the list, reports none.
            if (!picked)
                i = combo->isEditable() && text != combo->property("gridCellText").toString()
                        ? combo->findText(text, Qt::MatchExactly)
                        : -1;
            // Left in the Grid for afterEdit, which comes after the editor has closed:
            // comboItemData falls back on this index when given a negative one.
            grid_->comboIndex_ = i;
            grid_->comboPicked_ = picked;
        } else if (auto* line = lineOf(editor)) {
            text = line->text();
        }
        model->setData(index, text, Qt::EditRole);
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override {
        editor->setGeometry(placeOver(editor, option.rect));
    }

    bool eventFilter(QObject* object, QEvent* event) override {
        // keyDownEdit goes out before the editor acts on the key, so for a Tab or Enter that ends
        // the edit the editor is still open and the cell still known.
        if (event->type() == QEvent::KeyPress && grid_->editRow_ >= 0 && event != lastKey_) {
            // A key the inner line edit leaves alone reaches the editor too: report it once.
            lastKey_ = event;
            auto* k = static_cast<QKeyEvent*>(event);
            emit grid_->keyDownEdit(grid_->editRow_, grid_->editCol_, k->key(), k->modifiers() & ~Qt::KeypadModifier);
        }
        // Commit and close work on the editor itself, never on a widget inside it; a
        // widget inside that loses the focus to the outside ends the edit as well.
        QWidget* editor = grid_->editor_.data();
        if (object != editor) {
            if (editor && event->type() == QEvent::FocusOut) return QStyledItemDelegate::eventFilter(editor, event);
            return false;
        }
        const bool handled = QStyledItemDelegate::eventFilter(object, event);
        // Enter commits a list's text without the list seeing the key: it would make
        // the first entry showing the typed text current, a choice the user never made.
        if (const auto* combo = qobject_cast<QComboBox*>(editor);
            combo && combo->isEditable() && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
        }
        return handled;
    }

private:
    // The address of the key event last reported. It is only compared and must not be read
    // through, as the event does not outlive its delivery.
    QEvent* lastKey_ = nullptr;
    // The text field of a plain or button editor. Callers deal with a combo box before they ask,
    // as its inner line does not bear the name searched for.
    static QLineEdit* lineOf(QWidget* editor) {
        if (auto* line = qobject_cast<QLineEdit*>(editor)) return line;
        return editor->findChild<QLineEdit*>(QStringLiteral("text"));
    }

    // The editor's place over its cell: the cell, or wider where the text with
    // the drop arrow or button beside it needs more, reaching over the cells to
    // the right (to the left too at the edge of the view), within the view.
    QRect placeOver(QWidget* editor, const QRect& cell) const {
        int need = 0;
        if (auto* combo = dynamic_cast<GridCombo*>(editor)) {
            // A fixed list draws its text a little in from the field's edges.
            need = combo->besideText(cell.size()) +
                   (combo->lineEdit() ? LineEditWidthFor(*combo->lineEdit(), combo->currentText())
                                      : combo->fontMetrics().horizontalAdvance(combo->currentText()) + 2 * 2);
        } else if (QLineEdit* line = lineOf(editor)) {
            need = LineEditWidthFor(*line, line->text());
            if (line != editor)
                if (auto* button = editor->findChild<QToolButton*>()) need += button->sizeHint().width();
        }
        if (need <= cell.width()) return cell;
        const QRect room = grid_->view_->viewport()->rect();
        // A cell at 260, 80 wide, whose text needs 150 in a view 300 wide: the place would run
        // from 260 to 409, past the last pixel 299, so it moves left to 150 and ends at the edge.
        // Text longer than the view gets the view's width, no more.
        const int width = std::max(cell.width(), std::min(need, room.width()));
        QRect place(cell.topLeft(), QSize(width, cell.height()));
        if (place.right() > room.right())
            place.moveLeft(std::max(room.left(), std::min(cell.left(), room.right() - width + 1)));
        return place;
    }

    // Draws the cell and returns true, or returns false before the first drawing call. That order
    // must stay: on false, paint hands the whole cell to the style, which would otherwise draw
    // over a half-painted one.
    bool paintPlainText(QPainter* painter, const QStyleOptionViewItem& opt, QStyle* style) const {
        constexpr auto plain = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::Alternate;
        if ((opt.features & ~plain) || (opt.state & (QStyle::State_HasFocus | QStyle::State_Editing)) ||
            style->inherits("QStyleSheetStyle") || opt.textElideMode != Qt::ElideRight)
            return false;
        const QStaticText* text = nullptr;
        // The same inset the common style gives an item's text, so a cell does not shift when it
        // gains the focus and the style draws it instead.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
        const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
        if (!opt.text.isEmpty()) {
            if (opt.text.contains(u'\n') || opt.text.contains(QChar::LineSeparator)) return false;
            text = prepared(opt.text, opt.font);
            if (text->size().width() > textRect.width()) return false;
        }
        painter->save();
        painter->setClipRect(opt.rect);
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, opt.widget);
        if (text) {
            // Picks the colours as the style would: Disabled for a disabled item, Inactive while
            // the window is not the active one, Normal otherwise.
            QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
            if (group == QPalette::Normal && !(opt.state & QStyle::State_Active)) group = QPalette::Inactive;
            painter->setPen(opt.palette.color(
                group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
            const QSizeF size = text->size();
            const Qt::Alignment align = QStyle::visualAlignment(opt.direction, opt.displayAlignment);
            qreal x = textRect.x();
            if (align & Qt::AlignRight) x += textRect.width() - size.width();
            else if (align & Qt::AlignHCenter) x += (textRect.width() - size.width()) / 2;
            const QRect lines =
                QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment & Qt::AlignVertical_Mask,
                                    QSize(textRect.width(), qCeil(size.height())), textRect);
            painter->drawStaticText(QPointF(x, lines.top()), *text);
        }
        painter->restore();
        return true;
    }

    // The prepared layout of a text in a font; the texts of one font are kept
    // until a few thousand are.
    const QStaticText* prepared(const QString& text, const QFont& font) const {
        // The key is the text alone, so a change of font makes the whole store useless. Beyond the
        // limit it is emptied as well and fills again from the cells being painted.
        if (font != preparedFont_ || prepared_.size() > 4096) {
            prepared_.clear();
            preparedFont_ = font;
        }
        auto it = prepared_.find(text);
        if (it == prepared_.end()) {
            QStaticText layout(text);
            layout.setTextFormat(Qt::PlainText);
            layout.prepare(QTransform(), font);
            it = prepared_.insert(text, layout);
        }
        // The pointer holds until the next call, which may clear or regrow the hash;
        // paintPlainText is done with it before it returns.
        return &it.value();
    }

    mutable QHash<QString, QStaticText> prepared_;
    mutable QFont preparedFont_;
    Grid* grid_;
};

Grid::Grid(QWidget* parent) : QWidget(parent) {
    model_ = new GridModel(this);
    view_ = new GridView(this);
    view_->setModel(model_);
    view_->setItemDelegate(new GridDelegate(this));
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view_->horizontalHeader()->setHighlightSections(false);
    // The header shows no selection, so it follows a selection of its own that
    // stays empty: following the grid's, it repaints at every move of the
    // current row and asks of each painted column whether every row is selected.
    view_->horizontalHeader()->setSelectionModel(new QItemSelectionModel(model_, view_->horizontalHeader()));
    view_->horizontalHeader()->setMinimumSectionSize(0);
    view_->horizontalHeader()->setDefaultSectionSize(64);
    view_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Fitting a column by its header handle looks at the rows on screen only.
    view_->horizontalHeader()->setResizeContentsPrecision(0);
    view_->verticalHeader()->setResizeContentsPrecision(0);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // viewKeyPress opens the editor for a typed character with this trigger, and the view refuses
    // a trigger missing from this set.
    view_->setEditTriggers(QAbstractItemView::AnyKeyPressed);
    view_->setWordWrap(false);
    // Tab reaches the grid's key handling, which steps through the cells.
    view_->setTabKeyNavigation(true);
    view_->horizontalHeader()->viewport()->installEventFilter(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    setFocusProxy(view_);
    // Hears of column width changes, whoever makes them. Size 0 is a section being hidden, so the
    // kept width stays for when it shows again. Changes made under programmaticResize_ stop there;
    // the rest are the user's and wait in pendingResizeCol_. With no mouse button down they are
    // reported from the event loop, otherwise headerEvent reports them when the button is let go.
    connect(view_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // While setCols runs, the model already has its new columns but colTwips_ still has the
        // old length.
        if (logical < 0 || logical >= static_cast<int>(colTwips_.size())) return;
        if (size > 0) colTwips_[logical] = twipsOf(size);
        if (programmaticResize_) return;
        pendingResizeCol_ = logical;
        if (QGuiApplication::mouseButtons() == Qt::NoButton) QTimer::singleShot(0, this, [this] { flushUserResize(); });
    });
    // Slots run in the order they were connected. The view was joined to the model by setModel
    // above, so its own reset is done before the widths are put back.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { restoreColumns(); });
    // A new grid starts as one placed on a form does: 50 rows, 10 columns, one fixed of each.
    setCols(10);
    setRows(50);
    // The fixed counts are clamped to the totals, so the totals must be set before them.
    setFixedRows(1);
    setFixedCols(1);
    row_ = rowSel_ = 1;
    col_ = colSel_ = 1;
    syncView();
}

Grid::~Grid() = default;

QTableView* Grid::view() const { return view_; }

// A twip is 1/1440 of an inch: 15 to the pixel at 96 dpi, 12 at 120 dpi. Without a usable dpi, 96
// is assumed.
double Grid::twipsPerPixel() const {
    const int dpi = logicalDpiX();
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}
// At 96 dpi 1000 twips are 66.7 pixels, rounded to 67, and twipsOf(67) is 1005. The way there and
// back is not exact, which is why widths in twips are kept and not read from the view.
int Grid::pixels(double twips) const { return static_cast<int>(std::lround(twips / twipsPerPixel())); }
double Grid::twipsOf(int px) const { return std::round(px * twipsPerPixel()); }

int Grid::rows() const { return model_->rows(); }
int Grid::cols() const { return model_->cols(); }
int Grid::fixedRows() const { return model_->fixedRows(); }
int Grid::fixedCols() const { return model_->fixedCols(); }

// A current cell beyond the new end moves to the last row; with no rows left it becomes -1, which
// stands for no cell. The fields are written directly, so neither leaveCell nor enterCell is
// raised.
void Grid::setRows(int n) {
    model_->setRows(n);
    if (row_ >= rows()) row_ = rows() - 1;
    if (rowSel_ >= rows()) rowSel_ = rows() - 1;
    // The view's header stands for the fixed rows, so it shows only when there is one and row 0 is
    // not hidden.
    view_->horizontalHeader()->setVisible(fixedRows() > 0 && rows() > 0 && !model_->rowHidden(0));
    syncView();
}

void Grid::setCols(int n) {
    n = std::max(0, n);
    const int old = cols();
    {
        // Adding or removing columns can resize sections; under the guard this does not pass for a
        // resize by the user.
        QScopedValueRollback guard(programmaticResize_, true);
        model_->setCols(n);
    }
    const double defaultTwips = twipsOf(view_->horizontalHeader()->defaultSectionSize());
    colKeys_.resize(n);
    colTypes_.resize(n, 0);
    colLists_.resize(n);
    colTwips_.resize(n, defaultTwips);
    colHidden_.resize(n, false);
    for (int c = old; c < n; ++c) colTwips_[c] = defaultTwips;
    // With no columns left the current column becomes -1, as the row does in setRows.
    if (col_ >= n) col_ = n - 1;
    if (colSel_ >= n) colSel_ = n - 1;
    syncView();
}

void Grid::setFixedRows(int n) {
    model_->setFixedRows(std::clamp(n, 0, rows()));
    // The current cell never stays inside the fixed rows it was below.
    if (row_ >= 0 && row_ < fixedRows() && fixedRows() < rows()) row_ = rowSel_ = fixedRows();
    view_->horizontalHeader()->setVisible(fixedRows() > 0 && rows() > 0 && !model_->rowHidden(0));
    // A header height given through setRowHeight is applied again; a negative value means that
    // none was given.
    if (headerHeightPx_ >= 0) view_->horizontalHeader()->setFixedHeight(headerHeightPx_);
    syncView();
}

// Pushes the current cell out of the fixed columns as setFixedRows does for rows. When all columns
// are fixed there is no data column to go to, and the cell stays.
void Grid::setFixedCols(int n) {
    model_->setFixedCols(std::clamp(n, 0, cols()));
    if (col_ >= 0 && col_ < fixedCols() && fixedCols() < cols()) col_ = colSel_ = fixedCols();
    syncView();
}

// Runs after a model reset, when the view's sections no longer carry the Grid's hidden flags and
// widths, and lays them on again. The guard keeps these changes from being reported as the user's.
void Grid::restoreColumns() {
    QScopedValueRollback guard(programmaticResize_, true);
    for (int c = 0; c < cols(); ++c) {
        view_->setColumnHidden(c, colHidden_[c]);
        view_->horizontalHeader()->resizeSection(c, pixels(colTwips_[c]));
    }
    if (model_->anyRowHidden())
        for (int r = fixedRows(); r < rows(); ++r) view_->setRowHidden(r - fixedRows(), model_->rowHidden(r));
    syncView();
}

// The test that editing rests on: fixed cells, cells out of range and the -1 of an empty grid all
// fail it.
bool Grid::dataCell(int row, int col) const {
    return row >= fixedRows() && row < rows() && col >= fixedCols() && col < cols();
}

// The one road for moves by key, mouse and the setters. -1 is let through as "no cell", and it is
// what the clamps give when there are no rows or columns. An open edit ends and leaveCell goes out
// while the old cell is still current; enterCell follows when the new one is stored and shown.
// Moving only the far corner of the block raises neither signal and leaves an edit open.
void Grid::moveTo(int row, int col, int rowSel, int colSel, bool notify) {
    row = std::clamp(row, -1, rows() - 1);
    col = std::clamp(col, -1, cols() - 1);
    rowSel = std::clamp(rowSel, -1, rows() - 1);
    colSel = std::clamp(colSel, -1, cols() - 1);
    const bool changes = row != row_ || col != col_;
    // An edit ends before its cell is left.
    if (changes && editor_) view_->endEdit();
    if (notify && changes) emit leaveCell();
    row_ = row;
    col_ = col;
    rowSel_ = rowSel;
    colSel_ = colSel;
    syncView();
    if (notify && changes) emit enterCell();
}

// Copies the four coordinates into the view's selection, one way only. The block is clipped to the
// data cells and shifted by the fixed rows: with one fixed row, grid rows 3 to 5 are model rows 2
// to 4. In the row modes it spans the data columns whatever the column fields say. If nothing is
// left after clipping, the selection is cleared.
void Grid::syncView() {
    QItemSelectionModel* sm = view_->selectionModel();
    if (!sm) return;
    const int f = fixedRows();
    QItemSelection selection;
    if (row_ >= 0 && col_ >= 0 && rowSel_ >= 0 && colSel_ >= 0) {
        int r1 = std::max(std::min(row_, rowSel_), f);
        int r2 = std::min(std::max(row_, rowSel_), rows() - 1);
        int c1 = std::max(std::min(col_, colSel_), fixedCols());
        int c2 = std::min(std::max(col_, colSel_), cols() - 1);
        if (selectionMode_ == SelectByRow || selectionMode_ == SelectListBox) {
            c1 = fixedCols();
            c2 = cols() - 1;
        }
        if (r1 <= r2 && c1 <= c2) selection.select(model_->index(r1 - f, c1), model_->index(r2 - f, c2));
    }
    // NoUpdate moves the current index without touching the selection, so the block below replaces
    // the old selection in a single step.
    sm->setCurrentIndex(model_->indexOf(row_, col_), QItemSelectionModel::NoUpdate);
    sm->select(selection, QItemSelectionModel::ClearAndSelect);
}

// setRow and setCol shrink the block to the one cell and raise leaveCell and enterCell when the
// cell changes. setRowSel and setColSel move the far corner alone and raise neither.
void Grid::setRow(int r) { moveTo(r, col_, r, col_, true); }
void Grid::setCol(int c) { moveTo(row_, c, row_, c, true); }
void Grid::setRowSel(int r) { moveTo(row_, col_, r, colSel_, false); }
void Grid::setColSel(int c) { moveTo(row_, col_, rowSel_, c, false); }
void Grid::select(int row, int col, int rowSel, int colSel) { moveTo(row, col, rowSel, colSel, true); }

QString Grid::textMatrix(int row, int col) const { return model_->text(row, col); }
bool Grid::setTextMatrix(int row, int col, const QString& text) { return model_->setText(row, col, text); }
void Grid::clearText(int r1, int c1, int r2, int c2) { model_->clearTexts(r1, c1, r2, c2); }
QColor Grid::cellBackColor(int row, int col) const { return model_->backColor(row, col); }
QColor Grid::cellForeColor(int row, int col) const { return model_->foreColor(row, col); }
void Grid::setCellBackColor(int r1, int c1, int r2, int c2, const QColor& color) {
    model_->setBackColor(r1, c1, r2, c2, color);
}
void Grid::setCellForeColor(int r1, int c1, int r2, int c2, const QColor& color) {
    model_->setForeColor(r1, c1, r2, c2, color);
}
void Grid::clearCellFormatting(int r1, int c1, int r2, int c2) { model_->clearFormatting(r1, c1, r2, c2); }
bool Grid::hasCellCheck(int row, int col) const { return model_->check(row, col) != GridModel::NoCheck; }
bool Grid::cellChecked(int row, int col) const { return model_->check(row, col) == GridModel::Checked; }
void Grid::setCellChecked(int row, int col, bool checked) {
    model_->setCheck(row, col, checked ? GridModel::Checked : GridModel::Unchecked);
}

int Grid::colAlignment(int col) const { return model_->colAlignment(col); }
void Grid::setColAlignment(int col, int code) { model_->setColAlignment(col, code); }
int Grid::fixedAlignment(int col) const { return model_->fixedAlignment(col); }
void Grid::setFixedAlignment(int col, int code) { model_->setFixedAlignment(col, code); }

// Answered from the kept twips: the view's section is rounded to whole pixels and has size 0 while
// the column is hidden.
double Grid::colWidth(int col) const { return col >= 0 && col < cols() ? colTwips_[col] : 0; }

void Grid::setColWidth(int col, double twips) {
    if (col < 0 || col >= cols()) return;
    QScopedValueRollback guard(programmaticResize_, true);
    const double w = std::max(0.0, twips);
    view_->horizontalHeader()->resizeSection(col, pixels(w));
    // Must come after resizeSection, whose signal stores the width worked back from pixels: at 96
    // dpi a width of 1000 twips would otherwise be kept as 1005.
    colTwips_[col] = w;
}

bool Grid::colHidden(int col) const { return col >= 0 && col < cols() && colHidden_[col]; }

void Grid::setColHidden(int col, bool hidden) {
    if (col < 0 || col >= cols()) return;
    QScopedValueRollback guard(programmaticResize_, true);
    colHidden_[col] = hidden;
    view_->setColumnHidden(col, hidden);
    // The width may have been set while the column was hidden, so the kept twips decide how wide
    // it comes back.
    if (!hidden) view_->horizontalHeader()->resizeSection(col, pixels(colTwips_[col]));
}

QString Grid::colKey(int col) const { return col >= 0 && col < cols() ? colKeys_[col] : QString(); }
void Grid::setColKey(int col, const QString& key) {
    if (col >= 0 && col < cols()) colKeys_[col] = key;
}
int Grid::colDataType(int col) const { return col >= 0 && col < cols() ? colTypes_[col] : 0; }
void Grid::setColDataType(int col, int type) {
    if (col < 0 || col >= cols()) return;
    colTypes_[col] = type;
    // The model's checkable flag is what viewMouseRelease and toggleCheck ask, so it has to follow
    // the type both ways, when a column stops being Boolean too.
    model_->setColumnCheckable(col, type == BooleanType);
}
QString Grid::colComboList(int col) const { return col >= 0 && col < cols() ? colLists_[col] : QString(); }
void Grid::setColComboList(int col, const QString& list) {
    if (col >= 0 && col < cols()) colLists_[col] = list;
}

// Fits columns to the header lines and the rows on screen, so a long grid costs no more than a
// short one; wider text further down does not count. rowAt gives -1 where no row lies, as when the
// rows end above the bottom edge, and then at most 61 rows from the first are measured.
void Grid::autoSize(int col1, int col2) {
    col1 = std::max(col1, 0);
    col2 = std::min(col2, cols() - 1);
    const QFontMetrics cellMetrics(view_->font());
    const QFontMetrics headMetrics(view_->horizontalHeader()->font());
    const int f = fixedRows();
    int first = view_->rowAt(0);
    int last = view_->rowAt(view_->viewport()->height() - 1);
    if (first < 0) first = 0;
    if (last < 0) last = std::min(model_->rowCount() - 1, first + 60);
    const int padding = std::max(pixels(autoSizePadding_), 8);
    QScopedValueRollback guard(programmaticResize_, true);
    for (int c = col1; c <= col2; ++c) {
        int width = 0;
        for (int r = 0; r < std::min(f, rows()); ++r)
            for (const QString& line : textMatrix(r, c).split(u'\n'))
                width = std::max(width, headMetrics.horizontalAdvance(line));
        // vr counts the view's rows, which start below the fixed ones; textMatrix wants the Grid's
        // number, hence vr + f.
        for (int vr = first; vr <= last; ++vr)
            width = std::max(width, cellMetrics.horizontalAdvance(textMatrix(vr + f, c)));
        const int px = width + padding;
        view_->horizontalHeader()->resizeSection(c, px);
        colTwips_[c] = twipsOf(px);
    }
}

double Grid::rowHeight(int row) const {
    if (row < 0 || row >= rows()) return 0;
    // The fixed rows share one header, so whichever of them is asked for gets the height of the
    // whole header.
    if (row < fixedRows()) return twipsOf(view_->horizontalHeader()->height());
    return twipsOf(view_->verticalHeader()->sectionSize(row - fixedRows()));
}

void Grid::setRowHeight(int row, double twips) {
    if (row < 0 || row >= rows()) return;
    if (row < fixedRows()) {
        // Kept in pixels because setFixedRows applies it again. Any fixed row sets the height of
        // the whole header.
        headerHeightPx_ = pixels(twips);
        view_->horizontalHeader()->setFixedHeight(headerHeightPx_);
        return;
    }
    view_->verticalHeader()->resizeSection(row - fixedRows(), pixels(twips));
}

// The wish in twips is kept as given, while the rows get at least the font's height plus 2 pixels.
// setFontSize calls this again with the kept value, so a larger font raises the rows and a smaller
// one lets them shrink back.
void Grid::setRowHeightMin(double twips) {
    rowHeightMin_ = twips;
    const int px = std::max(pixels(twips), QFontMetrics(view_->font()).height() + 2);
    view_->verticalHeader()->setDefaultSectionSize(px);
}

bool Grid::rowHidden(int row) const { return model_->rowHidden(row); }

void Grid::setRowHidden(int row, bool hidden) {
    if (row < 0 || row >= rows()) return;
    model_->setRowHidden(row, hidden);
    // The header follows row 0 alone: hiding a second fixed row is noted in the model but leaves
    // the header showing.
    if (row < fixedRows())
        view_->horizontalHeader()->setVisible(!model_->rowHidden(0));
    else
        view_->setRowHidden(row - fixedRows(), hidden);
}

bool Grid::rowMerge(int row) const { return model_->rowMerge(row); }
void Grid::setRowMerge(int row, bool merge) { model_->setRowMerge(row, merge); }

void Grid::addItem() { insertItem(rows()); }

// A position past the end appends, which is how addItem uses it. The current cell keeps its
// number, so after an insertion above it a different row is current, with no signal raised.
void Grid::insertItem(int at) {
    model_->insertRow(std::clamp(at, 0, rows()));
    syncView();
}

// With row 3 of 10 current and removed, row 3 stays current and now holds what was row 4. The
// current row steps back only when its number no longer exists.
void Grid::removeItem(int row) {
    if (row < 0 || row >= rows()) return;
    model_->removeRow(row);
    if (row_ >= rows()) row_ = rows() - 1;
    if (rowSel_ >= rows()) rowSel_ = rows() - 1;
    syncView();
}

// The hidden flags are read from the model again after the sort and set on the view row by row.
// The current cell keeps its number although another row may now lie under it; a caller that needs
// leaveCell and enterCell raises them itself, as headerEvent does.
void Grid::sortRows(int col, Qt::SortOrder order) {
    model_->sortRows(col, order);
    if (model_->anyRowHidden())
        for (int r = fixedRows(); r < rows(); ++r) view_->setRowHidden(r - fixedRows(), model_->rowHidden(r));
    syncView();
}

void Grid::setEditable(bool on) { editable_ = on; }

// A negative index asks for the entry of the last edit. If that edit reported none, the index is
// still negative and the answer is a null string.
QString Grid::comboItemData(int index) const {
    if (index < 0) index = comboIndex_;
    return index >= 0 && index < comboCount() ? lastItems_[index].data : QString();
}

// Reads a list text. "..." alone asks for a button, and a leading bar allows free typing. Then
// bars part the items and tabs the fields, and "#key;" before an item is data the user does not
// see: "#7;Box|#9;Bag" gives Box with data 7 and Bag with data 9.
Grid::ParsedList Grid::parseList(const QString& list) {
    ParsedList p;
    if (list == QStringLiteral("...")) {
        p.button = true;
        return p;
    }
    QString body = list;
    if (body.startsWith(u'|')) {
        p.editable = true;
        body.remove(0, 1);
    }
    // A lone bar ends here: typing allowed and no entries, which createEditor still turns into a
    // combo box. An empty text gives neither, and so a plain line.
    if (body.isEmpty()) return p;
    const QStringList items = body.split(u'|');
    for (int i = 0; i < items.size(); ++i) {
        QString item = items[i];
        ListItem li;
        if (item.startsWith(u'#')) {
            const int semi = item.indexOf(u';');
            // Without a ";" the "#" is an ordinary first character and stays in the text.
            if (semi > 0) {
                li.data = item.mid(1, semi - 1);
                item = item.mid(semi + 1);
            }
        }
        li.fields = item.split(u'\t');
        // The mark of the bound column is looked for in the first item, and only when it has
        // several fields; anywhere else a "*" is plain text.
        if (i == 0 && li.fields.size() > 1) {
            for (int k = 0; k < li.fields.size(); ++k)
                if (li.fields[k].startsWith(u'*')) {
                    p.boundField = k;
                    li.fields[k].remove(0, 1);
                    break;
                }
        }
        p.items.push_back(li);
    }
    return p;
}

// Writes a recordset as a list that parseList can read. With fields "Code,*Name" and key "Id", a
// first record 1, A, Box becomes "#1;" followed by A, a tab and *Box; a second record 2, B, Bag
// becomes "#2;" followed by B, a tab and Bag. No records give an empty list.
QString Grid::buildComboList(Recordset& rs, const QString& fieldList, const QString& keyField,
                             const QColor& backColor) {
    if (!rs.isOpen() || rs.recordCount() == 0) return {};
    QStringList fields = fieldList.split(u',');
    int bound = 0;
    for (int k = 0; k < fields.size(); ++k) {
        fields[k] = fields[k].trimmed();
        if (fields[k].startsWith(u'*')) {
            bound = k;
            fields[k].remove(0, 1);
        }
    }
    // The colour is not part of the returned text: it stays in the Grid, and createEditor gives it
    // to the lists it opens from then on, whichever column they belong to.
    comboBack_ = backColor;
    QStringList items;
    items.reserve(rs.recordCount());
    // The walk starts at the first record and leaves the recordset at its end, so a caller that
    // needs its former record must go back to it.
    rs.moveFirst();
    while (!rs.eof()) {
        QString item;
        // parseList ends the key at the first ";", so one inside the key would spill the rest into
        // the visible text.
        if (!keyField.isEmpty()) item = u'#' + listSafe(rs.text(keyField)).remove(u';') + u';';
        QStringList values;
        for (int k = 0; k < fields.size(); ++k) {
            QString v = listSafe(rs.text(fields[k]));
            // items is empty only while the first record is being written, the one place where
            // parseList looks for the mark.
            if (items.isEmpty() && k == bound && fields.size() > 1) v.prepend(u'*');
            values << v;
        }
        items << item + values.join(u'\t');
        rs.moveNext();
    }
    return items.join(u'|');
}

bool Grid::editCell() {
    if (!dataCell(row_, col_)) return false;
    return view_->startEdit(model_->indexOf(row_, col_), QAbstractItemView::AllEditTriggers, nullptr);
}

bool Grid::isEditing() const { return !editor_.isNull(); }
QWidget* Grid::editor() const { return editor_.data(); }

// editable_ is read again after the signal, as a beforeEdit handler may switch editing off instead
// of setting cancel.
bool Grid::gateEdit(int row, int col) {
    if (!editable_ || !dataCell(row, col)) return false;
    bool cancel = false;
    emit beforeEdit(row, col, cancel);
    return !cancel && editable_;
}

// Asks whether an edit would be allowed without raising beforeEdit, since findEditCell may ask
// about many cells the user never reaches. Without a probe, visible data cells follow editable_.
bool Grid::cellTakesEdit(int row, int col) {
    if (!dataCell(row, col) || rowHidden(row) || colHidden(col)) return false;
    if (!editProbe_) return editable_;
    // The edit rules read the current cell: the cell is current for the question alone.
    const int keptRow = row_, keptCol = col_, keptRowSel = rowSel_, keptColSel = colSel_;
    // Set directly and not through moveTo, so no signal goes out and the view does not follow. The
    // probe must not move the cell itself, as the kept values are written back over whatever it
    // leaves.
    row_ = rowSel_ = row;
    col_ = colSel_ = col;
    const bool takes = editProbe_(row, col);
    row_ = keptRow;
    col_ = keptCol;
    rowSel_ = keptRowSel;
    colSel_ = keptColSel;
    return takes;
}

// Writes row and col only when it returns true. With one fixed column, four columns and cell (2,
// 3) current, a forward step takes c to 4, past the end, so (3, 1) is the first cell asked. It
// gives up when the rows run out.
bool Grid::findEditCell(bool forward, int* row, int* col) {
    const int f = fixedRows();
    const int fc = fixedCols();
    if (rows() <= f || cols() <= fc) return false;
    // From the current cell in reading order; from outside the data cells, from their edge.
    int r = row_;
    int c = col_;
    // The loop steps before it looks, so c starts one column outside the data; otherwise the first
    // cell at the edge would be passed over.
    if (r < f || c < fc) {
        r = forward ? f : rows() - 1;
        c = forward ? fc - 1 : cols();
    }
    const int step = forward ? 1 : -1;
    for (;;) {
        c += step;
        if (c < fc || c >= cols()) {
            r += step;
            if (r < f || r >= rows()) return false;
            c = forward ? fc : cols() - 1;
        }
        if (rowHidden(r)) {
            // Puts c past the end of the hidden row, so the next step goes straight on to the
            // following row without asking about any of its cells.
            c = forward ? cols() : fc - 1;
            continue;
        }
        if (cellTakesEdit(r, c)) {
            *row = r;
            *col = c;
            return true;
        }
    }
}

// Tab and Enter step to the next cell that takes an edit, row after row, Shift+Tab
// back; past the last one the focus leaves the grid. False when Enter keeps its
// plain meaning: no cell ahead, and the current cell takes no edit either.
bool Grid::stepEditCell(bool forward, bool enter) {
    int r, c;
    if (findEditCell(forward, &r, &c)) {
        moveTo(r, c, r, c, true);
        // The place is read again from the fields, because a leaveCell or enterCell handler may
        // have moved the current cell on.
        view_->scrollTo(model_->indexOf(row_, col_));
        return true;
    }
    if (enter && !cellTakesEdit(row_, col_)) return false;
    view_->leave(forward);
    return true;
}

// The record is complete before setupEditWindow goes out, so a handler finds isEditing() true and
// the editor at hand. The combo results are reset here, so an edit that is given up does not
// report the entry chosen in an earlier one.
void Grid::editorCreated(int row, int col, QWidget* editor, bool isList) {
    editRow_ = row;
    editCol_ = col;
    editor_ = editor;
    comboIndex_ = -1;
    comboPicked_ = false;
    emit setupEditWindow(row, col, editor, isList);
    const QColor back = cellBackColor(row, col);
    if (back.isValid()) {
        QPalette p = editor->palette();
        p.setColor(QPalette::Base, back);
        p.setColor(QPalette::Window, back);
        editor->setPalette(p);
        editor->setAutoFillBackground(true);
        for (QWidget* child : editor->findChildren<QWidget*>()) child->setPalette(p);
    }
    bool cancel = false;
    emit startEdit(row, col, cancel);
}

// A second close of the same edit finds editRow_ at -1 and stops, so afterEdit goes out once. The
// record is cleared before the signal, which lets a handler move the cell or open the next edit.
// An edit given up with Escape raises the signal too.
void Grid::editorClosed(QWidget*, bool) {
    if (editRow_ < 0) return;
    const int row = editRow_;
    const int col = editCol_;
    editRow_ = editCol_ = -1;
    editor_ = nullptr;
    emit afterEdit(row, col);
}

// Ticking is an edit without an editor: beforeEdit may forbid it, setupEditWindow goes out with a
// null editor, which its handlers must expect, and afterEdit closes it. A cell in a checkable
// column that has no mark yet counts as unchecked, so it becomes checked.
void Grid::toggleCheck(int row, int col) {
    if (!model_->columnCheckable(col) && !hasCellCheck(row, col)) return;
    if (!gateEdit(row, col)) return;
    emit setupEditWindow(row, col, nullptr, false);
    setCellChecked(row, col, !cellChecked(row, col));
    emit afterEdit(row, col);
}

// Switching to a row mode widens the block to whole rows at once and makes the first data column
// current, without leaveCell or enterCell.
void Grid::setSelectionModeCode(int mode) {
    selectionMode_ = mode;
    if ((mode == SelectByRow || mode == SelectListBox) && row_ >= 0)
        moveTo(row_, fixedCols(), rowSel_, cols() - 1, false);
    else
        syncView();
}

double Grid::fontSize() const { return view_->font().pointSizeF(); }

void Grid::setFontSize(double points) {
    QFont f = view_->font();
    f.setPointSizeF(points);
    view_->setFont(f);
    view_->horizontalHeader()->setFont(f);
    // Comes last because it measures the font just given to the view.
    setRowHeightMin(rowHeightMin_);
}

void Grid::setFixedStyle(int code) { fixedStyle_ = code; }

// Climbs to the first ancestor that is a window, or that sits directly in an MDI sub-window: there
// the form is the widget inside, not the frame around it. Null when the grid has no such ancestor.
QWidget* Grid::form() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (w->isWindow()) return w;
        if (qobject_cast<QMdiSubWindow*>(w->parentWidget())) return w;
    }
    return nullptr;
}

void Grid::cellOf(QPoint pos, int* row, int* col) const {
    const QModelIndex index = view_->indexAt(pos);
    *row = index.isValid() ? model_->gridRow(index) : -1;
    *col = index.isValid() ? index.column() : -1;
}

// Handles a key in a fixed order: keyDown for any key, keyPress for printable text, then stepping
// by Tab and Enter, movement, F2 and Enter to edit, Space on a check mark, and last a typed
// character that opens an editor. The cell is read after the signals, so a handler that moves it
// is respected.
void Grid::viewKeyPress(QKeyEvent* e) {
    const int key = e->key();
    const Qt::KeyboardModifiers shift = e->modifiers() & ~Qt::KeypadModifier;
    emit keyDown(key, shift);
    const bool typed = !e->text().isEmpty() && e->text().at(0).isPrint() &&
                       !(shift & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (typed) emit keyPress(e->text());

    const bool byRow = selectionMode_ == SelectByRow || selectionMode_ == SelectListBox;
    const int f = fixedRows();
    // Counts visible rows only. From row 5, down by 2, with row 6 hidden, it ends on row 8. It
    // stops at the last visible row it met, or at `from` when there is none. `from` may lie one
    // row outside the data, as Home and End use it.
    auto stepRow = [this, f](int from, int step, int count) {
        int r = from;
        for (int moved = 0, probe = from; moved < count;) {
            probe += step;
            if (probe < f || probe >= rows()) break;
            if (!rowHidden(probe)) {
                r = probe;
                ++moved;
            }
        }
        return r;
    };
    auto stepCol = [this](int from, int step) {
        for (int c = from + step; c >= fixedCols() && c < cols(); c += step)
            if (!colHidden(c)) return c;
        return from;
    };
    const bool plainTab = (key == Qt::Key_Tab || key == Qt::Key_Backtab) &&
                          !(shift & (Qt::ControlModifier | Qt::AltModifier));
    const bool plainEnter = (key == Qt::Key_Return || key == Qt::Key_Enter) && shift == Qt::NoModifier;
    if (plainTab || plainEnter) {
        // The editor passes on the keys it leaves alone; its own close steps on.
        if (editor_) return;
        const bool forward = key != Qt::Key_Backtab;
        // The row modes have no cells to step through: Tab leaves the grid, and Enter goes on to
        // editCell further down. Enter goes there as well when stepEditCell declines it.
        if (!byRow && stepEditCell(forward, plainEnter)) return;
        if (plainTab) {
            view_->leave(forward);
            return;
        }
    }
    // One row less than fits, so a row of the old page stays in sight: a view 300 pixels high with
    // rows of 20 moves by 14. The inner maximum keeps a row height of 0 from dividing.
    const int page =
        std::max(1, view_->viewport()->height() / std::max(1, view_->verticalHeader()->defaultSectionSize()) - 1);
    // With Shift the far corner moves and the current cell stays as the anchor. Backtab is left
    // out because its Shift belongs to the key itself.
    const bool extend = (shift & Qt::ShiftModifier) && key != Qt::Key_Backtab;
    int fromRow = extend ? rowSel_ : row_;
    int fromCol = extend ? colSel_ : col_;
    // A current cell in the fixed area, or none at all, counts as lying just before the first data
    // cell, so Down or Right arrives on that one.
    if (fromRow < f) fromRow = f - 1;
    if (fromCol < fixedCols()) fromCol = fixedCols() - 1;
    int toRow = fromRow;
    int toCol = fromCol;
    bool navigation = true;
    switch (key) {
        case Qt::Key_Up:
            toRow = stepRow(fromRow, -1, 1);
            break;
        case Qt::Key_Down:
            toRow = stepRow(fromRow, 1, 1);
            break;
        case Qt::Key_PageUp:
            toRow = stepRow(fromRow, -1, page);
            break;
        case Qt::Key_PageDown:
            toRow = stepRow(fromRow, 1, page);
            break;
        case Qt::Key_Left:
            toCol = stepCol(fromCol, -1);
            break;
        case Qt::Key_Right:
            toCol = stepCol(fromCol, 1);
            break;
        case Qt::Key_Home:
            if (shift & Qt::ControlModifier) toRow = stepRow(f - 1, 1, 1);
            toCol = stepCol(fixedCols() - 1, 1);
            break;
        case Qt::Key_End:
            if (shift & Qt::ControlModifier) toRow = stepRow(rows(), -1, 1);
            toCol = stepCol(cols(), -1);
            break;
        // Reached with Ctrl or Alt held, since plain Tab has returned above. It walks the visible
        // cells whether or not they take an edit, and goes on to the next row from the last
        // column.
        case Qt::Key_Tab:
            toCol = stepCol(fromCol, 1);
            if (toCol == fromCol) {
                toRow = stepRow(fromRow, 1, 1);
                if (toRow != fromRow) toCol = stepCol(fixedCols() - 1, 1);
            }
            break;
        case Qt::Key_Backtab:
            toCol = stepCol(fromCol, -1);
            if (toCol == fromCol) {
                toRow = stepRow(fromRow, -1, 1);
                if (toRow != fromRow) toCol = stepCol(cols(), -1);
            }
            break;
        default:
            navigation = false;
    }
    if (navigation) {
        // Up from outside the data ends still outside it; the target is then pulled to the first
        // visible row and column. If everything is hidden there is nowhere to go and the key does
        // nothing.
        if (toRow < f) toRow = stepRow(f - 1, 1, 1);
        if (toCol < fixedCols()) toCol = stepCol(fixedCols() - 1, 1);
        if (toRow < f || toCol < fixedCols()) return;
        if (byRow)
            moveTo(toRow, fixedCols(), toRow, cols() - 1, true);
        else if (extend)
            moveTo(row_, col_, toRow, toCol, false);
        else
            moveTo(toRow, toCol, toRow, toCol, true);
        // Brings the corner that moved into view: the far one when extending, else the current
        // cell.
        view_->scrollTo(model_->indexOf(extend ? rowSel_ : row_, extend ? colSel_ : col_));
        return;
    }
    if (key == Qt::Key_F2 || ((key == Qt::Key_Return || key == Qt::Key_Enter) && shift == Qt::NoModifier)) {
        editCell();
        return;
    }
    // Without a mark in the cell, Space is a typed character like any other and opens the editor
    // below.
    if (key == Qt::Key_Space && shift == Qt::NoModifier && hasCellCheck(row_, col_)) {
        toggleCheck(row_, col_);
        return;
    }
    // The event goes along so that the new editor receives the character. The editor is created
    // and filled before startEdit returns, so the flag is needed for this one call and must be off
    // again for edits opened by F2 or a click.
    if (typed && editable_ && dataCell(row_, col_)) {
        auto* delegate = static_cast<GridDelegate*>(view_->itemDelegate());
        delegate->typedStart = true;
        view_->startEdit(model_->indexOf(row_, col_), QAbstractItemView::AnyKeyPressed, e);
        delegate->typedStart = false;
    }
}

void Grid::viewMousePress(QMouseEvent* e) {
    const Qt::MouseButton button = e->button();
    const Qt::KeyboardModifiers shift = e->modifiers() & ~Qt::KeypadModifier;
    bool cancel = false;
    // Asked before anything changes: a cancelled press moves neither focus nor cell, and mouseDown
    // does not follow.
    emit beforeMouseDown(button, shift, e->position().toPoint(), cancel);
    if (cancel) return;
    view_->setFocus(Qt::MouseFocusReason);
    if (button == Qt::LeftButton) {
        int r, c;
        cellOf(e->position().toPoint(), &r, &c);
        if (r >= 0 && c >= 0) {
            const bool byRow = selectionMode_ == SelectByRow || selectionMode_ == SelectListBox;
            const bool rowLabel = c < fixedCols();
            // Must be worked out before moveTo changes the cell. It is true when the press falls
            // on a cell that was already current and alone in the block, so a first click selects
            // and a second one, on release, opens the editor.
            pressOnCurrent_ = r == row_ && c == col_ && rowSel_ == row_ && colSel_ == col_;
            // A press on a fixed column selects whole rows, as in the row modes, and the drag that
            // follows keeps to that even when the pointer wanders over other columns.
            dragRows_ = rowLabel || byRow;
            if ((shift & Qt::ShiftModifier) && row_ >= 0) {
                moveTo(row_, col_, r, dragRows_ ? cols() - 1 : c, false);
            } else if (dragRows_) {
                moveTo(r, fixedCols(), r, cols() - 1, true);
            } else {
                moveTo(r, c, r, c, true);
            }
            dragging_ = true;
        }
    }
    emit mouseDown(button, shift, e->position().toPoint());
}

void Grid::viewMouseMove(QMouseEvent* e) {
    if (!dragging_ || !(e->buttons() & Qt::LeftButton)) return;
    int r, c;
    cellOf(e->position().toPoint(), &r, &c);
    // Over no cell the block stays as last dragged. Further down, a pointer over the fixed columns
    // counts as being over the first data column.
    if (r < 0 || c < 0) return;
    if (dragRows_)
        moveTo(row_, col_, r, cols() - 1, false);
    else
        moveTo(row_, col_, r, std::max(c, fixedCols()), false);
}

void Grid::viewMouseRelease(QMouseEvent* e) {
    // Both press flags are taken and cleared together with the gesture they belong to, so a later
    // release cannot act on an old press.
    const bool wasDragging = dragging_;
    dragging_ = false;
    if (e->button() != Qt::LeftButton) return;
    int r, c;
    cellOf(e->position().toPoint(), &r, &c);
    const bool onCurrent = pressOnCurrent_;
    pressOnCurrent_ = false;
    if (wasDragging && r == row_ && c == col_ && dataCell(r, c)) {
        if (hasCellCheck(r, c) || model_->columnCheckable(c)) {
            const QRect cell = view_->visualRect(model_->indexOf(r, c));
            // Only the square at the cell's left edge counts as the check mark: in a row 20 pixels
            // high, the first 20 pixels. A click beside it merely selects.
            if (e->position().x() < cell.left() + cell.height()) toggleCheck(r, c);
        } else if (onCurrent && editable_) {
            editCell();
        }
    }
    // Goes out on a left release wherever it lands, after any tick or edit the click caused.
    emit click();
}

void Grid::viewDoubleClick(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    pressOnCurrent_ = false;
    // Raised before the edit, and the cell is compared with the current one only afterwards: a
    // handler that moves the cell or turns editing off keeps the editor from opening.
    emit dblClick();
    int r, c;
    cellOf(e->position().toPoint(), &r, &c);
    if (r == row_ && c == col_ && editable_ && dataCell(r, c) && !hasCellCheck(r, c)) editCell();
}

void Grid::viewFocusOut() {
    QWidget* focus = QApplication::focusWidget();
    // The editors are children of the view, so focus passing to one of them does not count as
    // leaving the grid. With no focus widget, as when another program takes over, lostFocus is
    // raised.
    if (focus && view_->isAncestorOf(focus)) return;
    emit lostFocus();
}

void Grid::flushUserResize() {
    if (pendingResizeCol_ < 0) return;
    const int col = pendingResizeCol_;
    // Cleared before the signal: a release and a late width change may both have scheduled a
    // flush, and the second one then finds nothing to report. The row is given as -1 because a
    // column was resized.
    pendingResizeCol_ = -1;
    emit afterUserResize(-1, col);
}

// Turns mouse presses on the header into selecting and sorting. True keeps the event from the
// header; false lets the header have it, as it needs for dragging a column edge and for ending
// that drag.
bool Grid::headerEvent(QEvent* event) {
    QHeaderView* header = view_->horizontalHeader();
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
        return false;
    auto* e = static_cast<QMouseEvent*>(event);
    const int x = e->position().toPoint().x();
    const int logical = header->logicalIndexAt(x);
    // Near a section's edge the header resizes the column; leave that to it.
    bool onHandle = false;
    // An edge can be grabbed from either side. With a column ending at 100, a press at 102 lies in
    // the next section, but the probe at 98 finds the one that ends 2 pixels away, within the 3
    // allowed.
    for (int probe : {header->logicalIndexAt(x - 4), logical, header->logicalIndexAt(x + 4)}) {
        if (probe < 0) continue;
        const int right = header->sectionViewportPosition(probe) + header->sectionSize(probe);
        if (std::abs(x - right) <= 3) onHandle = true;
    }
    if (type == QEvent::MouseButtonRelease) {
        if (headerPressed_) {
            headerPressed_ = false;
            // Put off to the event loop so that the header handles the release first and its last
            // width is in place when afterUserResize goes out.
            QTimer::singleShot(0, this, [this] { flushUserResize(); });
        }
        return false;
    }
    if (onHandle) {
        headerPressed_ = true;
        return false;
    }
    const Qt::KeyboardModifiers shift = e->modifiers() & ~Qt::KeypadModifier;
    if (type == QEvent::MouseButtonDblClick) {
        emit dblClick();
        return true;
    }
    bool cancel = false;
    emit beforeMouseDown(e->button(), shift, e->position().toPoint(), cancel);
    if (cancel) return true;
    view_->setFocus(Qt::MouseFocusReason);
    if (e->button() == Qt::LeftButton && logical >= 0) {
        // A click over a fixed column selects the whole data area.
        if (logical < fixedCols()) {
            moveTo(fixedRows(), fixedCols(), rows() - 1, cols() - 1, true);
        } else if (explorerBar_ != 0) {
            // A first click on a column sorts it ascending, a second one descending, a third
            // ascending again. Another column starts ascending.
            const Qt::SortOrder order = logical == lastSortCol_ && lastSortOrder_ == Qt::AscendingOrder
                                            ? Qt::DescendingOrder
                                            : Qt::AscendingOrder;
            lastSortCol_ = logical;
            lastSortOrder_ = order;
            emit beforeSort(logical, order);
            // The sort puts another row under an unchanged cell number, so for the form the cell
            // is left and entered although row_ and col_ stay the same. beforeSort and afterSort
            // enclose the pair.
            emit leaveCell();
            sortRows(logical, order);
            emit enterCell();
            emit afterSort(logical, order);
        } else {
            moveTo(fixedRows(), logical, rows() - 1, logical, true);
        }
    }
    emit mouseDown(e->button(), shift, e->position().toPoint());
    // click goes out with the press here, as the header's release serves only to end a resize.
    if (e->button() == Qt::LeftButton) emit click();
    return true;
}

// The header's viewport events reach the Grid through its event filter.
bool Grid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_->horizontalHeader()->viewport()) return headerEvent(event);
    return QWidget::eventFilter(watched, event);
}

}  // namespace platform
