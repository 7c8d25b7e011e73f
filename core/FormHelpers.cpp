/*
 * Helpers between forms, files and the database: they turn typed text and field values into
 * numbers and display text, clear and lock controls, place and store pictures, and fill lists from
 * queries. FormControls flattens a form's widget tree, and clearing a form works on that flat
 * list. List headings keep a key and a tag as item data, and the tag later decides how
 * FillListViewSQL formats a column, so headings must be set before rows. Picture import gets the
 * user's choice through the shared DlgResult, which the installed picker has to fill.
 */
#include "core/FormHelpers.h"

#include "core/Globals.h"
#include "core/ModStart.h"
#include "core/ModSub.h"
#include "core/Module1.h"
#include "core/PictureBoxBinding.h"
#include "core/ProgramFolders.h"
#include "core/TypedNumber.h"
#include "platform/FileDialogs.h"
#include "platform/GridPattern.h"
#include "platform/JetSql.h"
#include "platform/MessageService.h"
#include "platform/PictureRead.h"
#include "platform/Recordset.h"
#include "platform/UserSettings.h"
#include "platform/iTDB.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QToolBox>
#include <QTreeWidget>

#include <cmath>
#include <typeinfo>

namespace Module1 {

// Reads the number at the start of the text and ignores what follows: 12.5kg gives 12.5, text
// without a leading number gives 0. All white space is dropped first, so "1 2" reads as 12.
double Val(const QString& text) {
    QString s = text;
    static const QRegularExpression blanks(QStringLiteral("\\s"));
    s.remove(blanks);
    // A number the typed-number rule takes is read whole, group commas and all:
    // a cell or box that shows "1,000.5" is computed with as 1000.5, as it is saved.
    if (s.contains(u','))
        if (const std::optional<double> typed = TypedNumber::Parse(s)) return *typed;
    // Anchored at the start only, so trailing text is allowed. A text with a comma that the
    // typed-number rule refused also ends up here and is read up to the comma.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch m = number.match(s);
    return m.hasMatch() ? m.captured(0).toDouble() : 0.0;
}

// Gives a number as SQL text with a point as decimal sign and without an exponent. Infinity and
// NaN have no such form and become 0.
QString SqlNumber(double value) {
    if (!std::isfinite(value)) return QStringLiteral("0");
    // The shortest text that reads back as the same double, so 0.1 stays 0.1.
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (text.contains(u'e') || text.contains(u'E')) {
        // Only for values that came out with an exponent. 1e-07 becomes 0.000000100000000 and is
        // trimmed to 0.0000001; digits beyond the fifteenth decimal are lost, so a smaller value
        // can end as 0.
        text = QString::number(value, 'f', 15);
        // The check for a point protects whole numbers, whose closing zeros are part of the value.
        if (text.contains(u'.')) {
            while (text.endsWith(u'0')) text.chop(1);
            if (text.endsWith(u'.')) text.chop(1);
        }
    }
    return text;
}

// Null becomes empty text. The words True and False are relied on by FillListViewSQL, which looks
// for exactly these to show 是 and 否.
QString FieldText(const QVariant& value) {
    if (value.isNull()) return QString();
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float: return platform::jetText(value.toDouble());
    default: return value.toString();
    }
}

QString FormatPattern(const QString& value, const QString& pattern) {
    if (pattern.isEmpty()) return value;
    // A pattern made only of y, m and d, in up to three groups with single separators, is a date
    // pattern. Everything else goes to the general formatter.
    static const QRegularExpression datePattern(QStringLiteral("^[yYmMdD]+[-/. ]?[yYmMdD]*[-/. ]?[yYmMdD]*$"));
    if (!datePattern.match(pattern).hasMatch()) return platform::formatText(value, pattern);
    const QDate d = ParseDate(value);
    // Text that is no date is shown as it stands instead of being blanked.
    if (!d.isValid()) return value;
    // Qt reads a small m as minutes and knows the year and day only as small letters. So the
    // pattern is lowered first and the m then raised: YYYY-MM-DD and yyyy-mm-dd both become
    // yyyy-MM-dd.
    QString qtPattern = pattern.toLower();
    qtPattern.replace(u'm', u'M');
    return d.toString(qtPattern);
}

