/*
 * Moves values between the bound boxes of a form and the form's recordset, and turns the same
 * boxes into SQL conditions. Loading goes through positionOn, then LoadCtrlValue for each control,
 * which reads a field and formats it by the box's kind. SaveDB runs the other way: it checks
 * numbers and required values, looks for repeated values, writes boxes and pictures into the
 * record, and updates it before the tree is touched. Loading and saving share initRs_ and its
 * current row, so a call that moves the recordset changes what the next one reads or writes.
 */
#include "core/clsDb.h"

#include "core/ValueRule.h"

#include "core/FormHelpers.h"
#include "core/Globals.h"
#include "core/Module1.h"
#include "core/TypedNumber.h"
#include "core/PictureBoxBinding.h"
#include "core/TreeBinding.h"
#include "platform/DbError.h"
#include "platform/MessageService.h"
#include "platform/PictureRead.h"
#include "platform/Recordset.h"
#include "platform/iTDB.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QWidget>

#include <exception>
#include <functional>

namespace {

// The drop-down entry that stands for no restriction; GetSQL and joinConditions compare a box's
// text with it and then give no condition.
const QString kAll = QStringLiteral("<全部>");

void notice(const QString& text, const QString& title = QStringLiteral("提示")) {
    platform::msgBox(text, platform::MsgIcon::Information, platform::MsgButtons::Ok, title);
}

bool hasRow(const platform::Recordset* rs) { return rs && rs->isOpen() && !rs->bof() && !rs->eof(); }

// The same as a literal of the stored form (-1 true, 0 false).
QString yesNoLiteral(const QString& text) {
    // YesNoValue may give a bool or a number, so both are reduced to one truth first; a typed "2"
    // ends as -1 just as a yes does.
    const QVariant v = clsDb::YesNoValue(text);
    const bool on = v.typeId() == QMetaType::Bool ? v.toBool() : v.toDouble() != 0.0;
    return on ? QStringLiteral("-1") : QStringLiteral("0");
}

// A field as a number whatever type the recordset returns: Null counts as 0, true as -1 like the
// stored form, and types not listed are read from their text.
double numberOf(const QVariant& v) {
    if (v.isNull()) return 0.0;
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? -1.0 : 0.0;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double: return v.toDouble();
    default: return Module1::Val(v.toString());
    }
}

// Null gives an invalid date, which the callers show as an empty text.
QDate dateOf(const QVariant& v) {
    if (v.isNull()) return QDate();
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    return Module1::ParseDate(v.toString());
}

// Removes the ASCII and the full-width colon, so that a caption such as "名称：" can run straight
// into the reason: "名称不能为空".
QString withoutColons(QString caption) {
    caption.remove(u':');
    caption.remove(QStringLiteral("："));
    return caption;
}

}  // namespace

clsDb::clsDb() : dbType_(SqlServerMode ? 0 : 1) {}

// The tree may be null; the fields and the icon are kept all the same, and SaveDB then leaves the
// tree step out.
void clsDb::InitListBar(TreeBinding* ObjListBar, bool IsUpdate, const QString& sField, const QString& sIcon) {
    tree_ = ObjListBar;
    if (tree_) tree_->setTreeFields(sField);
    IsUpdateListbar = IsUpdate;
    strfld = sField;
    strIcon = sIcon;
}

QList<QWidget*> clsDb::formControls() const { return Module1::FormControls(form_); }

// ---- loading ----

bool clsDb::positionOn(int ID) {
    // An ID of 0 or less keeps the current row. Otherwise the search starts at the first row, so
    // its result does not depend on where the recordset stood. The answer comes from the position
    // and not from find, which relies on a failed search leaving the recordset off any row.
    if (ID > 0) {
        if (initRs_->recordCount() > 0) initRs_->moveFirst();
        initRs_->find(QStringLiteral("ID=") + QString::number(ID));
    }
    return hasRow(initRs_);
}

bool clsDb::LoadDB(int ID) {
    if (!initRs_ || !initRs_->isOpen()) return false;
    try {
        if (!positionOn(ID)) return false;
        EditID = initRs_->value(QStringLiteral("ID")).toInt();
        for (QWidget* control : formControls()) LoadCtrlValue(initRs_, control);
        return true;
    } catch (const std::exception& e) {
        // A DbError carries its message as a QString; any other exception has just the bytes of
        // what(), which are decoded with the local encoding.
        const auto* db = dynamic_cast<const platform::DbError*>(&e);
        Module1::ShowErr(db ? db->message() : QString::fromLocal8Bit(e.what()));
        return false;
    }
}

bool clsDb::LoadCtrlDB(const QList<QWidget*>& ArrayCtrl, int ID) {
    if (!initRs_ || !initRs_->isOpen() || !positionOn(ID)) return false;
    LoadCtrlsValue(initRs_, ArrayCtrl);
    return true;
}

