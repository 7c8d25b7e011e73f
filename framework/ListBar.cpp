/*
 * Shows the rows of a query as a tree: each result column is one level, and rows with the same
 * leading values share those nodes. AddToTree runs the query and hands its rows to AddNode, which
 * finds or makes nodes through nodes_, the index from path key to item; the index and the tree
 * have to change together. Table and tail taken from the first query let search build its own SQL,
 * while refresh runs the first query again. The child widgets are placed by ResizeControl, and one
 * event filter turns mouse events into menus, signals and width changes.
 */
#include "framework/ListBar.h"

#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/Module1.h"
#include "framework/HostForm.h"
#include "core/ValueRule.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"
#include "platform/iTDB.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cmath>
#include <functional>

namespace {

// Data on column 0 of a node: KeyRole is the key under which nodes_ finds it, TagRole in AddNode
// the field of its level, ImageRole the image name, and ValueRole the field's value before the
// rule turns it into text.
constexpr int KeyRole = Qt::UserRole + 1;
constexpr int TagRole = Qt::UserRole + 2;
constexpr int ImageRole = Qt::UserRole + 3;
constexpr int ValueRole = Qt::UserRole + 4;

// onMenuAction knows these entries by their text, so a host's menu item with the same caption
// would run the built-in command as well.
const QString ExpandAllCaption = QStringLiteral("展开所有项");
const QString CollapseAllCaption = QStringLiteral("折合所有项");
const QString RefreshCaption = QStringLiteral("刷新项目");

// Sizes in twips.
constexpr double SplitterWidth = 120;
constexpr double NarrowestEdge = 500;
constexpr double SearchGap = 60;

// The image list, in position order.
const QStringList& imageKeys() {
    // AddNode refuses a non-empty name that is not listed here, and imageIcon has to draw each
    // one: a name listed but not drawn there gives an empty icon.
    static const QStringList keys = {"fclose", "fopen", "item", "user", "a",     "b",    "c",
                                     "cpr",    "menu",  "erp",  "left", "down", "cp",   "page"};
    return keys;
}

QIcon letterIcon(const QString& letter, const QColor& colour) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(colour.darker(140));
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
    QFont f = p.font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letter);
    return QIcon(pm);
}

QIcon personIcon() {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue(40, 90, 170);
    p.setPen(blue.darker(130));
    p.setBrush(blue.lighter(150));
    p.drawEllipse(QRectF(5, 1.5, 6, 6));
    QPainterPath body;
    body.moveTo(2, 15);
    body.cubicTo(2, 8, 14, 8, 14, 15);
    body.closeSubpath();
    p.setBrush(blue);
    p.drawPath(body);
    return QIcon(pm);
}

// Standard icons come from the application's present style, which is why setNodeImage drops its
// cache when the style changes.
QIcon imageIcon(const QString& key) {
    QStyle* style = QApplication::style();
    if (key == QLatin1String("fclose")) return style->standardIcon(QStyle::SP_DirClosedIcon);
    if (key == QLatin1String("fopen")) return style->standardIcon(QStyle::SP_DirOpenIcon);
    if (key == QLatin1String("item")) return style->standardIcon(QStyle::SP_FileIcon);
    if (key == QLatin1String("user")) return personIcon();
    if (key == QLatin1String("a")) return letterIcon("A", QColor(70, 130, 180));
    if (key == QLatin1String("b")) return letterIcon("B", QColor(60, 150, 90));
    if (key == QLatin1String("c")) return letterIcon("C", QColor(180, 110, 40));
    if (key == QLatin1String("cpr")) return letterIcon(QStringLiteral("权"), QColor(120, 90, 160));
    if (key == QLatin1String("menu")) return style->standardIcon(QStyle::SP_FileDialogListView);
    if (key == QLatin1String("erp")) return letterIcon(QStringLiteral("进"), QColor(200, 60, 50));
    // swapImage gives "left" to a collapsed node, so its picture is an arrow pointing right, not
    // left.
    if (key == QLatin1String("left")) return style->standardIcon(QStyle::SP_ArrowRight);
    if (key == QLatin1String("down")) return style->standardIcon(QStyle::SP_ArrowDown);
    if (key == QLatin1String("cp")) return style->standardIcon(QStyle::SP_DesktopIcon);
    if (key == QLatin1String("page")) return style->standardIcon(QStyle::SP_FileDialogInfoView);
    return QIcon();
}