namespace {

// Widgets that only hold and arrange other controls; everything else is a
// control. The exact class counts: a control built on QWidget is still a control.
bool isContainer(const QWidget* w) {
    // typeid compares the most derived class. A QLabel is also a QFrame, and a cast would take it
    // for a container and drop it from the list of controls.
    const std::type_info& t = typeid(*w);
    return t == typeid(QWidget) || t == typeid(QFrame) || t == typeid(QGroupBox) || t == typeid(QStackedWidget) ||
           t == typeid(QTabWidget) || t == typeid(QScrollArea) || t == typeid(QSplitter) || t == typeid(QToolBox) ||
           t == typeid(QDockWidget);
}

void collectControls(QWidget* parent, QList<QWidget*>& out) {
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // Dialogs and other windows owned by the form are not part of it and are passed over with
        // all they hold.
        if (!w || w->isWindow()) continue;
        // Only containers are entered. The inner parts of a control, such as the line edit of an
        // editable combo box, are not listed on their own.
        if (isContainer(w)) collectControls(w, out);
        else out << w;
    }
}

PictureBoxBinding* pictureBox(QWidget* w) { return qobject_cast<PictureBoxBinding*>(w); }

// The number box of the form framework is known here only by its class name and
// members: "value" (emptied) and "LockNum" (locked).
bool isNumberBox(const QWidget* w) { return w->inherits("NumCheck"); }

// Empties a line, text or combo box; other controls are left as they are.
void clearTextControl(QWidget* w) {
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        line->clear();
    } else if (auto* text = qobject_cast<QTextEdit*>(w)) {
        text->clear();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        plain->clear();
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // Neither branch calls clear(), which on a combo box would delete its items as well. A
        // list without typing is set to no selection instead.
        if (combo->isEditable()) combo->setEditText(QString());
        else combo->setCurrentIndex(-1);
    }
}

}  // namespace

QList<QWidget*> FormControls(QWidget* form) {
    QList<QWidget*> out;
    if (form) collectControls(form, out);
    return out;
}

// Tests the framework's own kinds of control before the plain Qt ones, and the first match
// decides. A control of no known kind is left alone.
void ClearForm(QWidget* form) {
    for (QWidget* w : FormControls(form)) {
        if (auto* box = qobject_cast<iTDB*>(w)) {
            // A box can opt out and then keeps its content when the form is cleared.
            if (!box->IsClear()) continue;
            switch (box->iType()) {
            case iTDB::TextBox: box->setText(QString()); break;
            case iTDB::DropDown:
                // A list-only box takes no free text, so it is emptied by dropping its selection.
                if (box->ComboStyle() == iTDB::ListOnly) box->setListIndex(-1);
                else box->setText(QString());
                break;
            case iTDB::CheckBox: box->setText(QStringLiteral("0")); break;
            case iTDB::DateBox: box->setText(QString()); break;
            default: break;
            }
        } else if (PictureBoxBinding* picture = pictureBox(w)) {
            picture->setImagePath(QString());
            picture->setImageSourcePath(QString());
        } else if (isNumberBox(w)) {
            // NumCheck: a Null value empties its number box, which its "value"
            // property does through its reset.
            w->setProperty("value", QVariant());
        } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
            check->setChecked(false);
        } else {
            clearTextControl(w);
        }
    }
}

// Clears just the controls given, skipping null entries. Unlike ClearForm it doesn't ask IsClear,
// so a box that opts out there is emptied here, and pictures, number boxes and plain check boxes
// are not touched.
void ClearControls(const QList<QWidget*>& controls) {
    for (QWidget* w : controls) {
        if (!w) continue;
        if (auto* box = qobject_cast<iTDB*>(w)) {
            if (box->iType() == iTDB::DropDown && box->ComboStyle() == iTDB::ListOnly) box->setListIndex(-1);
            else box->setText(QString());
        } else {
            clearTextControl(w);
        }
    }
}

// Locks or unlocks the controls given, skipping null entries. A control with neither a readOnly
// nor a LockNum property, such as a plain combo box, stays as it is.
void LockControls(const QList<QWidget*>& controls, bool locked) {
    for (QWidget* w : controls) {
        if (!w) continue;
        if (auto* box = qobject_cast<iTDB*>(w)) {
            switch (box->iType()) {
            case iTDB::TextBox:
            // Text and drop-down boxes have a lock of their own; check and date boxes below are
            // disabled instead.
            case iTDB::DropDown: box->setLocked(locked); break;
            case iTDB::CheckBox:
            case iTDB::DateBox: box->setEnabled(!locked); break;
            default: break;
            }
        } else if (w->metaObject()->indexOfProperty("readOnly") >= 0) {
            // The property is looked up first because setProperty with an unknown name would
            // merely attach a new dynamic property and lock nothing.
            w->setProperty("readOnly", locked);
        } else if (w->metaObject()->indexOfProperty("LockNum") >= 0) {
            // NumCheck: its number box takes no typing while locked.
            w->setProperty("LockNum", locked);
        }
    }
}

