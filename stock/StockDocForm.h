#pragma once
// The purchase (进货单) and delivery (送货单) document forms: a year / month /
// party tree on the left, the header boxes in a frame with the list of the
// documents beside it, the lines under them with the fine codes of the current
// line on their right, the maker, total and state badge in a strip below, and
// the document toolbar. One class serves both kinds; FrmINStock and FrmOUTStock
// fix the kind and add what is theirs alone.
//
// While a document is entered or edited its fine codes live in the user's
// scratch rows (every fine-code edit is stored there at once); the save writes
// header, lines and fine codes in one transaction, only while the document is
// still "IN", and a failure stores none of them and leaves the form editing.

#include "core/clsDb.h"
#include "framework/clsTBar.h"
#include "framework/clsVsGrid.h"
#include "platform/MessageService.h"
#include "platform/Recordset.h"
#include "stock/FineCodeTemp.h"
#include "stock/DocumentSave.h"
#include "stock/StockDocuments.h"
#include "stock/StockPostings.h"

#include <QList>
#include <QWidget>

class InfoState;
struct StockFormKind;
class ListBar;
class QGroupBox;
class QLabel;
class QToolBar;
class QTreeWidgetItem;
class iTDB;

namespace platform {
class Grid;
}

class StockDocForm : public QWidget {
    Q_OBJECT
public:
    StockDocForm(stock::DocKind kind, QWidget* parent = nullptr);
    ~StockDocForm() override;

    const stock::DocSpec& spec() const { return spec_; }

    // Lists the documents that meet the condition ("" all) and shows the first.
    void LoadDB(const QString& condition);
    // Shows the document the header recordset stands on.
    void LoadData();
    // The badge, the state column and the toolbar for the current document's state.
    void ShowDocState();
    // Empties the boxes, the lines and fine codes (bAll: the list too); hides the badge.
    void ClearDoc(bool bAll);
    void ArrangeControls();

    // Toolbar commands.
    void clsBar_ButtonClick(const QString& key, int nSelIndex);
    // Writes the document; true when header, lines and fine codes are stored.
    bool SaveDoc(bool AddRs);
    // The document as the form shows it, and its save (window-free, then the
    // form shows the stored document); nothing is shown here.
    framework::DocumentValue DocumentValue(bool AddRs);
    stock::SaveResult SaveDocument(bool AddRs);
    // The amount of the current line and the document total.
    void CalcLineAmount();

    // Grid handlers.
    void clsGrid_ItemClick(int Row, int Col, int nID);
    void clsGrid_Dels(int nID, bool& Deled);
    void clsGridMx_ItemClick(int Row, int Col, int nID);
    void clsGridMx_EditGrid(const QString& strTxt, int Row, int Col);
    void clsGridMx_editQx(bool& Edit);
    void clsGridMx_ListAdd(int Row, int Col, const QString& EditText);
    void clsGridMx_Dels(int nID, bool& Deled);
    void clsGridMx_DelRowLast(int Row);
    void clsGridMxSM_EditGrid(const QString& strTxt, int Row, int Col);
    void clsGridMxSM_editQx(bool& Edit);
    void clsGridMxSM_Dels(int nID, bool& Deled);
    void clsGridMxSM_DelRowLast(int Row);
    void ListBar1_NodeClick(QTreeWidgetItem* node);

    // The header box of a field (case ignored); nullptr for none.
    iTDB* Box(const QString& field) const;
    // Id of the shown document (0 none, or a new one being entered).
    int EditID() const { return clsBar.EditID(); }
    platform::Recordset& HeaderRs() { return headerRs_; }
    platform::Recordset& LinesRs() { return linesRs_; }

    clsVsGrid clsGrid;
    clsVsGrid clsGridMx;
    clsVsGrid clsGridMxSM;
    clsTBar clsBar;
    QToolBar* Toolbar1 = nullptr;
    ListBar* ListBar1 = nullptr;
    InfoState* InfoState1 = nullptr;
    platform::Grid* VsGrid = nullptr;
    platform::Grid* VsGridMx = nullptr;
    platform::Grid* VsGridMxSM = nullptr;
    QGroupBox* Frame1 = nullptr;
    QWidget* bgPict = nullptr;
    QWidget* PictInfo = nullptr;

protected:
    // The delivery's stock picking (selitem); nothing on a purchase.
    virtual void SelectStockLines() {}
    // Checks before the audit question (the delivery's deliverer and date).
    virtual bool AuditChecks() { return true; }
    void resizeEvent(QResizeEvent* event) override;

    // Line codes of the grid rows holding lines, in order.
    QList<ModSub::LineCode> lineCodes() const;
    int colMx(const char* key) const { return clsGridMx.KeyToCol(QString::fromLatin1(key)); }
    int colSM(const char* key) const { return clsGridMxSM.KeyToCol(QString::fromLatin1(key)); }
    void requeryScratch();
    void prepareScratch(bool isNew, qint64 docId);

    const stock::DocSpec& spec_;
    const StockFormKind& kind_;
    platform::Recordset headerRs_;
    platform::Recordset linesRs_;
    platform::Recordset scratchRs_;
    clsDb db_;

private:
    void buildControls();
    void setUpGrids();
    void matchEditing();
    void refreshLists();
    void newDoc();
    void editDoc();
    void deleteDoc();
    void saveCommand();
    void cancelDoc();
    // No document shown: the boxes, lines and fine codes empty, the badge hidden.
    void showNothing();
    void findDocs();
    void auditDoc();
    void unauditDoc();
    // What an audit or un-audit came to: the error box, the refusal in its box,
    // or the document shown again with its new state.
    void showPosting(const stock::PostResult& result, int id, platform::MsgIcon refusalIcon,
                     const QString& refusalTitle);
    void partyChanged();
    void showInList(qint64 id);
    // The header recordset stands on the document as stored now; false when it
    // is stored no more.
    bool standOnStored(qint64 id);
    // The document the header recordset stands on, header, lines and stamp
    // read together.
    void showStanding(qint64 id);
    // The document as stored now: for an edit, after a refusal because another
    // workstation changed it. False when it is stored no more: the list as
    // stored now is shown instead.
    bool showStored(qint64 id);
    bool isStaleRefusal(const stock::SaveResult& result) const;
    void lineTotalsFromFineCodes(int line);
    // A line's quantity, and its pricing quantity from it.
    void lineQuantity(int line, double quantity);
    // A line's amount from its price and pricing quantity, and the document's total.
    void lineAmount(int row);
    // As an edit begins: each line with rolls shows their sums, the figures the
    // save stores (a document an earlier version stored may hold a line whose
    // quantity is not the sum of its rolls' length times pieces); its pricing
    // quantity and amount follow as after a fine-code edit.
    void linesInStepWithRolls();
    void checkMaterialLater(int row, const QString& name, const QString& spec);
    bool editing() const { return clsBar.Edited(); }

    QList<iTDB*> boxes_;
    QList<QWidget*> editBoxes_;
    QString listCondition_;
    int shownId_ = 0;
    QString proposedNo_;  // the number the form proposed (new) or loaded
    qint64 editStamp_ = 0;  // the shown document's edit stamp, read with its header
};
