/*
 * Free functions that build, arrange and feed the widgets of a list form; they keep no state, and
 * what they create belongs to the form through Qt's parent links. A form makes its bars first,
 * then hands the parts to LayOutListForm, which puts them into one nested layout. For the tree,
 * RefillRootedTree clears what FillRootedTree built, runs it again and restores the selection by
 * node key.
 */
#include "framework/ListFormParts.h"

#include "framework/ListBar.h"
#include "framework/clsTBar.h"
#include "framework/clsVsGrid.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace framework {

QToolBar* ListToolbar(QWidget* form, const std::vector<ToolbarButton>& buttons) {
    auto* bar = new QToolBar(form);
    bar->setObjectName(QStringLiteral("Toolbar1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const ToolbarButton& b : buttons)
        clsTBar::AddButton(bar, QString::fromLatin1(b.key), QString::fromUtf8(b.caption));
    return bar;
}

QToolBar* ShowItemsToolbar(QWidget* form, Qt::ToolButtonStyle style) {
    auto* bar = new QToolBar(form);
    bar->setObjectName(QStringLiteral("gsTBar"));
    bar->setToolButtonStyle(style);
    clsTBar::AddButton(bar, QStringLiteral("si"), QStringLiteral("显示项目"))
        ->setIcon(clsTBar::ButtonIcon(QStringLiteral("showitem")));
    return bar;
}

HeadingBand MakeHeadingBand(QWidget* form, const QString& text) {
    auto* band = new QWidget(form);
    // A plain child widget paints no background of its own, so without this the white set below
    // would not show.
    band->setAutoFillBackground(true);
    QPalette white = band->palette();
    white.setColor(QPalette::Window, Qt::white);
    band->setPalette(white);
    auto* label = new QLabel(text, band);
    QFont heading(QStringLiteral("宋体"));
    heading.setPointSize(12);
    heading.setBold(true);
    label->setFont(heading);
    auto* bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(8, 4, 8, 4);
    bandLayout->addWidget(label);
    bandLayout->addStretch(1);
    return {band, label};
}

// Call it once per form, as a widget takes only one layout. Only band and picture are checked for
// null.
void LayOutListForm(QWidget* form, const ListFormWidgets& widgets) {
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(widgets.toolbar, 1);
    top->addWidget(widgets.side);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    if (widgets.picture) {
        // The picture box keeps the height it was made with; the tree takes the rest.
        widgets.picture->setFixedHeight(widgets.picture->height());
        auto* left = new QVBoxLayout;
        left->setContentsMargins(0, 0, 0, 0);
        left->setSpacing(3);
        left->addWidget(widgets.tree, 1);
        left->addWidget(widgets.picture);
        body->addLayout(left);
    } else {
        body->addWidget(widgets.tree);
    }
    body->addWidget(widgets.grid, 1);
    auto* main = new QVBoxLayout(form);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    main->addLayout(top);
    if (widgets.band) main->addWidget(widgets.band);
    main->addLayout(body, 1);
}

// The picture is the connection's context object, so the link goes when it is destroyed. A tree
// 200 pixels wide gives 195, one of 30 gives 40. The direct call sets the first width, as Resize
// reports only later changes.
void KeepPictureUnderTree(ListBar* tree, QWidget* picture) {
    const auto follow = [tree, picture] { picture->setFixedWidth(qMax(40, tree->width() - 5)); };
    QObject::connect(tree, &ListBar::Resize, picture, follow);
    follow();
}

void FillRootedTree(ListBar* tree, const QString& rootKey, const QString& rootText, const QString& sql,
                    const QString& icons) {
    tree->AddNodeItem(QString(), rootKey, rootText, QStringLiteral("erp"));
    tree->AddToTree(sql, icons);
    tree->TreeExpandAll(true);
}

// The selection is kept as key text because the item pointer does not outlast ClearNodes. With
// "A2012_B06_CLi" gone, the loop tries "A2012_B06", then "A2012"; with no "_" left, lastIndexOf
// gives -1, which max turns into 0, emptying the key and ending the loop.
bool RefillRootedTree(ListBar* tree, const QString& rootKey, const QString& rootText, const QString& sql,
                      const QString& icons) {
    const QTreeWidgetItem* selected = tree->TreeView1()->currentItem();
    const QString before = selected && selected->isSelected() ? ListBar::NodeKey(selected) : QString();
    tree->ClearNodes();
    FillRootedTree(tree, rootKey, rootText, sql, icons);
    if (before.isEmpty()) return false;
    // A node's key is its parent's key, "_" and its own part.
    QString key = before;
    while (!key.isEmpty() && !tree->ckNode(key)) key.truncate(std::max<qsizetype>(key.lastIndexOf(u'_'), 0));
    if (key.isEmpty()) key = rootKey;
    tree->SelectNodeKey(key);
    return key != before;
}

// True means only that the key was known, not that the row moved. On false a form can go on to its
// own keys.
bool MoveGridByKey(clsVsGrid& grid, const QString& key) {
    if (key == QLatin1String("first")) grid.MoveFirst();
    else if (key == QLatin1String("prev")) grid.MovePrevious();
    else if (key == QLatin1String("next")) grid.MoveNext();
    else if (key == QLatin1String("last")) grid.MoveLast();
    else return false;
    return true;
}

// The cast gives null both without a parent and with one of another kind; the form itself is then
// closed.
void CloseForm(QWidget* form) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) sub->close();
    else form->close();
}

}  // namespace framework