namespace {

// Built from the names of the window and the list, so the list must already sit in its window, and
// both names must stay the same between saving and loading. A list without a parent is its own
// window and would get another key.
QString listViewKey(const QTreeWidget* listView) {
    return listView->window()->objectName() + listView->objectName();
}

}  // namespace

void SaveListViewWidths(QTreeWidget* listView) {
    QStringList widths;
    for (int c = 0; c < listView->columnCount(); ++c) widths << QString::number(listView->columnWidth(c));
    ModStart::WriteIni(QStringLiteral("SysListViewWidth"), listViewKey(listView), widths.join(u','), IniFile);
}

// Call it after the columns have been set up, since SetListViewHeaderList sets widths too and
// would replace the ones loaded here.
void LoadListViewWidths(QTreeWidget* listView) {
    const QStringList widths =
        ModStart::ReadIni(QStringLiteral("SysListViewWidth"), listViewKey(listView), IniFile).split(u',');
    // Splitting an empty setting still gives one entry, so fewer than two means that no widths are
    // stored.
    if (widths.size() < 2) return;
    // The list may have gained or lost columns since the widths were saved; only those present in
    // both are set.
    const int n = std::min(static_cast<int>(widths.size()), listView->columnCount());
    for (int c = 0; c < n; ++c) {
        bool ok = false;
        const double w = widths.at(c).trimmed().toDouble(&ok);
        if (ok) listView->setColumnWidth(c, static_cast<int>(std::lround(w)));
    }
}

namespace {

// Names the settings section that SavePictureAs reads and writes, so renaming the program file
// starts a new one.
QString executableName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

}  // namespace

// Returns the path written, or empty text when there is no source, the user cancels or the copy
// fails.
QString SavePictureAs(const QString& sourcePath, const QString& defaultName) {
    if (sourcePath.isEmpty() || !QFileInfo(sourcePath).isFile()) {
        platform::msgBox(QStringLiteral("没有图片可以另存!"), platform::MsgIcon::Information,
                         platform::MsgButtons::Ok, QStringLiteral("提示"));
        return QString();
    }
    const QString last = platform::getSetting(executableName(), QStringLiteral("FrmOpen"), QStringLiteral("SavePath"));
    const QString startFolder = ModStart::DialogStartFolder(last);
    // The copy is named by what the file holds, whatever the source is called: a
    // BMP is no ".jpg", and a name already ending in the right suffix gets no second one.
    QString suffix = QString::fromLatin1(QImageReader::imageFormat(sourcePath)).toLower();
    // Qt calls the format jpeg while the files here end in jpg. A file whose format Qt can't tell
    // is also named jpg.
    if (suffix.isEmpty() || suffix == QLatin1String("jpeg")) suffix = QStringLiteral("jpg");
    const QString chosen =
        platform::saveFileDialog(QString(), startFolder, defaultName, QStringLiteral("*.") + suffix);
    if (chosen.isEmpty()) return QString();
    QString target = chosen;
    static const QRegularExpression pictureSuffix(QStringLiteral("\\.(jpe?g|png|bmp|gif)$"),
                                                  QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch typed = pictureSuffix.match(target);
    // jpg and jpeg count as the same. For a PNG source, a typed a.jpg becomes a.png and a bare
    // name gets .png added, while a JPEG saved as a.jpeg keeps its name.
    const bool typedRight = typed.hasMatch() && (typed.captured(1).compare(suffix, Qt::CaseInsensitive) == 0 ||
                                                 (suffix == QLatin1String("jpg") &&
                                                  typed.captured(1).compare(QLatin1String("jpeg"), Qt::CaseInsensitive) == 0));
    if (!typedRight) {
        if (typed.hasMatch()) target.chop(typed.capturedLength(0));
        target += u'.' + suffix;
    }
    // Must come before the remove below: with source and target the same file, that would delete
    // the only copy.
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(sourcePath).absoluteFilePath()) return target;
    // QFile::copy doesn't overwrite, so an existing target has to go first.
    if (QFileInfo::exists(target)) QFile::remove(target);
    if (!QFile::copy(sourcePath, target)) {
        ShowErr(QStringLiteral("无法写入文件“%1”。").arg(QDir::toNativeSeparators(target)));
        return QString();
    }
    // Stored only after a successful copy, as the starting point for the next dialog.
    platform::saveSetting(executableName(), QStringLiteral("FrmOpen"), QStringLiteral("SavePath"), target);
    return target;
}