bool clsDb::LoadCtrlsValue(platform::Recordset* tRsDB, const QList<QWidget*>& objCtrls) {
    if (!hasRow(tRsDB)) return false;
    for (QWidget* control : objCtrls) LoadCtrlValue(tRsDB, control);
    return true;
}

bool clsDb::LoadCtrlsValueSQL(const QString& msSQL, const QList<QWidget*>& objCtrls) {
    platform::Recordset rs;
    rs.open(msSQL, Conn);
    if (hasRow(&rs)) LoadCtrlsValue(&rs, objCtrls);
    return true;
}

bool clsDb::LoadCtrlValueSQL(const QString& msSQL, QWidget* objCtrl) {
    platform::Recordset rs;
    rs.open(msSQL, Conn);
    if (hasRow(&rs)) LoadCtrlValue(&rs, objCtrl);
    return true;
}

// The box's FType, not the type of the field, decides the conversion. A Null number is treated as
// 0, a Null or unreadable date empties the box, and a box of another kind keeps its text.
// ShowFormat applies to text and numbers alone; dates have a fixed form.
void clsDb::showValue(platform::Recordset& rs, iTDB& box) const {
    const QVariant v = rs.value(box.FName());
    const QString format = box.ShowFormat();
    switch (box.FType()) {
    case iTDB::TextValue: {
        QString text = Module1::FieldText(v);
        // A box with a value rule shows the text of the stored code (GetUnRule
        // turns it back on saving); a code no pair knows shows as stored.
        text = ValueRule::ToText(box.ShowRule(), text);
        box.setText(format.isEmpty() ? text : Module1::FormatPattern(text, format));
        break;
    }
    case iTDB::NumberValue: {
        const double n = numberOf(v);
        box.setText(format.isEmpty() ? Module1::FormatNum(n, 4)
                                     : Module1::FormatPattern(Module1::SqlNumber(n), format));
        break;
    }
    case iTDB::DateValue: {
        const QDate d = dateOf(v);
        box.setText(d.isValid() ? d.toString(QStringLiteral("yyyy/MM/dd")) : QString());
        break;
    }
    case iTDB::YesNoValue: box.setText(clsDb::FieldTruth(v) ? QStringLiteral("1") : QStringLiteral("0")); break;
    default: break;
    }
}

bool clsDb::LoadCtrlValue(platform::Recordset* tRsDB, QWidget* objCtrl) {
    if (!hasRow(tRsDB)) return false;
    // Controls that are neither a field box nor a picture box, and boxes without a field name, are
    // passed over and still count as success.
    if (auto* box = qobject_cast<iTDB*>(objCtrl)) {
        if (!box->FName().isEmpty()) showValue(*tRsDB, *box);
    } else if (auto* picture = qobject_cast<PictureBoxBinding*>(objCtrl)) {
        if (!picture->FName().isEmpty()) {
            const QVariant field = tRsDB->value(picture->FName());
            const QString path = TempImagePath(*picture);
            // The bytes must be in the temporary file before the picture box is told to show that
            // path. A Null or empty field writes no file, and showStoredPicture is called all the
            // same.
            FieldToFile(field, path);
            picture->showStoredPicture(path);
        }
    }
    return true;
}

bool clsDb::ckInField(const platform::Recordset* RsDB, const QString& sFieldName) {
    return RsDB && RsDB->isOpen() && RsDB->fieldIndex(sFieldName) >= 0;
}

bool clsDb::ImportDB(const QString& msSQL) { return ImportCtrlDB(msSQL, formControls()); }

// Unlike LoadCtrlValue, this asks ckInField first, so the query may return just some of the form's
// fields; boxes it does not name keep their contents.
bool clsDb::ImportCtrlDB(const QString& msSQL, const QList<QWidget*>& ArrayCtrl) {
    platform::Recordset rs;
    rs.open(msSQL, Conn);
    if (!hasRow(&rs)) return false;
    for (QWidget* control : ArrayCtrl) {
        if (auto* box = qobject_cast<iTDB*>(control)) {
            if (!box->FName().isEmpty() && ckInField(&rs, box->FName())) showValue(rs, *box);
        } else if (auto* picture = qobject_cast<PictureBoxBinding*>(control)) {
            // Here the field holds the path of a picture as text, not the picture's bytes as in
            // LoadCtrlValue.
            if (!picture->FName().isEmpty() && ckInField(&rs, picture->FName()))
                picture->setImagePath(rs.text(picture->FName()));
        }
    }
    return true;
}

