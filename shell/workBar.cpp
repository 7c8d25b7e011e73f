/*
 * Runs a side pane that lists the menu as a tree, offers the user's shortcuts in a pop-up and
 * shrinks to a strip once the mouse leaves it. InitControl and ReLoadMenu fill menu_, nodes_ and
 * shortcuts_ from the shared connection; before that the tree is empty. Double click, Enter and a
 * chosen shortcut lead to RaiseShowForms, once the node is known to be in the tree and not greyed.
 * Pop-up choices come back to POP_Click as caption text. Pinning, timer and grip work together
 * through isFixed_ and shownWidth_, and their width changes go through setPaneWidth, which lays
 * the controls out again.
 */
#include "shell/workBar.h"

#include "core/Globals.h"
#include "core/Module1.h"
#include "platform/DbError.h"
#include "platform/MessageService.h"
#include "platform/ModalDialogs.h"
#include "shell/FrmMyMenu.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace {

// The pane's measures are kept in twips, at 15 twips to a pixel.
constexpr int twips(int t) { return t / 15; }

// 2640 / 15 gives a pane 176 pixels wide at the start.
constexpr int PaneWidth = 2640;
// Integer division makes this 1 pixel, which hiddenPixels raises to 2.
constexpr int HiddenWidth = 20;
constexpr int TreeTop = 540;
constexpr int GripWidth = 75;
// Both limits apply to the grip's left edge, not to the pane's width, and are themselves excluded:
// 53 and 266 pixels, so the edge may stand from 54 to 265.
constexpr int NarrowestGrip = 800;
constexpr int WidestGrip = 4000;

// Both values ride on the tree items beside text and icon; roles from Qt::UserRole up are left
// free by Qt for such use.
constexpr int FolderRole = Qt::UserRole + 1;
constexpr int KeyRole = Qt::UserRole + 2;

// These captions are also the commands: LoadMenu shows them and POP_Click compares the chosen text
// with them, so both sides must use the same constants.
const QString OrganiseCaption = QStringLiteral("整理快捷菜单");
const QString ExpandAllCaption = QStringLiteral("展开所有项");
const QString CollapseAllCaption = QStringLiteral("折合所有项");
const QString AddShortcutCaption = QStringLiteral("添加到我的快捷菜单");

// The strip left while hidden must still be there for the mouse to touch.
int hiddenPixels() { return std::max(2, twips(HiddenWidth)); }

QIcon pinIcon(bool pinned) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour(50, 80, 140);
    p.setPen(QPen(colour, 1.5));
    if (pinned) {  // standing pin, seen from the side
        p.setBrush(colour.lighter(160));
        p.drawRect(QRectF(5, 1.5, 6, 7));
        p.drawLine(QPointF(2.5, 8.5), QPointF(13.5, 8.5));
        p.drawLine(QPointF(8, 8.5), QPointF(8, 15));
    } else {  // pin lying on its side
        p.setBrush(colour.lighter(160));
        p.drawRect(QRectF(7.5, 5, 7, 6));
        p.drawLine(QPointF(7.5, 2.5), QPointF(7.5, 13.5));
        p.drawLine(QPointF(1, 8), QPointF(7.5, 8));
    }
    return QIcon(pm);
}

QIcon folderIcon(bool open) {
    return QApplication::style()->standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon);
}

QIcon itemIcon() { return QApplication::style()->standardIcon(QStyle::SP_FileIcon); }

}  // namespace