QPixmap arrowPixmap(bool pointsLeft, int width, int height) {
    QPixmap pm(width, height);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 60));
    QPolygonF tri;
    const double m = height / 2.0;
    if (pointsLeft) tri << QPointF(width - 1, m - 4) << QPointF(width - 1, m + 4) << QPointF(1, m);
    else tri << QPointF(1, m - 4) << QPointF(1, m + 4) << QPointF(width - 1, m);
    p.drawPolygon(tri);
    return pm;
}

}  // namespace

ListBar::ListBar(QWidget* parent) : QWidget(parent) {
    txtFind_ = new iTDB(this);
    txtFind_->setObjectName(QStringLiteral("txtFind"));
    txtFind_->setCaption(QStringLiteral(" 搜索:"));
    txtFind_->setCaptionWidth(px(570));
    txtFind_->setStyleSheet(QStringLiteral("QLabel { color: #000080; }"));
    txtFind_->resize(px(2055), std::max(px(300), txtFind_->sizeHint().height()));
    connect(txtFind_, &iTDB::Change, this, [this] { search(txtFind_->Text()); });

    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("TreeView1"));
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    // An item view gets its mouse events on the viewport, so a filter on the tree itself would
    // miss the clicks.
    tree_->viewport()->installEventFilter(this);
    connect(tree_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* node) { swapImage(node, true); });
    connect(tree_, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* node) { swapImage(node, false); });

    splitter_ = new QWidget(this);
    splitter_->setObjectName(QStringLiteral("ImgSplitter"));
    splitter_->setCursor(Qt::SizeHorCursor);
    splitter_->setAutoFillBackground(true);
    splitter_->installEventFilter(this);

    const int sw = px(SplitterWidth);
    imgLeft_ = new QLabel(this);
    imgLeft_->setObjectName(QStringLiteral("ImgLeft"));
    imgLeft_->setPixmap(arrowPixmap(true, sw, px(240)));
    imgLeft_->setCursor(Qt::PointingHandCursor);
    imgLeft_->installEventFilter(this);
    imgRight_ = new QLabel(this);
    imgRight_->setObjectName(QStringLiteral("ImgRight"));
    imgRight_->setPixmap(arrowPixmap(false, sw, px(240)));
    imgRight_->setCursor(Qt::PointingHandCursor);
    imgRight_->installEventFilter(this);
    // IsCollapsed reads this flag together with the tree's. It asks isHidden, not isVisible, so
    // the answer also holds while the form is not yet on screen.
    imgRight_->hide();

    pop_ = new QMenu(this);
    pop_->setObjectName(QStringLiteral("POP"));
    pop_->addAction(QStringLiteral("Pop"));
    // Connected to the menu and not to its actions, as LoadMenu clears and fills the menu anew
    // each time.
    connect(pop_, &QMenu::triggered, this, &ListBar::onMenuAction);

    setWidth(px(2775));
    savedWidth_ = width();
}

ListBar::~ListBar() = default;