QString clsDb::RsTableName(const platform::Recordset* tRs) const {
    const platform::Recordset* rs = tRs ? tRs : initRs_;
    if (!rs) return QString();
    // Takes the word after the first "from" of the lower-cased query: "Select * From [Orders]
    // Where ID=1" gives "[orders]", and the next step strips the brackets. The name ends at the
    // first blank or semicolon, so a table name must not contain a space. Without a "from" the
    // result is empty.
    static const QRegularExpression from(QStringLiteral("(?:^|\\s)from\\s+([^\\s;]+)"));
    QString name = from.match(rs->source().toLower()).captured(1).trimmed();
    if (name.startsWith(u'[') && name.endsWith(u']')) name = name.mid(1, name.size() - 2);
    return name;
}

int clsDb::position() const { return initRs_->absolutePosition(); }

int clsDb::GoFirst() {
    if (!initRs_ || initRs_->recordCount() == 0) return -1;
    initRs_->moveFirst();
    return position();
}

int clsDb::GoLast() {
    if (!initRs_ || initRs_->recordCount() == 0) return -1;
    initRs_->moveLast();
    return position();
}

// On the first row the step is still taken and leads before it; a further call then finds bof and
// gives -1. GoNext does the same at the other end.
int clsDb::GoPrev() {
    if (!initRs_ || initRs_->bof()) return -1;
    initRs_->movePrevious();
    return position();
}

int clsDb::GoNext() {
    if (!initRs_ || initRs_->eof()) return -1;
    initRs_->moveNext();
    return position();
}

QString clsDb::GetUnRule(const iTDB* objITDB) {
    if (!objITDB || objITDB->ShowRule().isEmpty()) return QString();
    // A text no pair shows gives no code at all.
    const QString text = objITDB->Text();
    const QString rule = objITDB->ShowRule();
    // ToCode alone would return an unknown text unchanged, as if it were a code, so ShowsText
    // decides first. With the rule "IN|未出库" the text "未出库" gives "IN", while the text "IN" gives
    // "".
    return ValueRule::ShowsText(rule, text) ? ValueRule::ToCode(rule, text) : QString();
}

// ---- pictures ----

void clsDb::DelImage(const QString& strFile) { QFile::remove(strFile); }

// Builds a name only; nothing is copied here. The caption comes from the form's window title and
// is empty when no form is set.
QString clsDb::NewImageName(const PictureBoxBinding& box) const {
    const QFileInfo source(box.ImageSourcePath());
    if (box.ImageSourcePath().isEmpty() || !source.isFile()) return QString();
    const QDateTime now = QDateTime::currentDateTime();
    QString name = u'/' + (form_ ? form_->windowTitle() : QString()) + u'/';
    if (!box.SaveDir().isEmpty()) name += box.SaveDir() + u'/';
    // Hour, minute and second are written without leading zeros, so 09:07:02 adds "972"; a random
    // number from 0 to 9999 follows, also unpadded. The length of the name therefore varies and
    // must not be relied on.
    name += box.FName() + u'_' + now.toString(QStringLiteral("yyyyMMddhms")) +
            QString::number(QRandomGenerator::global()->bounded(10000)) + u'.' + source.suffix();
    return name;
}

QString clsDb::TempImagePath(PictureBoxBinding& box) { return box.temporaryPicturePath(); }

// Null and empty fields return before the path is touched, so a file already there stays as it is.
QImage clsDb::FieldToFile(const QVariant& field, const QString& path) {
    if (field.isNull()) return QImage();
    const QByteArray bytes = field.toByteArray();
    if (bytes.isEmpty()) return QImage();
    return BytesToPicture(bytes, path);
}

QImage clsDb::BytesToPicture(const QByteArray& bytes, const QString& path) {
    // Without a file name the picture is read from memory: no file at a shared place.
    if (path.trimmed().isEmpty()) return platform::readPicture(bytes);
    QFile file(path);
    // A write that stores fewer bytes than given counts as a failure, so that no cut-off picture
    // file stays behind.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        // The file is closed before it is removed, because Windows does not delete a file that is
        // still open.
        file.close();
        QFile::remove(path);
        return QImage();
    }
    file.close();
    // Read from the bytes themselves; a file that would show no picture is not left.
    QImage picture = platform::readPicture(bytes);
    if (picture.isNull()) QFile::remove(path);
    return picture;
}

// An unreadable file and an empty one both give an empty array; FileToField treats the two alike.
QByteArray clsDb::ReadFileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

void clsDb::FileToField(platform::Recordset& rs, const QString& field, const QString& path) {
    if (path.isEmpty()) {
        // The picture was cleared: the record keeps none.
        rs.setValue(field, QVariant());
        return;
    }
    // A path that names no existing file leaves the field as the record has it; only an empty path
    // clears it.
    if (!QFileInfo(path).isFile()) return;
    const QByteArray bytes = ReadFileBytes(path);
    // The exception ends in SaveDB's handler, which cancels the whole record rather than storing
    // it without its picture.
    if (bytes.isEmpty()) throw platform::DbError(QStringLiteral("无法读取图片文件“%1”。").arg(path));
    rs.setValue(field, bytes);
}