workBar::workBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("workBar1"));
    setAutoFillBackground(true);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(twips(480), twips(480)));
    Image3 = new QLabel(this);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(twips(360), twips(360)));
    Label1 = new QLabel(QStringLiteral("导航"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->adjustSize();

    Image2 = new QToolButton(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setAutoRaise(true);
    Image2->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    Image2->setToolTip(OrganiseCaption);
    connect(Image2, &QToolButton::pressed, this, &workBar::Image2_MouseDown);

    for (int i = 0; i < 2; ++i) {
        imgBut[i] = new QToolButton(this);
        imgBut[i]->setObjectName(QStringLiteral("imgBut%1").arg(i));
        imgBut[i]->setAutoRaise(i == 0);
        // The picture shows the present state, not what a press will do: the upright pin sits on
        // imgBut[1], the button visible while pinned.
        imgBut[i]->setIcon(pinIcon(i == 1));
    }
    // imgBut(1) shows while pinned and unpins; imgBut(0) shows while not and pins.
    imgBut[1]->setToolTip(QStringLiteral("隐藏导航菜单"));
    imgBut[0]->setToolTip(QStringLiteral("固定导航菜单"));
    connect(imgBut[0], &QToolButton::pressed, this, [this] { IsFixed(true); });
    connect(imgBut[1], &QToolButton::pressed, this, [this] { IsFixed(false); });

    ItemWork = new QTreeWidget(this);
    ItemWork->setObjectName(QStringLiteral("ItemWork"));
    ItemWork->setHeaderHidden(true);
    ItemWork->setColumnCount(1);
    // ItemWork_Click already opens and closes a node on a single click; the view's own toggle on
    // double click would turn it back.
    ItemWork->setExpandsOnDoubleClick(false);
    ItemWork->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ItemWork, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) {
        // A click on the branch arrow opens or closes the node by itself.
        const QPoint at = ItemWork->viewport()->mapFromGlobal(QCursor::pos());
        // The item's rectangle starts to the right of its branch arrow, so a click further left
        // was already handled by the view, and a second toggle here would undo it.
        if (at.x() >= ItemWork->visualItemRect(node).left()) ItemWork_Click(node);
    });
    connect(ItemWork, &QTreeWidget::itemDoubleClicked, this, [this] { ItemWork_DblClick(); });
    ItemWork->installEventFilter(this);
    connect(ItemWork, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem* node) {
        // Only folders change their picture; other items keep the file icon.
        if (node->data(0, FolderRole).toBool()) node->setIcon(0, folderIcon(true));
    });
    connect(ItemWork, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* node) {
        if (node->data(0, FolderRole).toBool()) node->setIcon(0, folderIcon(false));
    });
    connect(ItemWork, &QTreeWidget::customContextMenuRequested, this, [this] {
        // The empty state list leaves all three commands enabled; "-" becomes the separator
        // between them.
        LoadMenu(ExpandAllCaption + u',' + CollapseAllCaption + QStringLiteral(",-,") + AddShortcutCaption, QString());
    });

    rsz = new QWidget(this);
    rsz->setObjectName(QStringLiteral("rsz"));
    rsz->setCursor(Qt::SizeHorCursor);
    rsz->setAutoFillBackground(true);
    rsz->setBackgroundRole(QPalette::Mid);
    rsz->installEventFilter(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, qOverload<>(&workBar::CheckAutoHide));

    PopMenu = new QMenu(this);
    PopMenu->setObjectName(QStringLiteral("PopMenu"));
    connect(PopMenu, &QMenu::triggered, this, [this](QAction* item) { POP_Click(item->text()); });

    // Needs both pin buttons to exist already, as it shows one and hides the other.
    IsFixed(true);
    setPaneWidth(twips(PaneWidth));
    // Remembers the starting width, so that setShow has something to return to before the grip is
    // ever dragged.
    shownWidth_ = width();
}

workBar::~workBar() {
    // The timer and the child widgets still exist here; Qt deletes them later, in the base class
    // destructor.
    Timer1->stop();
    shortcuts_.Close();
}

// ---------------------------------------------------------------- tree and shortcuts

void workBar::InitControl() {
    if (Conn.isOpen()) {
        try {
            shortcuts_.Open(Conn, CurUserName);
            BuildMenuTree();
        } catch (const platform::DbError& e) {
            Module1::ShowErr(e.message());
        }
    }
    // Started whether or not the connection is open or the loading failed, so hiding works with an
    // empty tree too.
    Timer1->start(500);
}