// Scales the picture to fit the box with its proportions kept, centres it and returns the
// rectangle it takes, or a null one if there is nothing to show. With `paint` it is drawn into
// pictureBox, otherwise shown in the `image` label.
QRect LoadPictureFit(QLabel* image, const QString& path, int left, int top, int boxWidth, int boxHeight,
                     bool paint, QLabel* pictureBox) {
    if (image) {
        // Hidden first and shown again only at the end, so each early return leaves no old picture
        // on view.
        image->hide();
        image->setScaledContents(false);
    }
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        if (image) image->clear();
        return QRect();
    }
    QString reason;
    const QImage picture = platform::readPictureFile(path, &reason);
    // The size test also protects the division by boxHeight below. Only an unreadable picture
    // brings up a message; a box without size just gives no result.
    if (picture.isNull() || boxWidth <= 0 || boxHeight <= 0) {
        if (image) image->clear();
        if (picture.isNull())
            ShowErr(QStringLiteral("“%1”不是可以显示的图片：%2").arg(QDir::toNativeSeparators(path), reason));
        return QRect();
    }
    const double W = picture.width();
    const double H = picture.height();
    double w, h;
    // A picture wider in proportion than the box fills the width, any other the height. 800 × 600
    // in a box of 200 × 200: 1.33 is more than 1, so w = 200, h = 600 × 200 / 800 = 150, with a
    // margin of 25 above and below.
    if (W / H > static_cast<double>(boxWidth) / boxHeight) {
        w = boxWidth;
        h = H * boxWidth / W;
    } else {
        h = boxHeight;
        w = W * boxHeight / H;
    }
    const QRect placed(static_cast<int>(std::lround(left + (boxWidth - w) / 2)),
                       static_cast<int>(std::lround(top + (boxHeight - h) / 2)), static_cast<int>(std::lround(w)),
                       static_cast<int>(std::lround(h)));
    const QPixmap pixmap = QPixmap::fromImage(picture);
    if (image) {
        image->setPixmap(pixmap);
        image->setScaledContents(true);
        image->setGeometry(placed);
    }
    if (paint && pictureBox) {
        // The canvas has the size of the whole box and its background colour, so the margins
        // beside the picture look like the empty box.
        QPixmap canvas(pictureBox->size());
        canvas.fill(pictureBox->palette().color(pictureBox->backgroundRole()));
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF onBox((pictureBox->width() - w) / 2, (pictureBox->height() - h) / 2, w, h);
        painter.drawPixmap(onBox, pixmap, QRectF(pixmap.rect()));
        // The painter has to let go of the canvas before the pixmap is handed to the label.
        painter.end();
        pictureBox->setPixmap(canvas);
    }
    // When the picture was painted into the box, the label stays hidden, or it would show a second
    // time on top.
    if (image && !paint) image->show();
    return placed;
}

// Makes the missing folders one level at a time, as mkdir creates just the last one of a path. The
// base must exist already; a leading slash or backslash in the relative path does no harm, as
// empty parts are skipped.
void MakeDirs(const QString& base, const QString& relativePath) {
    QString rel = relativePath;
    rel.replace(u'\\', u'/');
    QString built = base;
    for (const QString& part : rel.split(u'/', Qt::SkipEmptyParts)) {
        built += u'/' + part;
        if (!QFileInfo::exists(built)) QDir().mkdir(built);
    }
}

namespace {

// Held inside a function so that it exists at its first use, whatever the order in which the
// program's statics are set up.
std::function<void()>& picturePicker() {
    static std::function<void()> picker;
    return picker;
}

}  // namespace

void SetPicturePicker(std::function<void()> showPicker) { picturePicker() = std::move(showPicker); }