// ---- saving ----

bool clsDb::requiredBoxesFilled(const QList<iTDB*>& boxes) {
    // The first pass looks at the numbers of all saved boxes, including those that may stay empty,
    // before the second asks for missing values. The first refusal stops the check and puts the
    // focus on its box.
    for (iTDB* box : boxes) {
        if (!box->IsSave() || box->FName().isEmpty() || box->FType() != iTDB::NumberValue) continue;
        // A box does not know what its number means: any sign, within the bound of money.
        const QString refusal =
            TypedNumber::Refusal(box->Text(), box->Caption(), TypedNumber::SignedAmount);
        if (refusal.isEmpty()) {
            // Taken: the box shows the number as it is stored ("1,000.5" as "1000.5").
            const QString plain = TypedNumber::PlainText(box->Text());
            // The required test below, the repeat test and writeBox all read the box again through
            // Module1::Val, so the text has to be in plain form by then.
            if (plain != box->Text()) box->setText(plain);
            continue;
        }
        notice(refusal);
        box->SetFocus();
        return false;
    }
    for (iTDB* box : boxes) {
        if (!box->IsSave() || box->FName().isEmpty() || box->IsAllowNull()) continue;
        QString reason;
        switch (box->FType()) {
        case iTDB::TextValue:
            // Blanks alone are no value: they would be stored as an empty text.
            if (box->Text().trimmed().isEmpty()) reason = QStringLiteral("不能为空");
            break;
        case iTDB::NumberValue:
            // Zero counts as missing for a required number, so a typed 0 is refused as well.
            if (Module1::Val(box->Text()) == 0.0) reason = QStringLiteral("不能为零");
            break;
        case iTDB::DateValue:
            if (!Module1::ParseDate(box->Text()).isValid()) reason = QStringLiteral("不是日期");
            break;
        // Yes/no boxes have no empty state to test and pass here even when marked as required.
        default: break;
        }
        if (reason.isEmpty()) continue;
        notice(withoutColons(box->Caption()) + reason + QStringLiteral("，请输入数据!"));
        box->SetFocus();
        return false;
    }
    return true;
}

namespace {

// The value a repeat test compares a box's field with, as an SQL literal: the
// value the save writes (a rule box's code, a number, a date, yes/no as stored).
QString repeatText(const iTDB& box) { return box.ShowRule().isEmpty() ? box.Text() : clsDb::GetUnRule(&box); }

QString repeatLiteral(const iTDB& box) {
    switch (box.FType()) {
    case iTDB::TextValue: return Module1::SqlStr(repeatText(box));
    case iTDB::DateValue: {
        const QDate d = Module1::ParseDate(box.Text());
        return d.isValid() ? u'#' + d.toString(QStringLiteral("yyyy/MM/dd")) + u'#' : Module1::SqlStr(box.Text());
    }
    case iTDB::NumberValue: return Module1::SqlNumber(Module1::Val(box.Text()));
    default: return yesNoLiteral(box.Text());
    }
}

}  // namespace

bool clsDb::passesRepeatTest(const QList<iTDB*>& boxes, int recordId, const QString& table) {
    // Keeps the record from being found as a repeat of itself. SaveDB passes 0 for a new record,
    // so "ID<>0" then leaves every stored row with a non-zero ID in the test.
    const QString otherRow = QStringLiteral("ID<>") + QString::number(recordId);
    const QString exists = QStringLiteral("，在数据库存在相同值，请重输入！");
    QStringList conditions, lines;
    for (iTDB* box : boxes) {
        if (box->FName().isEmpty() || !box->IsCheckRepeat()) continue;
        const int type = box->FType();
        if (type == iTDB::TextValue || type == iTDB::DateValue) {
            // writeBox trims plain text before storing it, so the comparison has to use the
            // trimmed text too; otherwise "A " would not be found equal to a stored "A".
            const QString trimmed = box->Text().trimmed();
            if (trimmed != box->Text()) box->setText(trimmed);
        }
        if (type < iTDB::TextValue || type > iTDB::YesNoValue) continue;
        const QString literal = repeatLiteral(*box);
        // A box marked this way must be unique by itself and gets its own query at once. The
        // others are collected and form one combined test below: with two such boxes, a row
        // repeats only when both of its values match.
        if (box->IsCheckRepeatSelf()) {
            if (CkRepeatRs(table, box->FName() + u'=' + literal + QStringLiteral(" and ") + otherRow) > 0) {
                notice(box->Caption() + box->Text() + exists);
                return false;
            }
            continue;
        }
        if (type == iTDB::TextValue)
            conditions << Module1::TextIs(box->FName(), repeatText(*box));
        else if (type == iTDB::DateValue)
            conditions << QStringLiteral("(%1 & '')=%2").arg(box->FName(), literal);
        else
            conditions << box->FName() + u'=' + literal;
        lines << box->Caption() + box->Text();
    }
    // Without collected conditions the query would hold just the ID test, and any other row of the
    // table would count as a repeat.
    if (conditions.isEmpty()) return true;
    if (CkRepeatRs(table, otherRow + QStringLiteral(" and ") + conditions.join(QStringLiteral(" and "))) > 0) {
        notice(lines.join(QStringLiteral("\r\n")) + exists);
        return false;
    }
    return true;
}

