/*
 * Gives tests a clsDb working on a real Qt form and a real table, with fakes in place of the
 * picture box and the tree. SetUp creates the table and hands the form to db; a test then adds
 * boxes and, if it reads or saves records, calls open to hand over the recordset. The fakes keep
 * their state in public fields, so a test can set it beforehand and check it afterwards.
 */
#pragma once
// A data form for the record binding tests: a window of real field boxes over a
// scratch table of every value kind, a picture box and a tree that record what
// the binding does to them.

#include "core/Globals.h"
#include "core/PictureBoxBinding.h"
#include "core/TreeBinding.h"
#include "core/clsDb.h"
#include "platform/Recordset.h"
#include "platform/iTDB.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QGroupBox>
#include <QSet>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

// The picture box as the binding sees it; remembers the stored picture like the
// real one does.
class FakePictureBox : public QWidget, public PictureBoxBinding {
    Q_OBJECT
    Q_INTERFACES(PictureBoxBinding)
public:
    using QWidget::QWidget;
    QString FName() const override { return fName; }
    bool IsSave() const override { return isSave; }
    QString SaveDir() const override { return QString(); }
    QString ImageSourcePath() const override { return source; }
    void setImageSourcePath(const QString& path) override { source = path; }
    QString ImagePath() const override { return image; }
    // Moves the source along with the image, whereas setImageSourcePath leaves the image as it
    // was.
    void setImagePath(const QString& path) override { image = source = path; }
    // Returns the same path each time and deletes any file left there, so the caller starts
    // without an old picture. The folder goes when the box is destroyed.
    QString temporaryPicturePath() override {
        const QString path = temp.filePath(QStringLiteral("stored.jpg"));
        QFile::remove(path);
        return path;
    }
    // Source and stored end up equal, so a picture just loaded does not count as changed.
    void showStoredPicture(const QString& path) override {
        setImagePath(path);
        stored = path;
    }
    // Compares paths, not contents: a file rewritten under the same path is not a change.
    bool isPictureChanged() const override { return source != stored; }
    void markPictureStored() override { stored = source; }

    QString fName;
    bool isSave = true;
    QString source, image, stored;
    QTemporaryDir temp;
};

// A tree that keeps node keys only, built the way the navigator builds them.
class FakeTree : public TreeBinding {
public:
    QString TreeFields() const override { return fields; }
    void setTreeFields(const QString& f) override { fields = f; }
    // Builds one key per tree field, from root to leaf, each starting with its parent's key. With
    // fields "YDSort,MDSort" and values 2012 and 06 the keys are A2012 and A2012_B06. Without a
    // current row or fields the list is empty.
    QStringList GetNodeKeyToArray(const platform::Recordset& rs) const override {
        QStringList keys;
        if (rs.bof() || rs.eof() || fields.isEmpty()) return keys;
        QString prefix;
        const QStringList names = fields.split(u',');
        for (int i = 0; i < names.size(); ++i) {
            const QString key = prefix + QChar(u'A' + i) + rs.text(names.at(i));
            keys << key;
            prefix = key + u'_';
        }
        return keys;
    }
    QString GetRsNodeKey(const platform::Recordset& rs) const override {
        const QStringList keys = GetNodeKeyToArray(rs);
        return keys.isEmpty() ? QString() : keys.last();
    }
    bool ckNode(const QString& key) const override { return nodes.contains(key); }
    // Adds the missing levels and returns the deepest one added, or an empty string if all were
    // there.
    QString AddNode(const platform::Recordset& rs, const QString& f, const QString& icons) override {
        log << QStringLiteral("AddNode(%1;%2)").arg(f, icons);
        QString created;
        for (const QString& key : GetNodeKeyToArray(rs))
            if (!nodes.contains(key)) nodes.insert(created = key);
        return created;
    }
    void DelNodeArray(const QStringList& keys) override {
        log << QStringLiteral("DelNodeArray(%1)").arg(keys.join(u' '));
        // Goes from leaf to root, so a parent that loses its last child here is removed in the
        // same pass; one with other children stays.
        for (int i = static_cast<int>(keys.size()) - 1; i >= 0; --i)
            if (!hasChildren(keys.at(i))) nodes.remove(keys.at(i));
    }
    void DelNode(const platform::Recordset& rs) override { DelNodeArray(GetNodeKeyToArray(rs)); }
    void SelectNodeKey(const QString& key) override {
        log << QStringLiteral("Select(%1)").arg(key);
        selected = key;
    }
    bool hasChildren(const QString& key) const {
        // The underscore keeps siblings apart: A10 begins with A1 but is not its child.
        for (const QString& n : nodes)
            if (n.startsWith(key + u'_')) return true;
        return false;
    }

    QString fields;
    QSet<QString> nodes;
    QString selected;
    // Holds adding, deleting and selecting in call order; lookups leave no entry.
    QStringList log;
};

// A scratch table of every kind of value, a form and its binding.
class BoundFormTest : public testing_support::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // For mNum and isOk, an inserted Null is replaced by 0; mDate has no such rule and keeps
        // its Null.
        Conn.execute(
            "CREATE TABLE T_Bind (ID INTEGER PRIMARY KEY AUTOINCREMENT, cCode TEXT COLLATE NOCASE,"
            " cName TEXT COLLATE NOCASE, mNum REAL NOT NULL ON CONFLICT REPLACE DEFAULT 0,"
            " mDate DATE TEXT, isOk YESNO INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0,"
            " mState TEXT COLLATE NOCASE, YDSort TEXT COLLATE NOCASE, MDSort TEXT COLLATE NOCASE, Img BLOB)");
        form = std::make_unique<QWidget>();
        form->setWindowTitle(QStringLiteral("测试表单"));
        new QVBoxLayout(form.get());
        db.setInitForm(form.get());
    }
    void TearDown() override {
        // Deletes the boxes with their form, then closes the recordset before the base class tears
        // down.
        form.reset();
        rs.close();
        ProgramFolderTest::TearDown();
    }

    // The holder owns the box, so callers must not delete it. An empty caption becomes the field
    // name and a colon.
    iTDB* addBox(const QString& field, int fType = iTDB::TextValue, int iType = iTDB::TextBox,
                 const QString& caption = QString(), QWidget* parent = nullptr) {
        QWidget* holder = parent ? parent : form.get();
        auto* box = new iTDB(holder);
        box->setFName(field);
        box->setFType(fType);
        box->setiType(iType);
        box->setCaption(caption.isEmpty() ? field + u':' : caption);
        if (holder->layout()) holder->layout()->addWidget(box);
        return box;
    }

    // db is given the address of the fixture's own recordset, so a second call reopens that same
    // one.
    void open(const QString& sql = QStringLiteral("Select * from T_Bind Order by ID")) {
        rs.open(sql, Conn);
        db.setInitRs(&rs);
    }

    int rowCount(const QString& table) { return Conn.scalar("Select Count(*) from " + table).toInt(); }

    std::unique_ptr<QWidget> form;
    platform::Recordset rs;
    // Declared last and so destroyed first, while the recordset it was given still exists.
    clsDb db;
};