// A twip is 1/1440 inch, so at 96 dpi 15 twips make a pixel: 120 gives 8, 2775 gives 185 and 500
// gives 33. A dpi of 0 or less counts as 96.
int ListBar::px(double twips) const {
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

// ---------------------------------------------------------------- nodes

QString ListBar::NodeKey(const QTreeWidgetItem* node) { return node ? node->data(0, KeyRole).toString() : QString(); }
QString ListBar::NodeTag(const QTreeWidgetItem* node) { return node ? node->data(0, TagRole).toString() : QString(); }
QString ListBar::NodeImage(const QTreeWidgetItem* node) {
    return node ? node->data(0, ImageRole).toString() : QString();
}

QString ListBar::IconList() const { return imageKeys().join(u','); }

QTreeWidgetItem* ListBar::Node(const QString& key) const { return nodes_.value(key, nullptr); }

bool ListBar::ckNode(const QString& key) const { return nodes_.contains(key); }

void ListBar::setNodeImage(QTreeWidgetItem* node, const QString& image) {
    node->setData(0, ImageRole, image);
    // A tree over years of documents has thousands of nodes: each picture is
    // made once per style, not read from the style's files for every node.
    static QHash<QString, QIcon> icons;
    static const QStyle* iconStyle = nullptr;
    if (iconStyle != QApplication::style()) {
        icons.clear();
        iconStyle = QApplication::style();
    }
    auto it = icons.find(image);
    if (it == icons.end()) it = icons.insert(image, imageIcon(image));
    node->setIcon(0, *it);
}

// Returns nullptr and changes nothing for an empty key, a key already in use or a parent key that
// is not in the tree. An empty parentKey makes a top-level node.
QTreeWidgetItem* ListBar::AddNodeItem(const QString& parentKey, const QString& key, const QString& text,
                                      const QString& image, const QString& tag) {
    if (key.isEmpty() || nodes_.contains(key)) return nullptr;
    QTreeWidgetItem* parent = parentKey.isEmpty() ? nullptr : Node(parentKey);
    if (!parentKey.isEmpty() && !parent) return nullptr;
    auto* node = new QTreeWidgetItem;
    node->setText(0, text);
    node->setData(0, KeyRole, key);
    node->setData(0, TagRole, tag);
    setNodeImage(node, image);
    if (parent) parent->addChild(node);
    else tree_->addTopLevelItem(node);
    nodes_.insert(key, node);
    return node;
}

void ListBar::removeNode(QTreeWidgetItem* node) {
    // Deleting an item deletes its children with it, so the keys of the whole branch leave nodes_
    // first; otherwise the index would keep pointers to deleted items.
    const std::function<void(const QTreeWidgetItem*)> forget = [&](const QTreeWidgetItem* n) {
        nodes_.remove(NodeKey(n));
        for (int i = 0; i < n->childCount(); ++i) forget(n->child(i));
    };
    forget(node);
    delete node;
}

void ListBar::ClearNodes() {
    tree_->clear();
    nodes_.clear();
}

QString ListBar::RuleText(const QString& value) const {
    return value.isEmpty() ? QString() : ValueRule::ToText(showRule_, value);
}

QString ListBar::RuleCode(const QString& text) const {
    return text.isEmpty() ? QString() : ValueRule::ToCode(showRule_, text);
}

// Has to build keys exactly as AddNode does, or rows would not find their nodes. Each level adds
// its letter and value to the path: Year 2023 and No 17 give "A2023" and "A2023_B17". Letter and
// prefix keep equal values apart at different levels and under different parents.
QStringList ListBar::pathKeys(const platform::Recordset& rs, const QStringList& fields) const {
    QStringList keys;
    QString prefix;
    for (int i = 0; i < fields.size(); ++i) {
        const QString key = prefix + QChar(u'A' + i) + rs.text(fields.at(i).trimmed());
        keys << key;
        prefix = key + u'_';
    }
    return keys;
}

QStringList ListBar::GetNodeKeyToArray(const platform::Recordset& rs) const {
    if (!rs.isOpen() || rs.bof() || rs.eof() || treeFields_.isEmpty()) return {};
    return pathKeys(rs, treeFields_.split(u','));
}

QString ListBar::GetRsNodeKey(const platform::Recordset& rs) const {
    const QStringList keys = GetNodeKeyToArray(rs);
    return keys.isEmpty() ? QString() : keys.last();
}

// Walks one row from the top level down, reusing nodes whose path keys exist and making the rest.
// Returns the key of the deepest node made, or "" when nothing was made, there is no current row
// or an error came up. After a row 2023, 17 the row 2023, 18 reuses "A2023" and returns
// "A2023_B18".
QString ListBar::AddNode(const platform::Recordset& rs, const QString& fields, const QString& iconList) {
    if (!rs.isOpen() || rs.bof() || rs.eof()) return QString();
    const QStringList names = fields.split(u',');
    const QStringList icons = iconList.split(u',');
    // With LineStyle 1 the first top-level node is the root, so it has to exist before rows are
    // added. Its key is not part of the path, so the keys are the same in both styles.
    QTreeWidgetItem* parent = lineStyle_ == 1 && tree_->topLevelItemCount() > 0 ? tree_->topLevelItem(0) : nullptr;
    QString prefix, created;
    try {
        for (int i = 0; i < names.size(); ++i) {
            const QString field = names.at(i).trimmed();
            const QString value = rs.text(field);
            const QString key = prefix + QChar(u'A' + i) + value;
            QTreeWidgetItem* node = Node(key);
            if (!node) {
                // Icons are looked up only for a node that has to be made. Two icons for three
                // fields fail at the third level; the nodes made above it stay in the tree.
                if (i >= icons.size())
                    throw platform::DbError(QStringLiteral("图标列表没有第%1层的图标。").arg(i + 1));
                const QString image = icons.at(i).trimmed();
                if (!image.isEmpty() && !imageKeys().contains(image))
                    throw platform::DbError(QStringLiteral("图像列表中没有图标“%1”。").arg(image));
                node = new QTreeWidgetItem;
                node->setText(0, RuleText(value));
                node->setData(0, KeyRole, key);
                node->setData(0, TagRole, field);
                node->setData(0, ValueRole, value);
                setNodeImage(node, image);
                if (parent) parent->addChild(node);
                else tree_->addTopLevelItem(node);
                nodes_.insert(key, node);
                created = key;
            }
            parent = node;
            prefix = key + u'_';
        }
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
        return QString();
    }
    return created;
}

void ListBar::DelNodeArray(const QStringList& keys) {
    // From the deepest key up, so that a parent left without children by this loop goes as well.
    // Removing 2023, 17 also removes "A2023" unless another child is left under it.
    for (int i = static_cast<int>(keys.size()) - 1; i >= 0; --i) {
        QTreeWidgetItem* node = Node(keys.at(i));
        if (node && node->childCount() == 0) removeNode(node);
    }
}

void ListBar::DelNode(const platform::Recordset& rs) { DelNodeArray(GetNodeKeyToArray(rs)); }

void ListBar::SelectNodeKey(const QString& key) {
    if (QTreeWidgetItem* node = Node(key)) SelectItem(node);
}

// Can change the selection: with nothing selected it selects the first top-level node and returns
// it. nullptr means an empty tree.
QTreeWidgetItem* ListBar::SelectItem() {
    QTreeWidgetItem* node = tree_->currentItem();
    if (node && node->isSelected()) return node;
    if (tree_->topLevelItemCount() == 0) return nullptr;
    SelectItem(tree_->topLevelItem(0));
    return tree_->topLevelItem(0);
}

void ListBar::SelectItem(QTreeWidgetItem* node) {
    if (!node) {
        tree_->clearSelection();
        tree_->setCurrentItem(nullptr);
        return;
    }
    tree_->setCurrentItem(node);
    node->setSelected(true);
    tree_->scrollToItem(node);
}

// ---------------------------------------------------------------- filling

int ListBar::AddToTree(const QString& TreeSQL, const QString& sIconList) {
    iconList_ = sIconList;
    auto rs = std::make_unique<platform::Recordset>();
    try {
        rs->open(TreeSQL, Conn);
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
        return 0;
    }
    // search comes through here with its own SQL. Once a fill has brought rows this block is
    // skipped, and baseQuery_ is taken only while empty, so refresh still runs the first query.
    if (!filled_) {
        if (baseQuery_.isEmpty()) baseQuery_ = TreeSQL;
        // The table follows the first FROM of the query; the tail is what follows
        // the table (a condition and an order), kept as written.
        static const QRegularExpression from(QStringLiteral("\\bfrom\\s+(\\S+)"),
                                             QRegularExpression::CaseInsensitiveOption);
        // "Select Year,No from T where Kind=1 order by No" gives the table "T" and the tail "where
        // Kind=1 order by No".
        const QRegularExpressionMatch m = from.match(TreeSQL);
        if (m.hasMatch()) {
            if (table_.isEmpty()) table_ = m.captured(1);
            if (tail_.isEmpty()) tail_ = TreeSQL.mid(m.capturedEnd(1)).trimmed();
        }
        if (lineStyle_ == 1 && rootCaption_.isEmpty() && tree_->topLevelItemCount() > 0)
            rootCaption_ = tree_->topLevelItem(0)->text(0);
    }
    QStringList names;
    for (int i = 0; i < rs->fieldCount(); ++i) names << rs->field(i).name;
    // The order of the query's columns is the order of the tree's levels.
    treeFields_ = names.join(u',');
    if (rs->recordCount() == 0) {
        treeRs_ = std::move(rs);
        return 0;
    }
    int count = 0;
    tree_->setUpdatesEnabled(false);
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        AddNode(*rs, treeFields_, sIconList);
        ++count;
    }
    tree_->setUpdatesEnabled(true);
    filled_ = true;
    treeRs_ = std::move(rs);
    return lineStyle_ == 1 ? count - 1 : count;
}