// Needs initRs_ on the row to change, or on a new row after addNew; the values reach the table
// when SaveDB calls update. A rule box stores the code from GetUnRule, which is empty when no pair
// shows the text.
void clsDb::writeBox(iTDB& box) {
    const QString& field = box.FName();
    switch (box.FType()) {
    case iTDB::TextValue:
        // Stored as typed (trimmed): every condition quotes its values, so a quote
        // in a name needs no stand-in.
        initRs_->setValue(field, box.ShowRule().isEmpty() ? box.Text().trimmed() : GetUnRule(&box));
        break;
    case iTDB::NumberValue: initRs_->setValue(field, Module1::Val(box.Text())); break;
    case iTDB::DateValue: {
        const QDate d = Module1::ParseDate(box.Text());
        // A text that is no date stores Null; a required date box has already been refused by
        // then.
        initRs_->setValue(field, d.isValid() ? QVariant(d) : QVariant());
        break;
    }
    case iTDB::YesNoValue: initRs_->setValue(field, clsDb::YesNoValue(box.Text())); break;
    default: break;
    }
}

// Adds a typed value to the table behind the drop-down when it is not there yet. The list has its
// own recordset and its own update, which runs before SaveDB updates the record, so cancelling the
// record does not take the list row back.
void clsDb::autoAddListValue(iTDB& box) {
    if (!box.mComboAdoCn() || box.mComboTableName().isEmpty() || !box.mComboIsAutoSave() ||
        box.mComboSaveField().isEmpty() || box.Text().isEmpty())
        return;
    const bool asText = box.FType() == iTDB::TextValue || box.FType() == iTDB::DateValue;
    // The key is passed as a parameter of the query, so a quote in the typed text cannot break the
    // statement; number boxes compare as numbers.
    const QVariant key = asText ? QVariant(box.Text()) : QVariant(Module1::Val(box.Text()));
    QString sql = QStringLiteral("Select * from ") + box.mComboTableName() + QStringLiteral(" Where ");
    // The parentheses keep an "or" inside the box's own condition together: without them "a=1 or
    // b=2 and key=?" would apply the key to the second half only.
    if (!box.mComboWhereSQL().trimmed().isEmpty()) sql += u'(' + box.mComboWhereSQL() + QStringLiteral(") and ");
    sql += box.mComboKeyField() + QStringLiteral("=?");
    platform::Recordset list;
    list.open(sql, Conn, {key});
    if (!list.eof()) return;
    list.addNew();
    for (const QString& pair : box.mComboSaveField().split(u'\t')) {
        if (!pair.contains(u':')) continue;
        list.setValue(Module1::StrPart(pair, QStringLiteral(":"), true),
                      Module1::StrPart(pair, QStringLiteral(":"), false));
    }
    // Set after the extra fields, so the typed value wins if one of the pairs names the key field
    // too.
    list.setValue(box.mComboKeyField(), key);
    list.update();
    // The open drop-down does not read its table again here, so the new entry is added to it
    // directly.
    box.AddItem(box.Text());
}

void clsDb::keepTreeInStep(const QString& oldKey, const QStringList& oldPath) {
    const QString newKey = tree_->GetRsNodeKey(*initRs_);
    // An empty old key means a new record, which only needs a node. For an edited one the old
    // nodes are replaced when its key changed or its node is missing; otherwise the tree keeps its
    // nodes and only the selection moves.
    if (oldKey.isEmpty()) {
        tree_->AddNode(*initRs_, strfld, strIcon);
    } else if (newKey != oldKey || !tree_->ckNode(newKey)) {
        tree_->DelNodeArray(oldPath);
        tree_->AddNode(*initRs_, strfld, strIcon);
    }
    tree_->SelectNodeKey(newKey);
}

