#pragma once
// "新建面料档案": adds fabrics (several in one opening) or edits one, with its
// picture. The fabric list opens it on its own recordset and gets every saved
// fabric back into its grid and tree; a document opens it for a fabric a line
// names and the catalogue lacks (IsNotAddForm), through AddMissingFabric, and gets
// the new fabric's ID back. Every save refreshes RsMaterial, so the documents'
// drop-downs offer the fabric at once.

#include "core/clsDb.h"
#include "masterdata/ClsImage.h"

#include <QDialog>

#include <memory>

class FrmBMaterial;
class ImgCtl;
class QPushButton;
class iTDB;

namespace platform {
class Recordset;
}

class FrmBMaterialAdd : public QDialog {
    Q_OBJECT
public:
    explicit FrmBMaterialAdd(QWidget* parent = nullptr);
    ~FrmBMaterialAdd() override;

    // For a document line whose name and spec the catalogue lacks: opens the
    // dialog modally with both filled in, leaving any fabric list alone. Returns
    // the ID of the last fabric saved before it closed (0 when none was), which
    // the caller reads back from BS_Material to fill its line.
    static qint64 AddMissingFabric(QWidget* parent, const QString& name, const QString& spec);

    // ---- inputs, set before the dialog is shown ----
    // The recordset added to or whose current record is edited; when adding
    // without one the dialog opens its own over BS_Material.
    platform::Recordset* SetRs = nullptr;
    bool IsAdd = true;
    QString mColor;  // kept for the caller; nothing reads it
    QString mName;   // name filled in when adding
    QString mSize;   // spec filled in when adding
    // True when a document opened it: the list form is then not written to.
    bool IsNotAddForm = false;
    // The list form that gets saved fabrics back (unless IsNotAddForm).
    FrmBMaterial* ListForm = nullptr;

    // ID of the last fabric this opening saved; 0 before the first save.
    qint64 SavedID() const { return savedId_; }

    // The load: lists, binding, and the record or the prefilled name and spec.
    // Showing the dialog runs it once; a test may call it before.
    void Form_Load();
    // 添加 / 确定: checks and stores the fabric with its picture.
    bool cmdSave_Click();
    void cmdSelPict_Click();
    void cmdClear_Click();

    // The boxes, by field name (case ignored); nullptr for none.
    iTDB* Box(const QString& field) const;
    ImgCtl* ImgCtl1 = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdSelPict = nullptr;
    QPushButton* cmdClear = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void unitPicked();

    QList<iTDB*> boxes_;
    clsDb db_;
    ClsImage images_;
    std::unique_ptr<platform::Recordset> ownRs_;
    bool loaded_ = false;
    qint64 savedId_ = 0;
};
