#pragma once
// Helpers the forms of every subsystem use on their controls: clearing and
// locking them, filling drop-downs and list views, keeping list-view column
// widths, saving and importing pictures, and the hourglass. They hold no state
// of their own; they work on the controls handed to them, the settings file and
// the per-user values.

#include <QList>
#include <QString>
#include <QVariantList>
#include <QtCore/qnamespace.h>

#include <functional>

class iTDB;
class QLabel;
class QRect;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace Module1 {

// The numeric value of a text: blanks are ignored and the text is read from its
// start as long as it forms a number (point as decimal separator); a text that
// does not begin with a number gives 0. "12abc" gives 12. A text the typed-number
// rule takes (core/TypedNumber) is read as that rule reads it: "1,000.5" gives
// 1000.5, while "12,34" is no grouped number and gives 12.
double Val(const QString& text);

// A number in plain decimal notation, as a condition writes it into SQL text.
QString SqlNumber(double value);

// A field's value as the forms show it as text: Null as "", a date as
// yyyy/MM/dd, a number as the database writes it ("12", "1.5"), yes/no as
// True or False.
QString FieldText(const QVariant& value);

// A value shown through a display pattern: a number through a number pattern
// ("00000000" pads a record number to eight digits, "0.00" keeps two decimals,
// "#,##0" groups thousands; platform::formatText), a date through a pattern of y,
// m and d ("yyyy/mm/dd"). A value the pattern cannot show, and an empty pattern,
// give the value unchanged.
QString FormatPattern(const QString& value, const QString& pattern);

// The controls of a form in their order, looking inside frames, group boxes,
// tab pages, scroll areas and splitters, but never inside a control: the parts
// of a field box, a picture box, a tree or a grid are not controls of the form.
QList<QWidget*> FormControls(QWidget* form);

// Empties every control of the form by its kind: a field box by its entry kind
// (unless its IsClear is off; a list-only drop-down loses its selection, a check
// box is unticked, a date box emptied), plain text and combo boxes, check boxes,
// picture boxes and number boxes. Other controls stay as they are.
void ClearForm(QWidget* form);
// For a set of controls: a list-only drop-down loses its selection, every other
// control gets the empty text.
void ClearControls(const QList<QWidget*>& controls);
// Field boxes: text and drop-down boxes become read-only (locked) or editable,
// check and date boxes disabled or enabled. Any other control with a read-only
// setting takes it; the rest are left alone.
void LockControls(const QList<QWidget*>& controls, bool locked);

// Column widths of a list view in section SysListViewWidth of the settings file,
// under its own window's name followed by its name.
void SaveListViewWidths(QTreeWidget* listView);
// Restores them; a value of fewer than two widths changes nothing, and only the
// columns that exist are set.
void LoadListViewWidths(QTreeWidget* listView);

// Saves a copy of a picture file under a name the user picks, with the suffix of
// the picture's real format (".jpg", ".png", ".bmp", ".gif"; a typed picture
// suffix of another format is replaced, the right one kept); returns the new file's path, "" when there is no
// picture, on Cancel or on failure (the failure is shown).
QString SavePictureAs(const QString& sourcePath, const QString& defaultName);

// Shows a picture file fitted into a box (left, top, width, height, in pixels)
// with its proportions kept and centred: on the image label, or painted onto the
// picture box when `paint` is true (the image label then stays hidden). A path
// that names no file shows nothing; a file that is no picture shows the error box.
// Returns where the picture went (an empty rectangle when nothing is shown).
QRect LoadPictureFit(QLabel* image, const QString& path, int left, int top, int boxWidth,
                     int boxHeight, bool paint, QLabel* pictureBox);

// Creates every folder of a relative path ("a/b/c" or "a\b\c") under the base;
// failures are ignored.
void MakeDirs(const QString& base, const QString& relativePath);

// The picture picker that ImportImage shows: it leaves the chosen file's path in
// DlgResult, or "" when the user cancelled. The picture dialogs install it.
void SetPicturePicker(std::function<void()> showPicker);
// Lets the user pick a picture and files a copy in the picture store as
// "/folder/Image_N/prefix-id.jpg" (N = id / 200, so 200 ids share a folder), shows
// it fitted into the picture box and returns that relative path; "Cancel" when
// nothing was picked. Failures are ignored.
QString ImportImage(QLabel* pictureBox, QLabel* image, const QString& folder, int id,
                    const QString& prefix, bool paint);
// Root of the picture store: ImageRoot, or while it is unset the folder the
// program writes its own files into (ModStart::WritableFolder).
QString PictureStoreRoot();

}  // namespace Module1

namespace ModSub {

// A list view is a QTreeWidget in report form. Its column headers carry a key
// (the field a column shows) and a tag (a display pattern or format letter), and
// its items a key, all in these item data roles of column 0 / of the header item.
inline constexpr int ListKeyRole = Qt::UserRole + 1;
inline constexpr int ListTagRole = Qt::UserRole + 2;

struct ListViewHeader {
    QString text;
    QString key;
    QString tag;
    int width = -1;      // pixels; -1 keeps the list's default width
    int alignment = 0;   // 0 left, 1 right, 2 centre
};
// Replaces all column headers of a list view.
void SetListViewHeaderList(QTreeWidget* listView, const QList<ListViewHeader>& headers);
QString ListViewHeaderKey(const QTreeWidget* listView, int column);
QString ListViewHeaderTag(const QTreeWidget* listView, int column);
// An item's key, and the item with a key (nullptr when none has it).
QString ListItemKey(const QTreeWidgetItem* item);
QTreeWidgetItem* FindListItem(const QTreeWidget* listView, const QString& key);

// Replaces the drop-down list of a field box with the first field of every row
// of the query. A failing query throws to the caller.
void FillCombo(iTDB* box, const QString& sql, const QVariantList& params = {});

// Removes the selected item of a list view, selecting the item after it (the one
// before it when it was the last); returns the item selected now, nullptr when
// the list is empty.
QTreeWidgetItem* DelListItem(QTreeWidget* listView);

// Column headers from "text,width,alignment,pattern|text,..." (later fields
// optional; a part of five or more fields adds no header).
void SetListViewCols(QTreeWidget* listView, const QString& spec);

// Appends one item per row of the query whose first field is not empty: key "A"
// and that field, text the second field, the further fields in the further
// columns (through the column's pattern when it has one, yes/no as 是/否). A query
// without rows shows "没有找到所需的记录!" and adds nothing.
void FillListViewSQL(QTreeWidget* listView, const QString& sql, const QVariantList& params = {});

}  // namespace ModSub

// Shows the hourglass for as long as an instance lives.
class clsMouse {
public:
    clsMouse();
    ~clsMouse();
    clsMouse(const clsMouse&) = delete;
    clsMouse& operator=(const clsMouse&) = delete;

    // Shows the hourglass from now until the program next takes events: what a
    // statement waiting for another workstation's lock shows (the connection's
    // busy hook, installed with the connection). Off the user-interface thread
    // it does nothing.
    static void UntilIdle();
};