bool clsDb::SaveDB(bool AddRs, int ID) {
    // Cleared first, so that each early return below leaves it at 0; the saved ID is set as the
    // last step.
    EditID = 0;
    if (!initRs_ || !initRs_->isOpen()) {
        notice(QStringLiteral("clsDB.当前记录状态是BOF或EOF无法保存!"), QStringLiteral("错误"));
        return false;
    }
    QList<iTDB*> boxes;
    QList<PictureBoxBinding*> pictures;
    for (QWidget* control : formControls()) {
        if (auto* box = qobject_cast<iTDB*>(control)) boxes << box;
        else if (auto* picture = qobject_cast<PictureBoxBinding*>(control)) pictures << picture;
    }
    try {
        if (!requiredBoxesFilled(boxes)) return false;

        // Stays 0 for a new record. For the other two cases the recordset is placed on the row to
        // change, and that row must stay current until update.
        int recordId = 0;
        if (!AddRs && ID <= 0) {
            if (!hasRow(initRs_)) {
                notice(QStringLiteral("clsDB.当前记录状态是BOF或EOF无法保存!"), QStringLiteral("错误"));
                return false;
            }
            recordId = initRs_->value(QStringLiteral("ID")).toInt();
        } else if (!AddRs) {
            if (!positionOn(ID)) {
                notice(QStringLiteral("clsDB.找不到记录,无法保存!"), QStringLiteral("错误"));
                return false;
            }
            recordId = ID;
        }

        const QString table = RsTableName();
        // All refusals come before addNew and the first write, so a refused save leaves no open
        // edit to cancel. The test runs its queries on Conn and does not move initRs_.
        if (!passesRepeatTest(boxes, recordId, table)) return false;

        const bool followTree = tree_ && IsUpdateListbar;
        QString oldKey;
        QStringList oldPath;
        if (AddRs) {
            initRs_->addNew();
        } else if (followTree) {
            // The old key and path are read from the record's fields, so they must be taken before
            // writeBox overwrites them; afterwards the old place in the tree could no longer be
            // found.
            oldKey = tree_->GetRsNodeKey(*initRs_);
            oldPath = tree_->GetNodeKeyToArray(*initRs_);
        }

        QList<PictureBoxBinding*> written;
        // Walks the controls again so that boxes and pictures are written in the order of the
        // form.
        for (QWidget* control : formControls()) {
            if (auto* box = qobject_cast<iTDB*>(control)) {
                if (!box->IsSave() || box->FName().isEmpty()) continue;
                writeBox(*box);
                autoAddListValue(*box);
            } else if (auto* picture = qobject_cast<PictureBoxBinding*>(control)) {
                if (!picture->IsSave() || picture->FName().isEmpty()) continue;
                // An unchanged picture is already what the record holds.
                if (!AddRs && !picture->isPictureChanged()) continue;
                FileToField(*initRs_, picture->FName(), picture->ImageSourcePath());
                written << picture;
            }
        }
        initRs_->update();
        // Marked only once update has succeeded: after a failure the pictures still count as
        // changed, and the next save writes them again.
        for (PictureBoxBinding* picture : written) picture->markPictureStored();
        const int savedId = initRs_->value(QStringLiteral("ID")).toInt();

        if (followTree) {
            // The record is stored; a tree that cannot follow reports it and is
            // put right by its refresh, the save stands.
            try {
                keepTreeInStep(oldKey, oldPath);
            } catch (const platform::DbError& e) {
                Module1::ShowErr(e.message());
            }
        }
        EditID = savedId;
        return true;
    } catch (const std::exception& e) {
        // Takes back the open edit or the added row, so the next save does not start in the middle
        // of this one. Failures before addNew or the first write have nothing to cancel, hence the
        // test.
        if (initRs_->isEditing()) initRs_->cancelUpdate();
        const auto* db = dynamic_cast<const platform::DbError*>(&e);
        Module1::ShowErr(db ? db->message() : QString::fromLocal8Bit(e.what()));
        EditID = 0;
        return false;
    }
}

int clsDb::CkRepeatRs(const QString& sTable, const QString& msSQL) {
    const QVariant id = Conn.scalar(QStringLiteral("Select id From ") + sTable + QStringLiteral(" Where ") + msSQL);
    return id.isNull() ? 0 : id.toInt();
}

bool clsDb::DelRs(int ID) {
    if (!initRs_ || !initRs_->isOpen()) return false;
    if (initRs_->recordCount() > 0) initRs_->moveFirst();
    // Both the search and the position must confirm the row; otherwise deleteCurrent could remove
    // a record that was not asked for.
    if (!initRs_->find(QStringLiteral("ID=") + QString::number(ID)) || !hasRow(initRs_)) return false;
    initRs_->deleteCurrent();
    return true;
}

// ---- find conditions ----

bool clsDb::HasFindValue(const iTDB& box) {
    // Judged by the kind of control (iType), not by the kind of value (FType). A text box bound to
    // a date can thus pass here and still be dropped by findValueLiteral.
    switch (box.iType()) {
    case iTDB::TextBox:
    case iTDB::DropDown: return !box.Text().trimmed().isEmpty();
    // A check box has a value even when it is not ticked, so whenever it has an operator it takes
    // part in the search.
    case iTDB::CheckBox: return true;
    case iTDB::DateBox: return Module1::ParseDate(box.Text()).isValid();
    default: return false;
    }
}