void workBar::ReLoadMenu() {
    ItemWork->clear();
    // Clearing the tree deletes its items, so the pointers in nodes_ must go with them. With the
    // connection closed both stay empty, and shortcuts then find no node to open.
    nodes_.clear();
    if (!Conn.isOpen()) return;
    try {
        BuildMenuTree();
        shortcuts_.Open(Conn, CurUserName);
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
}

void workBar::BuildMenuTree() {
    ItemWork->clear();
    nodes_.clear();
    // If the read throws, menu_ keeps its former rows while tree and nodes_ are already empty; the
    // callers show the error.
    menu_ = shell::ReadShownMenu(Conn);
    for (const shell::MenuNode& n : shell::NavigationNodes(menu_)) {
        // What the menu bar hides stays out of the tree, with what lies under it;
        // what it greys is grey here too.
        const NodeState state = nodeState_ ? nodeState_(n.key) : NodeState::Enabled;
        // A skipped node is not entered in nodes_, so its children fail the contains test and are
        // skipped in turn, down to the last level. This needs every parent to come before its
        // children in the list; a child met first would be dropped.
        if (state == NodeState::Hidden || (!n.parentKey.isEmpty() && !nodes_.contains(n.parentKey))) continue;
        auto* node = new QTreeWidgetItem;
        node->setText(0, n.text);
        node->setData(0, KeyRole, n.key);
        node->setData(0, FolderRole, n.folder);
        node->setIcon(0, n.folder ? folderIcon(false) : itemIcon());
        if (QTreeWidgetItem* parent = nodes_.value(n.parentKey)) parent->addChild(node);
        else ItemWork->addTopLevelItem(node);
        if (state == NodeState::Disabled) node->setDisabled(true);
        nodes_.insert(n.key, node);
    }
}

// The keys are in capitals, so the id may be given in any case. An unknown or hidden id gives a
// null pointer, which the callers test for.
QTreeWidgetItem* workBar::Node(const QString& menuName) const { return nodes_.value(menuName.toUpper()); }

QString workBar::NodeKey(const QTreeWidgetItem* node) { return node ? node->data(0, KeyRole).toString() : QString(); }

void workBar::RaiseShowForms(const QString& menuName) { emit ShowForms(menuName); }

void workBar::ItemWork_Click(QTreeWidgetItem* node) {
    if (node && node->childCount() > 0) node->setExpanded(!node->isExpanded());
}

void workBar::ItemWork_DblClick() {
    QTreeWidgetItem* node = ItemWork->currentItem();
    // The current item can outlast the selection, so both are tested; a greyed node opens nothing.
    if (!node || !node->isSelected() || node->isDisabled()) return;
    const shell::MenuRow* row = shell::FindMenuRow(menu_, NodeKey(node));
    // Raises the id as the menu row spells it, not the node's capital key.
    if (row && !row->menuName.isEmpty()) RaiseShowForms(row->menuName);
}

void workBar::ExpandAllNodes(bool expand) {
    for (QTreeWidgetItemIterator it(ItemWork); *it; ++it) {
        (*it)->setExpanded(expand);
        if ((*it)->childCount() > 0) (*it)->setIcon(0, folderIcon(expand));
    }
}

void workBar::AddMyWork(const QString& strMenu) {
    try {
        // Only a repeated shortcut is reported; other results pass without a message.
        if (shortcuts_.Add(menu_, strMenu, CurUserName) == shell::Shortcuts::AddResult::AlreadyThere)
            platform::msgBox(QStringLiteral("已添加过!"), platform::MsgIcon::Information, platform::MsgButtons::Ok,
                             QStringLiteral("提示"));
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
}

// ---------------------------------------------------------------- pop-up menu

void workBar::Image2_MouseDown() {
    // Without shortcuts the pop-up holds the organiser alone, with no separator after it.
    QString captions = OrganiseCaption;
    const QStringList titles = shortcuts_.Titles();
    if (titles.isEmpty()) {
        LoadMenu(captions, QString());
        return;
    }
    captions += QStringLiteral(",-,") + titles.join(u',');
    // A shortcut is grey where the tree's item is (or the tree does not show it).
    QStringList states = {QStringLiteral("1"), QStringLiteral("1")};
    for (const QString& title : titles) {
        const shell::MenuRow* row = shell::FindMenuTitle(menu_, title);
        const QTreeWidgetItem* node = row ? Node(row->menuName) : nullptr;
        states << (node && !node->isDisabled() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // States match captions by position, and the separator takes a place too, hence the two
    // leading ones. With shortcuts A (shown) and B (greyed) the captions are organiser, "-", A, B
    // and the states "1,1,1,0".
    LoadMenu(captions, states.join(u','));
}

void workBar::LoadMenu(const QString& strMenuTitle, const QString& strState) {
    // A comma ends an entry, so a caption cannot contain one.
    const QStringList captions = strMenuTitle.split(u',');
    // An empty list of states has no entries: every item stays enabled.
    const QStringList states = strState.isEmpty() ? QStringList() : strState.split(u',');
    PopMenu->clear();
    for (int i = 0; i < captions.size(); ++i) {
        const QString caption = captions.at(i).trimmed();
        // A blank caption is left out but keeps its place in the count, so the states after it
        // still match.
        if (caption.isEmpty()) continue;
        if (caption == QLatin1String("-")) {
            PopMenu->addSeparator();
            continue;
        }
        QAction* item = PopMenu->addAction(caption);
        if (i < states.size()) {
            bool isNumber = false;
            const double state = states.at(i).trimmed().toDouble(&isNumber);
            // Just the number 1 enables an item; 0, an empty entry or text that is no number greys
            // it. Captions beyond the end of the state list stay enabled.
            item->setEnabled(isNumber && state == 1);
        }
    }
    // popup returns at once; the choice arrives later through the menu's triggered signal and
    // POP_Click.
    PopMenu->popup(QCursor::pos());
}

void workBar::POP_Click(const QString& caption) {
    if (caption == OrganiseCaption) {
        // The organiser gets this pane, through which it reaches the same shortcuts_ that
        // Image2_MouseDown reads on its next press.
        FrmMyMenu organiser(this, window());
        platform::showModal(organiser);
    } else if (caption == ExpandAllCaption) {
        ExpandAllNodes(true);
    } else if (caption == CollapseAllCaption) {
        ExpandAllNodes(false);
    } else if (caption == AddShortcutCaption) {
        QTreeWidgetItem* node = ItemWork->currentItem();
        if (node && node->isSelected()) AddMyWork(NodeKey(node));
    } else {
        // A shortcut opens only what the user's tree shows.
        const shell::MenuRow* row = shell::FindMenuTitle(menu_, caption);
        const QTreeWidgetItem* node = row ? Node(row->menuName) : nullptr;
        if (node && !node->isDisabled()) RaiseShowForms(row->menuName);
    }
}

// ---------------------------------------------------------------- pinning, hiding, sizing

void workBar::IsFixed(bool fixed) {
    // Leaves the width alone: after unpinning, the next timer tick decides whether the pane
    // shrinks.
    isFixed_ = fixed;
    imgBut[1]->setVisible(fixed);
    imgBut[0]->setVisible(!fixed);
}

void workBar::setPaneWidth(int w) {
    setFixedWidth(w);
    LayoutControls();
}

void workBar::setHide() {
    // Tested first because the timer comes here twice a second while the mouse is away; without it
    // each tick would lay the controls out again.
    if (width() != hiddenPixels()) setPaneWidth(hiddenPixels());
}

void workBar::setShow() {
    if (width() != shownWidth_) setPaneWidth(shownWidth_);
}

void workBar::CheckAutoHide() { CheckAutoHide(QCursor::pos()); }

void workBar::CheckAutoHide(const QPoint& mouse) {
    if (isFixed_) return;
    // The mouse position is in screen coordinates, so the pane's rectangle is converted to them
    // before the comparison.
    const QRect onScreen(mapToGlobal(QPoint(0, 0)), size());
    if (onScreen.contains(mouse)) setShow();
    else setHide();
}

void workBar::GripPress(int x) { dragStart_ = x; }

void workBar::GripMove(int x) {
    // Works from the grip's present place: in a 176 pixel pane the grip stands at 171, and a press
    // at 2 followed by a move to 32 gives 171 + 32 - 2 = 201. The grip then moves there with the
    // pane, so a mouse at rest reads 2 again and dragStart_ needs no update.
    const int edge = rsz->x() + x - dragStart_;
    // A move beyond the limits is ignored rather than cut to them, so the pane keeps its last
    // accepted width.
    if (edge <= twips(NarrowestGrip) || edge >= twips(WidestGrip)) return;
    setPaneWidth(edge + rsz->width());
    // Kept so that the pane returns from hiding at the dragged width; setHide leaves this value
    // alone.
    shownWidth_ = width();
}

bool workBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ItemWork && event->type() == QEvent::KeyPress) {
        // Enter opens the chosen item as a double click does; on a folder it opens or closes it.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QTreeWidgetItem* node = ItemWork->currentItem();
            if (node && node->childCount() > 0) node->setExpanded(!node->isExpanded());
            else ItemWork_DblClick();
            // The key is used up here, so the tree does not act on Enter as well.
            return true;
        }
    }
    if (watched == rsz) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) GripPress(mouse->position().toPoint().x());
            // Presses of any button stop here, but only the left one starts a drag.
            return true;
        }
        if (event->type() == QEvent::MouseMove) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->buttons() & Qt::LeftButton) GripMove(mouse->position().toPoint().x());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void workBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Catches changes of height, which do not pass through setPaneWidth.
    LayoutControls();
}