QString PictureStoreRoot() {
    // An unset root would put the store at the top of the file system, where a
    // user cannot write; the folder the program writes its own files into instead.
    return ImageRoot.isEmpty() ? ModStart::WritableFolder() : ImageRoot;
}

// Returns the path below the store root, with a leading slash, or the word Cancel when nothing was
// chosen. Callers must test for that word before keeping the result as a path.
QString ImportImage(QLabel* pictureBox, QLabel* image, const QString& folder, int id, const QString& prefix,
                    bool paint) {
    // Emptied first so that an answer left over from another dialog is not taken for a choice made
    // now. The picker must have set it by the time it returns.
    DlgResult.clear();
    if (picturePicker()) picturePicker()();
    if (DlgResult.isEmpty()) return QStringLiteral("Cancel");
    const QString root = PictureStoreRoot();
    // Whole-number division puts 200 IDs into each folder: ID 457 goes to Image_2, as
    // prefix-457.jpg. Changing the 200 would send new pictures to other folders than those already
    // stored.
    const QString relFolder = u'/' + folder + QStringLiteral("/Image_") + QString::number(id / 200);
    MakeDirs(root, relFolder);
    const QString relFile = relFolder + u'/' + prefix + u'-' + QString::number(id) + QStringLiteral(".jpg");
    const QString target = root + relFile;
    // The user may pick the stored picture itself; removing the target first would then destroy
    // it.
    if (QFileInfo(DlgResult).absoluteFilePath() != QFileInfo(target).absoluteFilePath()) {
        if (QFileInfo::exists(target)) QFile::remove(target);
        QFile::copy(DlgResult, target);
    }
    const int boxWidth = pictureBox ? pictureBox->width() : (image ? image->width() : 0);
    const int boxHeight = pictureBox ? pictureBox->height() : (image ? image->height() : 0);
    LoadPictureFit(image, target, 0, 0, boxWidth, boxHeight, paint, pictureBox);
    return relFile;
}

}  // namespace Module1