QString clsDb::FindOperator(const iTDB& box) {
    // The box's find style is the index into this list, so the order is part of its meaning: 1 is
    // "like", 6 is ">=". Style 0 and values out of range give "", which GetSQL takes as no
    // condition.
    static const QStringList operators = {QString(),       QStringLiteral("like"), QStringLiteral("="),
                                          QStringLiteral("<>"), QStringLiteral(">"),    QStringLiteral("<"),
                                          QStringLiteral(">="), QStringLiteral("<=")};
    const int style = box.findstyle();
    return style >= 0 && style < operators.size() ? operators.at(style) : QString();
}

QString clsDb::FindLink(const iTDB& box) {
    if (!HasFindValue(box)) return QString();
    switch (box.LinkCode()) {
    case 0: return QStringLiteral(" ");
    case 1: return QStringLiteral(" and ");
    case 2: return QStringLiteral(" or ");
    case 3: return QStringLiteral(" Not ");
    default: return QString();
    }
}

QString clsDb::findValueLiteral(const iTDB& box, const QString& typed, const QString& op) const {
    const QString value = Module1::TypedFindText(typed);
    switch (box.FType()) {
    case iTDB::TextValue: {
        if (op != QStringLiteral("like")) return Module1::SqlStr(value);
        // "Contains" the typed text as typed: its wildcard characters (those of SQL
        // and those of the recordset's filter) are escaped, so "50%" finds only "50%".
        QString escaped;
        // The backslash is escaped as well, since it is the escape character itself. A typed "50%"
        // becomes "50\%" here and the pattern "%50\%%" below.
        for (const QChar c : value) {
            if (c == u'\\' || c == u'%' || c == u'_' || c == u'*' || c == u'?') escaped += u'\\';
            escaped += c;
        }
        return Module1::SqlStr(u'%' + escaped + u'%') + QStringLiteral(" ESCAPE '\\'");
    }
    case iTDB::NumberValue: return Module1::SqlNumber(Module1::Val(value));
    case iTDB::DateValue: {
        const QDate d = Module1::ParseDate(value);
        // An empty literal makes GetSQL drop the condition instead of sending an unreadable date
        // to the database.
        if (!d.isValid()) return QString();
        const QString day = d.toString(QStringLiteral("yyyy/MM/dd"));
        return dbType_ ? u'#' + day + u'#' : QStringLiteral("convert(DateTime,'%1',101)").arg(day);
    }
    case iTDB::YesNoValue: return yesNoLiteral(value);
    default:
        // Never the raw text: whatever a box of another kind holds enters SQL as a number.
        return Module1::SqlNumber(Module1::Val(value));
    }
}

QString clsDb::GetSQL(const iTDB* objCtrl) const {
    if (!objCtrl) return QString();
    const iTDB& box = *objCtrl;
    // joinConditions makes the same test, but GetSQL can also be called directly for a single box.
    if (box.iType() == iTDB::DropDown && box.Text() == kAll) return QString();
    const QString op = FindOperator(box);
    if (op.isEmpty() || !HasFindValue(box)) return QString();
    // Records hold codes, so a rule box is searched by its code: with "AO|已出库" the choice 已出库
    // looks for "AO".
    const QString value = box.ShowRule().isEmpty() ? box.Text() : GetUnRule(&box);
    const QString literal = findValueLiteral(box, value, op);
    if (literal.isEmpty()) return QString();
    return box.FName() + u' ' + op + u' ' + literal;
}

namespace {

// Works on lists of QWidget* and of iTDB*; the cast drops controls that are not field boxes. The
// link function is passed in because FindLink is private to clsDb and cannot be named here.
template <typename Boxes>
QString joinConditions(const clsDb& db, const Boxes& boxes,
                       const std::function<QString(const iTDB&)>& link) {
    QString result;
    for (auto* control : boxes) {
        const iTDB* box = qobject_cast<const iTDB*>(control);
        if (!box || box->FName().isEmpty()) continue;
        if (box->iType() == iTDB::DropDown && box->Text() == kAll) continue;
        const QString condition = db.GetSQL(box);
        if (condition.isEmpty()) continue;
        // The link belongs to the box that follows it, and it is left out for the first box that
        // gives a condition, even when empty boxes came before. No parentheses are added, so "a=1
        // or b=2 and c=3" is read with the "and" first.
        if (!result.isEmpty()) result += link(*box);
        result += condition;
    }
    return result;
}

}  // namespace

QString clsDb::GetFormSQL() const { return joinConditions(*this, formControls(), FindLink); }