void workBar::LayoutControls() {
    const int w = width(), h = height();
    const int grip = std::max(1, twips(GripWidth));
    // In the 2 pixel strip the grip begins at -3 and so covers all of it; raise keeps it above the
    // other controls.
    rsz->setGeometry(w - grip, 0, grip, h);
    rsz->raise();
    Image1->setGeometry(twips(90), twips(30), twips(480), twips(480));
    Image3->setGeometry(twips(840), twips(150), twips(360), twips(360));
    Label1->move(twips(1270), twips(210));
    Image2->setGeometry(twips(1680), (twips(TreeTop) - twips(240) - 6) / 2, twips(240) + 6, twips(240) + 6);
    // The pins keep clear of the grip: a picture button is wider than its picture.
    for (QToolButton* pin : imgBut) {
        const int side = pin == imgBut[0] ? twips(240) + 6 : twips(300) + 4;
        // Placed from the right edge, so the pins follow the grip while the pictures and the label
        // stay put. At 176 pixels the pinned button is 24 wide and lands at 176 - 5 - 24 - 4 =
        // 143, 6 from the top.
        pin->setGeometry(w - grip - side - twips(60), (twips(TreeTop) - side) / 2, side, side);
    }
    const int top = twips(TreeTop);
    // The width would be negative in the hidden strip (2 - 5), so it stops at 0.
    ItemWork->setGeometry(0, top, std::max(0, w - grip), std::max(0, h - top));
    update();
}