// 1 is a tree under a root node, 0 a tree without one. Nothing is rebuilt here, so it has to be
// set before the tree is filled.
void ListBar::LineStyle(int style) { lineStyle_ = style; }

// Changes only the pairs "left" and "down", "fclose" and "fopen"; a node with another image or
// without children keeps its picture.
void ListBar::swapImage(QTreeWidgetItem* node, bool expanded) {
    if (!node || node->childCount() == 0) return;
    const QString image = NodeImage(node);
    if (expanded) {
        if (image == QLatin1String("left")) setNodeImage(node, QStringLiteral("down"));
        else if (image == QLatin1String("fclose")) setNodeImage(node, QStringLiteral("fopen"));
    } else {
        if (image == QLatin1String("down")) setNodeImage(node, QStringLiteral("left"));
        else if (image == QLatin1String("fopen")) setNodeImage(node, QStringLiteral("fclose"));
    }
}

void ListBar::TreeExpandAll(bool isExp) {
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        (*it)->setExpanded(isExp);
        // setExpanded signals only a change of state; this call also sets the image of a node that
        // was already in that state. After the signal it finds the new image and does nothing.
        swapImage(*it, isExp);
    }
}

// ---------------------------------------------------------------- conditions and search

QString ListBar::nodeValue(const QTreeWidgetItem* node) const {
    // Tests for a missing value, not an empty one, as an empty field is a value of its own. Nodes
    // from AddNodeItem have none stored, so their text is turned back into a code.
    const QVariant stored = node->data(0, ValueRole);
    return stored.isValid() ? stored.toString() : RuleCode(node->text(0));
}

