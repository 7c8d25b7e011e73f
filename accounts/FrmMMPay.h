#pragma once
// The payment ("付款单") and receipt ("应收管理") document forms, twins: a tree of
// the stored documents on the left, the header boxes, a grid with one line per
// settled document, the maker and auditor strip and the state badge, driven by
// the document toolbar. Saving never touches the settled documents; only the
// audit (accounts::ApplySettlement) does, and its un-audit takes it back.

#include "accounts/SettleDocs.h"
#include "core/clsDb.h"
#include "framework/clsTBar.h"
#include "framework/clsVsGrid.h"
#include "platform/MessageService.h"
#include "platform/Recordset.h"

#include <QList>
#include <QWidget>

class InfoState;
struct SettleFormKind;
class ListBar;
class QGroupBox;
class QToolBar;
class iTDB;

namespace platform {
class Grid;
}

class SettleDocForm : public QWidget {
    Q_OBJECT
public:
    explicit SettleDocForm(accounts::SettleKind kind, QWidget* parent = nullptr);
    ~SettleDocForm() override;

    accounts::SettleKind Kind() const { return kind_; }

    // Shows the documents that meet the condition ("" all), the first of them.
    void LoadDB(const QString& where);
    // Shows the current document of the list, header and lines.
    void LoadData();
    void ShowDocState();
    void ClearDoc();
    // Paid and discount boxes from the lines, then the owed box.
    void SumLines();
    // Appends lines for the picked documents (ids joined by "/" or ",").
    void ImportLines(const QString& keys);
    // The document as the form shows it.
    framework::DocumentValue DocumentValue(bool isNew);
    // Stores header and lines (accounts::SaveSettleDoc), then shows the outcome;
    // false leaves the form editing (or showing the document as stored, when
    // another workstation audited or deleted it).
    bool SaveDoc(bool isNew);
    // Lays the parts out again after the tree's width changed: the layouts keep
    // the tree full height, the header and grid to its right and the strip with
    // the badge under the grid.
    void ArrangeControls();
    // The printout's content of what the form shows.
    accounts::SettlePrintout Printout() const;
    // Prints what the form shows (toPrinter) or shows its preview; the main
    // window's print menus call it on the active form.
    Q_INVOKABLE void SubPrint(bool toPrinter);
    // The payment's line check: OK or Cancel of its question.
    platform::MsgResult CheckLines();

    // A toolbar key as the toolbar hands it on after its rights gate.
    void OnButton(const QString& key);

    // The box bound to a field ("NotPay"/"NotRec" for the owed box).
    iTDB* Box(const QString& field) const;

    QToolBar* Toolbar1 = nullptr;
    ListBar* ListBar1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    platform::Grid* VsGridMx = nullptr;
    QWidget* PictInfo = nullptr;
    InfoState* InfoState1 = nullptr;
    QList<iTDB*> iEdit;  // the boxes unlocked while editing

    clsTBar clsBar;
    clsVsGrid clsGrid;
    clsDb db;
    platform::Recordset rsHead;
    platform::Recordset rsLines;

private:
    iTDB* addBox(const QString& field, const QString& caption, int left, int top, int width, int type, bool saved,
                 bool edit);
    void afterCommand();
    void onEditQx(bool& edit);
    void applyOrUnapply(bool isApply);
    // The document as stored now, header, lines and stamp read together: shown
    // from the list, for an edit, after a save, audit or refusal. False when it
    // is stored no more: nothing is shown.
    bool showAgain(qint64 id);
    void newDoc();
    void editDoc();
    void deleteDoc();
    void pickLines();
    QString owedField() const;
    // The header query of document `id` alone.
    QString aloneSql(qint64 id) const;

    accounts::SettleKind kind_;
    const SettleFormKind& k_;
    QHash<QString, iTDB*> boxes_;
    QString proposedNo_;  // the number shown when the document was opened
    bool staleShown_ = false;  // the last save showed the document as stored
    qint64 editStamp_ = 0;  // the shown document's edit stamp, read with its header
};

class FrmMMPay : public SettleDocForm {
    Q_OBJECT
public:
    explicit FrmMMPay(QWidget* parent = nullptr) : SettleDocForm(accounts::SettleKind::Payment, parent) {}
};

class FrmMMRec : public SettleDocForm {
    Q_OBJECT
public:
    explicit FrmMMRec(QWidget* parent = nullptr) : SettleDocForm(accounts::SettleKind::Receipt, parent) {}
};