QString clsDb::GetArraySQL(const QList<QWidget*>& ArrayCtrl) const {
    return joinConditions(*this, ArrayCtrl, FindLink);
}

QString clsDb::GetArraySQL(const QList<iTDB*>& ArrayCtrl) const {
    return joinConditions(*this, ArrayCtrl, FindLink);
}

// ---- list views ----

namespace {

// Column 0 is filled as text without looking at its tag. Other columns need one of the four format
// letters in either case; without one their text stays as it was.
void fillListItem(platform::Recordset& rs, QTreeWidget* listView, QTreeWidgetItem* item) {
    item->setText(0, Module1::FieldText(rs.value(ModSub::ListViewHeaderKey(listView, 0))));
    for (int c = 1; c < listView->columnCount(); ++c) {
        const QString tag = ModSub::ListViewHeaderTag(listView, c).toLower();
        if (tag != QStringLiteral("c") && tag != QStringLiteral("n") && tag != QStringLiteral("d") &&
            tag != QStringLiteral("b"))
            continue;
        const QVariant v = rs.value(ModSub::ListViewHeaderKey(listView, c));
        QString text;
        if (tag == QStringLiteral("c")) {
            text = Module1::FieldText(v);
        } else if (tag == QStringLiteral("n")) {
            text = Module1::FormatNum(numberOf(v), 3);
        } else if (tag == QStringLiteral("d")) {
            const QDate d = dateOf(v);
            text = d.isValid() ? d.toString(QStringLiteral("yyyy/MM/dd")) : QString();
        } else {
            // Only a stored false shows 不是. The Null test is separate because FieldTruth takes
            // Null as no, while this column shows 是 for it.
            const bool isFalse = !v.isNull() && !clsDb::FieldTruth(v);
            text = isFalse ? QStringLiteral("不是") : QStringLiteral("是");
        }
        item->setText(c, text);
    }
}

}  // namespace

void clsDb::LoadListViewSQL(const QString& msSQL, QTreeWidget* objLV) {
    platform::Recordset rs;
    rs.open(msSQL, Conn);
    LoadListView(&rs, objLV);
}

void clsDb::LoadListView(platform::Recordset* RsDB, QTreeWidget* objLV) {
    // A recordset is empty only when both ends are reported. One that stands after its last row
    // passes this test, and the list is then cleared and stays empty.
    if (!RsDB || !RsDB->isOpen() || (RsDB->bof() && RsDB->eof())) return;
    objLV->clear();
    // The loop leaves the recordset after its last row, so a caller that needs a current row must
    // move it again.
    for (; !RsDB->eof(); RsDB->moveNext()) {
        auto* item = new QTreeWidgetItem;
        item->setData(0, ModSub::ListKeyRole, u'I' + RsDB->text(QStringLiteral("ID")));
        fillListItem(*RsDB, objLV, item);
        objLV->addTopLevelItem(item);
    }
}

// The recordset must be open and on a row, since its ID is read before ShowListItem makes its
// checks.
void clsDb::AddListItem(platform::Recordset* RsDB, QTreeWidget* objLV) {
    auto* item = new QTreeWidgetItem;
    item->setData(0, ModSub::ListKeyRole, u'I' + RsDB->text(QStringLiteral("ID")));
    objLV->addTopLevelItem(item);
    // ShowListItem writes into the current item, so the new one has to be selected before the
    // call.
    objLV->setCurrentItem(item);
    ShowListItem(RsDB, objLV);
}

void clsDb::ShowListItem(platform::Recordset* RsDB, QTreeWidget* objLV) {
    try {
        if (!RsDB || !RsDB->isOpen() || (RsDB->bof() && RsDB->eof()) || !objLV->currentItem()) return;
        fillListItem(*RsDB, objLV, objLV->currentItem());
    } catch (const platform::DbError& e) {
        Module1::ShowErr(e.message());
    }
}

void clsDb::SetListViewHeaders(QTreeWidget* objLV, const QString& LSTitle) {
    QList<ModSub::ListViewHeader> headers;
    for (const QString& part : LSTitle.split(u'|')) {
        if (part.isEmpty()) continue;
        const QStringList f = part.split(u',');
        // An entry with five or more fields is left out as a whole. For example,
        // "No,ID,c,80|Name,CName" gives two headers: the first with tag "c" and width 80, the
        // second with the default tag and width.
        if (f.size() >= 5) continue;
        ModSub::ListViewHeader h;
        h.text = f.at(0);
        if (f.size() >= 2) h.key = f.at(1);
        if (f.size() >= 3) h.tag = f.at(2);
        if (f.size() >= 4) h.width = static_cast<int>(Module1::Val(f.at(3)));
        headers << h;
    }
    ModSub::SetListViewHeaderList(objLV, headers);
}