// Builds the condition from the selected node upwards, deepest field first: with "A2023_B17"
// selected, No is compared with 17 and then Year with 2023. The result is "" when nothing or only
// the root is selected, so a caller has to allow for having no condition.
QString ListBar::SelNodeSQL() const {
    const QTreeWidgetItem* selected = tree_->currentItem();
    if (!selected || !selected->isSelected()) return QString();
    QStringList parts;
    for (const QTreeWidgetItem* node = selected; node; node = node->parent()) {
        // With a root the topmost node is the root, which no condition names.
        if (lineStyle_ == 1 && !node->parent()) break;
        // Null-safe: a record whose field is Null sits on the node of the empty value.
        parts << NodeTag(node) + QStringLiteral(" & ''=") + Module1::SqlStr(nodeValue(node));
    }
    return parts.join(QStringLiteral(" and "));
}

void ListBar::search(const QString& text) {
    // Before the first fill there is no query to search in.
    if (table_.isEmpty() || treeFields_.isEmpty()) return;
    QStringList conditions;
    // The typed text is turned into its code first, since the table holds codes where the tree
    // shows the rule's texts.
    const QString literal = Module1::SqlStr(u'%' + RuleCode(Module1::TypedFindText(text)) + u'%');
    for (const QString& field : treeFields_.split(u',')) conditions << field + QStringLiteral(" like ") + literal;
    QString sql = QStringLiteral("Select ") + treeFields_ + QStringLiteral(" from ") + table_ + QStringLiteral(" where (") +
                  conditions.join(QStringLiteral(" or ")) + QStringLiteral(") ");
    static const QRegularExpression whereWord(QStringLiteral("^where\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression orderWord(QStringLiteral("\\s(order|group)\\s+by\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    // The tail "where Kind=1 or Kind=2 order by No" becomes "and (Kind=1 or Kind=2) order by No".
    // Without the brackets the "or" would let in rows that do not match the search.
    if (whereWord.match(tail_).hasMatch()) {
        // The query's own condition holds as a whole beside the search.
        QString rest = tail_.mid(5);
        const QRegularExpressionMatch order = orderWord.match(rest);
        const QString condition = order.hasMatch() ? rest.left(order.capturedStart()) : rest;
        const QString after = order.hasMatch() ? rest.mid(order.capturedStart()) : QString();
        sql += QStringLiteral(" and (") + condition.trimmed() + QStringLiteral(") ") + after.trimmed();
    } else {
        sql += tail_;
    }
    const QString formName = framework::HostForm(this) ? framework::HostForm(this)->objectName() : QString();
    ClearNodes();
    // The root has to be back before the fill, as AddNode hangs rows under the first top-level
    // node. Its key is the form's object name.
    if (lineStyle_ == 1) AddNodeItem(QString(), formName, rootCaption_, QStringLiteral("erp"));
    AddToTree(sql, iconList_);
    TreeExpandAll(true);
}

// Runs the first query again and so drops the result of a search. The root's key, text and image
// are copied first, because ClearNodes deletes the node.
void ListBar::refresh() {
    QString key, text, image;
    const bool hasRoot = lineStyle_ == 1 && tree_->topLevelItemCount() > 0;
    if (hasRoot) {
        QTreeWidgetItem* root = tree_->topLevelItem(0);
        key = NodeKey(root);
        text = root->text(0);
        image = NodeImage(root);
    }
    ClearNodes();
    if (hasRoot) AddNodeItem(QString(), key, text, image);
    AddToTree(baseQuery_, iconList_);
    if (tree_->topLevelItemCount() > 0) tree_->topLevelItem(0)->setExpanded(true);
}

// ---------------------------------------------------------------- context menu

void ListBar::LoadMenu(const QString& strMenuTitle, const QString& strState) {
    // Captions and states are paired by position, and blank entries and "-" take up a position
    // too: "Print,-,Copy" with "1,,0" enables Print and disables Copy.
    const QStringList captions = strMenuTitle.split(u',');
    const QStringList states = strState.split(u',');
    pop_->clear();
    for (int i = 0; i < captions.size(); ++i) {
        const QString caption = captions.at(i).trimmed();
        if (caption.isEmpty()) continue;
        if (caption == QLatin1String("-")) {
            pop_->addSeparator();
            continue;
        }
        QAction* item = pop_->addAction(caption);
        // A missing state leaves the item enabled; an empty one counts as 0.
        if (i < states.size() && !strState.isEmpty()) item->setEnabled(Module1::Val(states.at(i)) == 1);
    }
    // popup returns at once; the choice arrives later in onMenuAction.
    pop_->popup(QCursor::pos());
}

void ListBar::ShowContextMenu() {
    QString captions = ExpandAllCaption + u',' + CollapseAllCaption;
    if (!baseQuery_.isEmpty() && !iconList_.isEmpty()) captions += QStringLiteral(",-,") + RefreshCaption;
    if (!menuItems_.isEmpty()) captions += QStringLiteral(",-,") + menuItems_;
    LoadMenu(captions, QString());
}

void ListBar::onMenuAction(QAction* action) {
    const QString caption = action->text();
    if (caption == ExpandAllCaption) {
        TreeExpandAll(true);
    } else if (caption == CollapseAllCaption) {
        TreeExpandAll(false);
    } else if (caption == RefreshCaption) {
        if (baseQuery_.isEmpty() || iconList_.isEmpty()) return;
        refresh();
    }
    // Hosts hear of the built-in entries too, after these have done their work.
    emit MenuClick(action);
}

// ---------------------------------------------------------------- settings

bool ListBar::ReadOnly() const { return tree_->isEnabled(); }

void ListBar::ReadOnly(bool readOnly) {
    // Hosts pass "not editing": while a record is edited the tree is disabled and
    // the search box locked.
    tree_->setEnabled(readOnly);
    txtFind_->setLocked(!readOnly);
}

bool ListBar::Enabled() const { return tree_->isEnabled(); }

// Sets the same tree flag as ReadOnly, so the later of the two calls decides for the tree. The
// search box differs: here it is disabled, there only locked.
void ListBar::Enabled(bool enabled) {
    tree_->setEnabled(enabled);
    txtFind_->setEnabled(enabled);
}

void ListBar::IsShowFind(bool show) {
    isShowFind_ = show;
    // A collapsed bar only notes the setting; Expand applies it.
    if (!IsCollapsed()) txtFind_->setVisible(show);
    ResizeControl();
}

void ListBar::IsMoveSize(bool show) {
    isMoveSize_ = show;
    splitter_->setVisible(show);
    // Only the arrow of the present state is ever shown.
    const bool collapsed = IsCollapsed();
    imgLeft_->setVisible(show && !collapsed);
    imgRight_->setVisible(show && collapsed);
}

// ---------------------------------------------------------------- width and layout

bool ListBar::IsCollapsed() const { return tree_->isHidden() && !imgRight_->isHidden(); }

// A widget that is not shown gets its resize event only later, so the children are placed here at
// once.
void ListBar::setWidth(int w) {
    setFixedWidth(std::max(0, w));
    ResizeControl();
}

void ListBar::Collapse() {
    // Has to be read before setWidth narrows the bar to the strip, as Expand returns to it.
    savedWidth_ = width();
    txtFind_->hide();
    tree_->hide();
    imgLeft_->hide();
    imgRight_->show();
    setWidth(px(SplitterWidth));
    emit Resize();
}

void ListBar::Expand() {
    txtFind_->setVisible(isShowFind_);
    tree_->show();
    imgLeft_->show();
    imgRight_->hide();
    setWidth(savedWidth_);
    emit Resize();
}

// edge is counted from the bar's left side and becomes its width. It is kept 500 twips from 0 and
// from the form's width: at 96 dpi and a form 800 wide, between 33 and 767. For a form only 50
// wide the upper limit would be 17, so 33 is used.
void ListBar::DragSplitterTo(int edge) {
    const QWidget* form = form_ ? form_.data() : framework::HostForm(this);
    const int narrowest = px(NarrowestEdge);
    if (edge < narrowest) edge = narrowest;
    else if (form && edge > form->width() - narrowest) edge = std::max(narrowest, form->width() - narrowest);
    // Dragging the strip of a collapsed bar opens it at the dragged width and not at savedWidth_.
    if (IsCollapsed()) {
        txtFind_->setVisible(isShowFind_);
        tree_->show();
        imgRight_->hide();
        imgLeft_->show();
    }
    setWidth(edge);
    emit Resize();
}

// Places the children by hand. A bar 185 wide and 600 high with an 8 pixel strip gives the tree a
// width of 177; under a search box 20 high, with a gap of 4, it starts at 24 and is 576 high.
void ListBar::ResizeControl() {
    update();
    const int w = width(), h = height();
    const int sw = px(SplitterWidth);
    splitter_->setGeometry(w - sw, 0, sw, h);
    txtFind_->setGeometry(0, 0, std::max(0, w - sw), txtFind_->height());
    const int top = isShowFind_ ? txtFind_->height() + px(SearchGap) : 0;
    tree_->setGeometry(0, top, std::max(0, w - sw), std::max(0, h - top));
    // The arrows sit on the splitter strip, half-way down.
    const int arrowTop = h / 2 - imgLeft_->sizeHint().height() / 2;
    imgLeft_->setGeometry(splitter_->x(), arrowTop, sw, imgLeft_->sizeHint().height());
    imgRight_->setGeometry(splitter_->x(), arrowTop, sw, imgRight_->sizeHint().height());
    // Above the strip they lie on, so that they are seen and get the clicks.
    imgLeft_->raise();
    imgRight_->raise();
}

void ListBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ResizeControl();
}

void ListBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The form is looked for here and not in the constructor, since the bar may not yet sit on it
    // then.
    hookForm();
    ResizeControl();
}

