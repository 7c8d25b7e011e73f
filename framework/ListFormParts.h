#pragma once
// The parts the list forms share: the main toolbar and the side toolbar with its
// column button, the tree (over a picture box) beside the grid, the tree's
// rooted list, the record-moving buttons and closing the form. Each routine
// builds or works on the widgets handed to it; the form keeps them as members.

#include <QString>
#include <QtCore/qnamespace.h>

#include <vector>

class ListBar;
class QLabel;
class QToolBar;
class QWidget;
class clsVsGrid;

namespace framework {

struct ToolbarButton {
    const char* key;      // the button's key (Latin-1)
    const char* caption;  // its caption (UTF-8)
};

// The form's main toolbar "Toolbar1", captions under the pictures, with the
// buttons in their order, each with the picture of its key.
QToolBar* ListToolbar(QWidget* form, const std::vector<ToolbarButton>& buttons);

// The side toolbar "gsTBar" with its one button "si" 显示项目, which opens the
// column chooser; the form connects it.
QToolBar* ShowItemsToolbar(QWidget* form, Qt::ToolButtonStyle style);

// A white band with a bold heading on its left, 宋体 12 points.
struct HeadingBand {
    QWidget* band = nullptr;
    QLabel* label = nullptr;
};
HeadingBand MakeHeadingBand(QWidget* form, const QString& text);

// The widgets of a list form in their places.
struct ListFormWidgets {
    QToolBar* toolbar = nullptr;      // left of the top row, takes the spare width
    QToolBar* side = nullptr;         // right of the top row
    QWidget* band = nullptr;          // optional: a band under the toolbars
    QWidget* tree = nullptr;          // left of the body
    QWidget* picture = nullptr;       // optional: under the tree, at its own height
    QWidget* grid = nullptr;          // right of the body, takes the spare width
};
// Lays the form out: the toolbars along the top, the band, then the tree (over
// the picture box) beside the grid; no margins.
void LayOutListForm(QWidget* form, const ListFormWidgets& widgets);

// Keeps the picture box under the tree as wide as the tree less 5 pixels (40 at
// the least), now and whenever the tree changes its width.
void KeepPictureUnderTree(ListBar* tree, QWidget* picture);

// Adds the tree's root node (key, text, picture "erp"), the nodes of the query
// below it with the pictures of their levels, and expands them all.
void FillRootedTree(ListBar* tree, const QString& rootKey, const QString& rootText, const QString& sql,
                    const QString& icons);

// Fills the tree again, as FillRootedTree does, after records went: a path no
// record holds any more leaves the tree. The selected node stays selected when
// it is still there, else its nearest remaining ancestor (the root at the
// least). True when the selection moved: the form then loads that node's list.
bool RefillRootedTree(ListBar* tree, const QString& rootKey, const QString& rootText, const QString& sql,
                      const QString& icons);

// Moves the grid's current row for the keys first, prev, next and last; returns
// false, moving nothing, for any other key.
bool MoveGridByKey(clsVsGrid& grid, const QString& key);

// Closes the form: its MDI sub-window when it sits in one, else the form itself.
void CloseForm(QWidget* form);

}  // namespace framework
