#pragma once
// Driving a form's grids and toolbar as a user does: a click on a cell, F2,
// typing or choosing, Enter; a toolbar button pressed.
#include "platform/Grid.h"
#include "platform/GridModel.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace testing_support {

inline void ShowForm(QWidget& form) {
    form.resize(1200, 720);
    form.show();
    QApplication::setActiveWindow(&form);
    QCoreApplication::processEvents();
}

inline void ClickCell(platform::Grid* g, int r, int c) {
    QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {},
                      g->view()->visualRect(g->model()->indexOf(r, c)).center());
    QCoreApplication::processEvents();
}

inline QWidget* EditTarget(QWidget* editor) { return editor->focusProxy() ? editor->focusProxy() : editor; }

// Commits the open editor with Enter, then lets what the edit queued run.
inline void CommitEditor(QWidget* editor) {
    QTest::keyClick(EditTarget(editor), Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Opens the cell's editor as F2 does, puts `text` in and presses Enter; key by
// key when asked, so the editor sees every key as typed. A drop-down takes the
// text as typed. False when the cell took no edit.
inline bool TypeCell(platform::Grid* g, int r, int c, const QString& text, bool keyByKey = false) {
    ClickCell(g, r, c);
    QTest::keyClick(g->view(), Qt::Key_F2);
    QWidget* editor = g->editor();
    if (!editor) return false;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setCurrentIndex(-1);
        combo->setEditText(text);
    } else if (auto* line = qobject_cast<QLineEdit*>(EditTarget(editor))) {
        line->clear();
        if (keyByKey) QTest::keyClicks(line, text);
        else line->setText(text);
    } else {
        return false;
    }
    CommitEditor(editor);
    return true;
}

// Opens the cell's drop-down and chooses the first entry that shows `text`
// (an entry of several columns shows them joined by blanks, so "全棉布 60S"
// picks that record among those of one name); false when the cell has no
// drop-down or no such entry.
inline bool ChooseCell(platform::Grid* g, int r, int c, const QString& text, int nth = 0) {
    ClickCell(g, r, c);
    QTest::keyClick(g->view(), Qt::Key_F2);
    auto* combo = qobject_cast<QComboBox*>(g->editor());
    if (!combo) return false;
    int i = -1;
    for (int row = 0; row < combo->count() && i < 0; ++row) {
        QStringList shown;
        for (int k = 0; k < combo->model()->columnCount(); ++k)
            shown << combo->model()->index(row, k).data().toString();
        if (shown.join(u' ').contains(text) && nth-- == 0) i = row;
    }
    if (i < 0) return false;
    combo->setCurrentIndex(i);
    CommitEditor(combo);
    return true;
}

// Opens the editor of a cell with a click on it as the current cell, then its
// list with F4 or a click on its arrow, as a user opens the list of a filled
// line; the open list, or null when the cell has none.
inline QAbstractItemView* OpenList(platform::Grid* g, int r, int c, bool byMouse = false) {
    ClickCell(g, r, c);
    ClickCell(g, r, c);
    auto* combo = qobject_cast<QComboBox*>(g->editor());
    if (!combo) return nullptr;
    if (byMouse) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.subControls = QStyle::SC_All;
        const QRect arrow =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo);
        QTest::mouseClick(combo, Qt::LeftButton, {}, arrow.center());
    } else {
        QTest::keyClick(EditTarget(combo), Qt::Key_F4);
    }
    QCoreApplication::processEvents();
    return combo->view()->isVisible() ? combo->view() : nullptr;
}

// What the user does in an open list: keys pressed in it (Enter included), or a
// click on the entry that shows `clicked` (as ChooseCell finds it).
struct ListAct {
    std::vector<QKeyCombination> keys;  // a key, or a key with its modifiers (Qt::AltModifier | Qt::Key_Up)
    const char* clicked = nullptr;
    bool openedByMouse = false;
};

// Opens the cell's list, acts in it, then ends the edit with Enter. False when
// the cell has no list or no entry shows the text to click.
inline bool ActInList(platform::Grid* g, int r, int c, const ListAct& act) {
    QAbstractItemView* list = OpenList(g, r, c, act.openedByMouse);
    if (!list) return false;
    for (const QKeyCombination key : act.keys) QTest::keyClick(list, key.key(), key.keyboardModifiers());
    if (act.clicked) {
        const QString text = QString::fromUtf8(act.clicked);
        QModelIndex entry;
        for (int row = 0; row < list->model()->rowCount() && !entry.isValid(); ++row) {
            QStringList shown;
            for (int k = 0; k < list->model()->columnCount(); ++k) shown << list->model()->index(row, k).data().toString();
            if (shown.join(u' ').contains(text)) entry = list->model()->index(row, 0);
        }
        if (!entry.isValid()) return false;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(entry).center());
    }
    QCoreApplication::processEvents();
    if (list->isVisible() || !g->editor()) return false;
    CommitEditor(g->editor());
    return true;
}

// Presses a toolbar button of a form that keeps its toolbar in `clsBar`.
template <class Form>
void PressButton(Form& form, const char* key) {
    QAction* button = form.clsBar.Button(QString::fromLatin1(key));
    ASSERT_NE(button, nullptr) << key;
    ASSERT_TRUE(button->isEnabled()) << key;
    button->trigger();
    QCoreApplication::processEvents();
}

}  // namespace testing_support