void ListBar::hookForm() {
    if (form_) return;
    form_ = framework::HostForm(this);
    if (form_) form_->installEventFilter(this);
}

bool ListBar::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == form_ && (type == QEvent::WindowActivate || type == QEvent::Show)) {
        // A tree without a root never shows the search box.
        if (lineStyle_ == 0) IsShowFind(false);
        ResizeControl();
    } else if (watched == form_ && type == QEvent::Resize) {
        ResizeControl();
    } else if (watched == tree_->viewport()) {
        if (type == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            ShowContextMenu();
            // Keeps the right press from the tree, so the selection stays as it was.
            return true;
        }
        if (type == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            QTreeWidgetItem* node = tree_->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            // A click beside the nodes counts for the selected node; with none selected NodeClick
            // carries nullptr, which its receivers have to expect.
            if (!node) node = tree_->currentItem() && tree_->currentItem()->isSelected() ? tree_->currentItem() : nullptr;
            emit NodeClick(node);
        }
    } else if (watched == splitter_ && (type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
                                        type == QEvent::MouseButtonRelease)) {
        // The splitter gets paint, enter and resize events too: only these are mouse events.
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (type == QEvent::MouseButtonPress) {
            dragging_ = true;
            return true;
        }
        if (type == QEvent::MouseMove && dragging_) {
            // The mouse position is relative to the strip, so the strip's own place is added:
            // strip at 177, mouse 20 into it, gives an edge of 197.
            DragSplitterTo(splitter_->x() + mouse->position().toPoint().x());
            return true;
        }
        if (type == QEvent::MouseButtonRelease && dragging_) {
            ResizeControl();
            dragging_ = false;
            emit Resize();
            return true;
        }
    } else if (type == QEvent::MouseButtonRelease && watched == imgLeft_) {
        Collapse();
        return true;
    } else if (type == QEvent::MouseButtonRelease && watched == imgRight_) {
        Expand();
        return true;
    }
    // The base class lets the event through, so a left click still reaches the tree after
    // NodeClick has been sent.
    return QWidget::eventFilter(watched, event);
}