namespace ModSub {

void SetListViewHeaderList(QTreeWidget* listView, const QList<ListViewHeader>& headers) {
    // The tree takes ownership of this item through setHeaderItem below, so it is not deleted
    // here. Key and tag travel with each column in its item data.
    auto* header = new QTreeWidgetItem;
    for (int c = 0; c < headers.size(); ++c) {
        const ListViewHeader& h = headers.at(c);
        header->setText(c, h.text);
        header->setData(c, ListKeyRole, h.key);
        header->setData(c, ListTagRole, h.tag);
        const Qt::Alignment align = h.alignment == 1   ? Qt::AlignRight
                                    : h.alignment == 2 ? Qt::AlignHCenter
                                                       : Qt::AlignLeft;
        header->setTextAlignment(c, align | Qt::AlignVCenter);
    }
    listView->setHeaderItem(header);
    listView->setRootIsDecorated(false);  // a list, not a tree
    listView->setColumnCount(static_cast<int>(headers.size()));
    const int defaultWidth = listView->header()->defaultSectionSize();
    // Runs after the header and column count are set, since the widths apply to existing columns.
    // A negative width stands for the default one.
    for (int c = 0; c < headers.size(); ++c)
        listView->setColumnWidth(c, headers.at(c).width >= 0 ? headers.at(c).width : defaultWidth);
}

QString ListViewHeaderKey(const QTreeWidget* listView, int column) {
    return listView->headerItem()->data(column, ListKeyRole).toString();
}

QString ListViewHeaderTag(const QTreeWidget* listView, int column) {
    return listView->headerItem()->data(column, ListTagRole).toString();
}

QString ListItemKey(const QTreeWidgetItem* item) { return item ? item->data(0, ListKeyRole).toString() : QString(); }

// Returns the first match among the top-level rows, or null. Rows from FillListViewSQL carry an A
// before their first field, so the row for 12 is found as A12.
QTreeWidgetItem* FindListItem(const QTreeWidget* listView, const QString& key) {
    for (int i = 0; i < listView->topLevelItemCount(); ++i)
        if (ListItemKey(listView->topLevelItem(i)) == key) return listView->topLevelItem(i);
    return nullptr;
}

void FillCombo(iTDB* box, const QString& sql, const QVariantList& params) {
    const QStringList items = ComboItems(sql, params);
    box->Clear();
    for (const QString& item : items) box->AddItem(item);
}

// Deletes the current row and returns the one now selected: the row below, or the one above if the
// last was deleted, or null if none is left. It expects a flat list, where each row is a top-level
// item.
QTreeWidgetItem* DelListItem(QTreeWidget* listView) {
    QTreeWidgetItem* selected = listView->currentItem();
    if (!selected) return nullptr;
    const int at = listView->indexOfTopLevelItem(selected);
    QTreeWidgetItem* next = nullptr;
    if (at + 1 < listView->topLevelItemCount()) next = listView->topLevelItem(at + 1);
    else if (at > 0) next = listView->topLevelItem(at - 1);
    // Done while the old row still exists, so the selection moves to the chosen neighbour and not
    // to one the tree picks. Deleting the item then also takes it out of the tree.
    if (next) listView->setCurrentItem(next);
    delete selected;
    return next;
}

// Columns are parted by | and their fields by commas: text, width, alignment, tag.
// "Qty,80,1,0.00|Unit,60" gives a right-aligned Qty of width 80 with the pattern 0.00, and Unit
// with width 60.
void SetListViewCols(QTreeWidget* listView, const QString& spec) {
    QList<ListViewHeader> headers;
    for (const QString& part : spec.split(u'|')) {
        if (part.isEmpty()) continue;
        const QStringList f = part.split(u',');
        // Five or more fields drop the whole column, so neither a heading nor a pattern can
        // contain a comma.
        if (f.size() >= 5) continue;
        ListViewHeader h;
        h.text = f.at(0);
        if (f.size() >= 2) h.width = static_cast<int>(Module1::Val(f.at(1)));
        if (f.size() >= 3) h.alignment = static_cast<int>(Module1::Val(f.at(2)));
        if (f.size() >= 4) h.tag = f.at(3);
        headers << h;
    }
    SetListViewHeaderList(listView, headers);
}

// The first field becomes the row's key and is not shown; field 1 goes to column 0, field 2 to
// column 1 and so on. Rows are added to those already in the list, so a caller wanting a fresh
// list must empty it first.
void FillListViewSQL(QTreeWidget* listView, const QString& sql, const QVariantList& params) {
    platform::Recordset rs;
    rs.open(sql, Conn, params);
    if (rs.eof()) {
        platform::msgBox(QStringLiteral("没有找到所需的记录!"), platform::MsgIcon::Information,
                         platform::MsgButtons::Ok, QStringLiteral("提示"));
        return;
    }
    const int columns = listView->columnCount();
    for (; !rs.eof(); rs.moveNext()) {
        const QString first = Module1::FieldText(rs.value(0));
        // A row without a first field would have no key to be found by, so it is left out.
        if (first.isEmpty()) continue;
        auto* item = new QTreeWidgetItem;
        item->setData(0, ListKeyRole, QStringLiteral("A") + first);
        for (int f = 1; f < rs.fieldCount(); ++f) {
            const int column = f - 1;
            const QString tag = column < columns ? ListViewHeaderTag(listView, column) : QString();
            QString text = Module1::FieldText(rs.value(f));
            // A tag is a format pattern and goes first: a column with one never has its True or
            // False changed to 是 or 否, and neither does column 0.
            if (!tag.isEmpty()) text = Module1::FormatPattern(text, tag);
            else if (column > 0 && text == QStringLiteral("True")) text = QStringLiteral("是");
            else if (column > 0 && text == QStringLiteral("False")) text = QStringLiteral("否");
            item->setText(column, text);
            if (column < columns)
                item->setTextAlignment(column, Qt::Alignment(listView->headerItem()->textAlignment(column)));
        }
        listView->addTopLevelItem(item);
    }
}

}  // namespace ModSub

// Shows the wait cursor for as long as the object lives. Qt keeps override cursors on a stack, so
// nested objects work as long as each one is restored exactly once; a copy would restore one too
// many.
clsMouse::clsMouse() { QApplication::setOverrideCursor(Qt::WaitCursor); }

clsMouse::~clsMouse() { QApplication::restoreOverrideCursor(); }

// Shows the wait cursor without an object to hold it: the call pushes its own cursor, and a zero
// timer takes it off once the event loop runs again. Off the user-interface thread, or without a
// QApplication, it does nothing.
void clsMouse::UntilIdle() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Statements run on the user-interface thread: the next events come once
    // the waiting one has finished.
    QTimer::singleShot(0, app, [] { QApplication::restoreOverrideCursor(); });
}
