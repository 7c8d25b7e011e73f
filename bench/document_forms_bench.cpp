// The purchase and delivery forms over 10,000 documents of 10 lines each
// (BENCH_DOCUMENTS sets another count): opening a form and showing its first
// screen, and moving from one document to the next.
// Floors: opening, a plain copy of the same widgets (the form's own widget tree
// copied as stock Qt widgets with their texts, items and cells) built and shown
// while the same queries run stepped through the C API; target at most 2 times.
// Moving, plain table views and line boxes of the same cells over stock models,
// every cell changed and repainted each step, with the same queries; target at
// most 2 times. Moving without painting, against the queries alone: at most 4 times.
#include "bench/BenchSupport.h"

#include "core/Globals.h"
#include "core/Module1.h"
#include "platform/Connection.h"
#include "stock/FrmINStock.h"
#include "stock/FrmOUTStock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <sqlite3.h>

#include <map>
#include <memory>

namespace {

// The environment is read once, on the first call, so the fill, the wrap-around of the steps and
// the line id arithmetic work with one and the same number.
int documents() {
    static const int n = qEnvironmentVariableIsSet("BENCH_DOCUMENTS") ? qEnvironmentVariableIntValue("BENCH_DOCUMENTS")
                                                                      : 10000;
    return n;
}
// The queries depend on this figure: line ids run on without gaps, so document d owns the ids from
// (d - 1) * 10 + 1 to d * 10.
constexpr int LinesPerDocument = 10;

// Each benchmark calls this before its timed loop; whichever runs first builds the data, and the
// rest share it. No login takes place in this process, so the current user's globals are set here,
// before the first form is made.
void fill() {
    static bool done = false;
    if (done) return;
    done = true;
    bench::openScratchDatabase();
    CurUserQx = Module1::AllQxString();
    CurUserID = "BENCH001";
    CurUserName = "ADMIN";
    platform::Transaction t(Conn);
    // The purchase and delivery tables get the same documents, apart from the number's prefix, the
    // party column and the form of the month.
    for (const bool delivery : {false, true}) {
        const char* head = delivery ? "OUT_Stock" : "IN_Stock";
        const char* lines = delivery ? "OUT_StockMx" : "IN_StockMx";
        const char* fine = delivery ? "Out_StockMxSM" : "IN_StockMxSM";
        const char* party = delivery ? "Customer" : "Supplier";
        sqlite3_stmt* h = Conn.prepare(QStringLiteral("insert into %1 (ID, mPNo, %2, MakeMan, MakeDate, mState, YDSort, "
                                                      "MDSort, mTotal) values (?,?,?,?,?,?,?,?,?)")
                                           .arg(head, party));
        sqlite3_stmt* l = Conn.prepare(QStringLiteral("insert into %1 (ID, RsID, MxCode, mName, mSpec, mColor, mWide, "
                                                      "MDNo, CFNo, GHNo, TotalSM, mNum, Unit, InUnit, Price, mSum) "
                                                      "values (?,?,?,?,'40S','红',150,'133x72','棉100%','G1',3,150,"
                                                      "'米','米',12.5,1875)")
                                           .arg(lines));
        sqlite3_stmt* f = Conn.prepare(
            QStringLiteral("insert into %1 (RsID, RsMxID, SMNum, nNum, SMSum, SMWSum) values (?,?,50,3,150,150)")
                .arg(fine));
        // Starts again for each side, so purchase and delivery lines carry the same ids and one
        // formula finds a document's first line in either.
        qint64 lineId = 0;
        for (int d = 1; d <= documents(); ++d) {
            // Thirty documents share a day. Documents 1 to 29 fall on 2016-01-01, document 30 on
            // the next day, and document 10,000 on 2016-11-29, so the default count stays within
            // one year and eleven months.
            const QDate made = QDate(2016, 1, 1).addDays(d / 30);
            // Document 1 of the purchases is numbered RK1601010011: prefix, day, three digits and
            // then d once more. Every third document stays "IN", the others are "AO". The month is
            // "01" for deliveries but "1" for purchases. The total of 18750 is ten lines of 150 *
            // 12.5 = 1875.
            const QVariantList hv = {d, QString("%1%2%3").arg(delivery ? "TK" : "RK").arg(made.toString("yyMMdd")).arg(d % 1000, 3, 10, QChar('0')) + QString::number(d),
                                     QString("客商%1").arg(d % 200), "ADMIN", made, d % 3 ? "AO" : "IN",
                                     made.toString("yyyy"), delivery ? made.toString("MM") : QString::number(made.month()),
                                     18750.0};
            for (int c = 0; c < hv.size(); ++c) platform::bindValue(h, c + 1, hv[c]);
            sqlite3_step(h);
            sqlite3_reset(h);
            for (int n = 1; n <= LinesPerDocument; ++n) {
                ++lineId;
                const QVariantList lv = {lineId, d, QString("A%1").arg(n), QString("全棉布%1").arg(n)};
                for (int c = 0; c < lv.size(); ++c) platform::bindValue(l, c + 1, lv[c]);
                sqlite3_step(l);
                sqlite3_reset(l);
                // One fine code per line, with 3 pieces of 50 making up the line's quantity of
                // 150. Only the two ids change from row to row.
                platform::bindValue(f, 1, d);
                platform::bindValue(f, 2, lineId);
                sqlite3_step(f);
                sqlite3_reset(f);
            }
        }
        // The statements belong to this pass of the loop; the next one prepares its own for the
        // other tables.
        sqlite3_finalize(h);
        sqlite3_finalize(l);
        sqlite3_finalize(f);
    }
    t.commit();
    Module1::LoadSysSet();
}

// Steps a query to its end reading every column, as a form's recordset does.
int runRaw(const QString& sql, const QVariantList& params = {}) {
    sqlite3_stmt* s = Conn.prepare(sql, params);
    int rows = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
            // Asking for text makes SQLite decode each value and convert numbers, which stepping
            // over the row alone would skip. DoNotOptimize keeps the compiler from dropping the
            // reads.
            const unsigned char* text = sqlite3_column_text(s, c);
            benchmark::DoNotOptimize(text);
        }
        ++rows;
    }
    sqlite3_finalize(s);
    return rows;
}

// The time covers building the form, showing it and drawing it once in full. The fill is done
// before the loop and so never counts.
template <class Form>
void OpenForm(benchmark::State& state) {
    fill();
    for (auto _ : state) {
        auto form = std::make_unique<Form>();
        form->resize(1280, 760);
        form->show();
        QCoreApplication::processEvents();
        // Renders the whole window into a pixmap before returning, so the first screen is
        // certainly drawn within the timed part, even on a platform without a display.
        QPixmap screen = form->grab();
        benchmark::DoNotOptimize(screen);
        // Taking the form down, with the events that leaves behind, is not part of opening and
        // stays out of the time.
        state.PauseTiming();
        form.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// What opening reads: the tree's paths, the party list, the empty list and
// lines, the form's menu row and the delivery men; the rows read.
int runOpeningQueries(bool delivery) {
    int rows = runRaw(delivery ? "Select Distinct YDSort,MDSort,Customer From OUT_Stock"
                               : "Select Distinct YDSort,MDSort,Supplier From IN_Stock");
    rows += runRaw(delivery ? "Select CusName from BS_Customer order by CusName"
                            : "Select SpName From BS_Supplier order by SpName");
    // Ids start at 1, so the two queries for id 0 find nothing; what they cost is preparing the
    // statement and looking up the id.
    rows += runRaw(delivery ? "Select * from OUT_Stock Where id=0" : "Select * from IN_Stock Where id=0");
    rows += runRaw(delivery ? "Select * from OUT_StockMx Where id=0" : "Select * from IN_StockMx Where id=0");
    rows += runRaw("Select * from sysMenu Where FormName=?", {delivery ? "FrmOUTStock" : "FrmINStock"});
    if (delivery) rows += runRaw("Select Distinct Item1 From BS_Base Where cType='送货人' Order by Item1");
    return rows;
}

void OpenQueries(benchmark::State& state, bool delivery) {
    fill();
    for (auto _ : state) {
        const int rows = runOpeningQueries(delivery);
        // With 10,000 documents the first query alone gives 2200 rows, 200 parties in each of 11
        // months. 500 documents all fall in January and give only 200, so a small BENCH_DOCUMENTS
        // can trip this check.
        if (rows < 1000) state.SkipWithError("documents missing");
    }
}

// paint: the window is drawn before the step ends (what the user waits for);
// without it, the form's own work alone.
template <class Form, bool paint = true>
void NextDocument(benchmark::State& state) {
    // The form is built, shown and loaded once, outside the time; each iteration then is a single
    // step within the loaded list.
    fill();
    Form form;
    form.resize(1280, 760);
    form.show();
    form.LoadDB(QString());
    QCoreApplication::processEvents();
    for (auto _ : state) {
        // At the last document there is no next one. The way back to the first is made with the
        // clock stopped, so each timed step is a plain move forward.
        if (form.clsGrid.Row() >= documents()) {
            state.PauseTiming();
            form.clsGrid.MoveFirst();
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
        // Goes through the form's own toolbar handler, so the step includes what the form does for
        // a click on that button.
        form.clsBar_ButtonClick("next", 2);
        // Repaints are only queued by the step and get drawn when events are processed. Leaving
        // this out therefore measures the form's work and its queries alone.
        if (paint) QCoreApplication::processEvents();
        if (form.EditID() <= 0) state.SkipWithError("no document shown");
    }
}

// What moving reads: the document's row, its lines and the first line's fine codes.
void NextQueries(benchmark::State& state, bool delivery) {
    fill();
    int id = 0;
    const QString head = delivery ? "OUT_Stock" : "IN_Stock";
    const QString lines = delivery ? "OUT_StockMx" : "IN_StockMx";
    const QString fine = delivery ? "Out_StockMxSM" : "IN_StockMxSM";
    for (auto _ : state) {
        // Runs through 1 to documents() and begins again at 1, without ever giving 0.
        id = id % documents() + 1;
        int rows = runRaw("Select * from " + head + " Where ID=?", {id});
        rows += runRaw("Select * from " + lines + " Where RsID=?", {id});
        // The first line of document 3 has the id 2 * 10 + 1 = 21. The product is taken in 64
        // bits.
        rows += runRaw("Select * from " + fine + " Where RsMxID=? Order by ID", {qint64(id - 1) * LinesPerDocument + 1});
        // One document row, ten lines and one fine code make 12. Any other number means the data
        // does not match the formula, and the time would say nothing.
        if (rows != LinesPerDocument + 2) state.SkipWithError("wrong rows");
    }
}

// ---- the floors' plain widgets

// The nearest stock Qt class of a widget.
QByteArray stockClass(const QWidget* w) {
    // Climbs the base classes until a name starts with Q, so the program's own widget classes must
    // not start with that letter. QWidget ends the climb at the latest.
    const QMetaObject* m = w->metaObject();
    while (m && m->className()[0] != 'Q') m = m->superClass();
    return m ? QByteArray(m->className()) : QByteArray("QWidget");
}

// A stock model holding what a view's model shows.
QStandardItemModel* copyModel(const QAbstractItemModel* from, QObject* parent) {
    // A snapshot of the display texts only, without colours, fonts or child rows. Each cell gets
    // an item, even a blank one; NextFloor relies on that when it calls item(r, c) without a null
    // check. The parent owns the model.
    auto* model = new QStandardItemModel(from->rowCount(), from->columnCount(), parent);
    for (int c = 0; c < from->columnCount(); ++c)
        model->setHorizontalHeaderItem(c, new QStandardItem(from->headerData(c, Qt::Horizontal).toString()));
    for (int r = 0; r < from->rowCount(); ++r)
        for (int c = 0; c < from->columnCount(); ++c)
            model->setItem(r, c, new QStandardItem(from->index(r, c).data().toString()));
    return model;
}

void copyTreeItems(const QTreeWidgetItem* from, QTreeWidgetItem* to) {
    for (int i = 0; i < from->childCount(); ++i) {
        const QTreeWidgetItem* c = from->child(i);
        // Built with its parent, the item is in the tree at once. That has to come before
        // setExpanded, because the view keeps the expanded state and an item outside a tree has
        // none.
        auto* item = new QTreeWidgetItem(to, QStringList{c->text(0)});
        item->setIcon(0, c->icon(0));
        item->setExpanded(c->isExpanded());
        copyTreeItems(c, item);
    }
}

// The same widget tree built of stock widgets at the same places, with their
// texts, items and cells; composite widgets are copied whole, not their parts.
QWidget* plainCopy(const QWidget* w, QWidget* parent) {
    const QByteArray cls = stockClass(w);
    QWidget* copy = nullptr;
    bool descend = false;
    if (auto* tree = qobject_cast<const QTreeWidget*>(w)) {
        auto* t = new QTreeWidget(parent);
        t->setColumnCount(tree->columnCount());
        copyTreeItems(tree->invisibleRootItem(), t->invisibleRootItem());
        copy = t;
    } else if (auto* view = qobject_cast<const QAbstractItemView*>(w)) {
        // Any item view that is not a tree widget becomes a table, whatever its own class.
        auto* v = new QTableView(parent);
        if (view->model()) v->setModel(copyModel(view->model(), v));
        copy = v;
    } else if (auto* bar = qobject_cast<const QToolBar*>(w)) {
        auto* b = new QToolBar(parent);
        b->setToolButtonStyle(bar->toolButtonStyle());
        b->setIconSize(bar->iconSize());
        // Actions come across with icon and text only; nothing is connected to them, so the copy
        // does no work of the form's.
        for (QAction* a : bar->actions()) b->addAction(a->icon(), a->text());
        copy = b;
    } else if (auto* combo = qobject_cast<const QComboBox*>(w)) {
        auto* c = new QComboBox(parent);
        c->setEditable(combo->isEditable());
        for (int i = 0; i < combo->count(); ++i) c->addItem(combo->itemText(i));
        copy = c;
    } else if (qobject_cast<const QDateEdit*>(w)) {
        copy = new QDateEdit(static_cast<const QDateEdit*>(w)->date(), parent);
    } else if (auto* edit = qobject_cast<const QLineEdit*>(w)) {
        copy = new QLineEdit(edit->text(), parent);
    } else if (auto* label = qobject_cast<const QLabel*>(w)) {
        auto* l = new QLabel(label->text(), parent);
        if (!label->pixmap().isNull()) l->setPixmap(label->pixmap());
        copy = l;
    } else if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
        // Check boxes, radio buttons and tool buttons all end up as push buttons here.
        auto* b = new QPushButton(button->icon(), button->text(), parent);
        copy = b;
    } else if (cls == "QScrollBar" || cls == "QHeaderView" || cls == "QMenu") {
        return nullptr;  // parts a composite widget makes for itself
    } else {
        // Only a widget of no known kind is taken apart: it becomes a bare container and its
        // children are copied into it.
        copy = new QWidget(parent);
        descend = true;
    }
    // Geometry is relative to the parent, so taking it over at each level puts every part in its
    // place without copying layouts. The form must have been shown before, or its layouts would
    // not have set these places yet.
    copy->setGeometry(w->geometry());
    copy->setFont(w->font());
    // Windows of their own and hidden children are left out. isVisibleTo asks whether a child
    // would show along with w, so the answer does not depend on w being on screen. The returned
    // pointer can be dropped, as the new parent owns the copy.
    if (descend)
        for (QObject* child : w->children())
            if (auto* cw = qobject_cast<QWidget*>(child); cw && !cw->isWindow() && cw->isVisibleTo(w))
                plainCopy(cw, copy);
    return copy;
}

// Shown forms, built once, for the floors to copy; gone before the application ends.
std::map<const char*, std::unique_ptr<QWidget>> templates;

template <class Form>
QWidget& formTemplate() {
    // The key is compared by address, not by text. That works because the class name comes from
    // the one static meta object of each form class.
    std::unique_ptr<QWidget>& form = templates[Form::staticMetaObject.className()];
    if (!form) {
        form = std::make_unique<Form>();
        form->resize(1280, 760);
        // Showing the form and processing its events settles the geometry and visibility that
        // plainCopy reads.
        form->show();
        QCoreApplication::processEvents();
    }
    return *form;
}

// The floor of opening: the plain copy built, shown and drawn, the queries run.
template <class Form>
void OpenFloor(benchmark::State& state, bool delivery) {
    fill();
    // Fetched before the loop, so building the real form never counts toward the floor. The map
    // keeps the form, and the reference stays valid across iterations.
    const QWidget& model = formTemplate<Form>();
    for (auto _ : state) {
        const int rows = runOpeningQueries(delivery);
        // The copy is made anew in each iteration, since building the widgets is part of what
        // opening costs.
        std::unique_ptr<QWidget> copy(plainCopy(&model, nullptr));
        copy->resize(1280, 760);
        copy->show();
        QCoreApplication::processEvents();
        QPixmap screen = copy->grab();
        benchmark::DoNotOptimize(screen);
        if (rows < 1) state.SkipWithError("documents missing");
        state.PauseTiming();
        copy.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// The floor of a step: the same queries, then every cell of plain copies of the
// form's views and every line box given a new text and repainted.
template <class Form>
void NextFloor(benchmark::State& state, bool delivery) {
    fill();
    // Copied once and reused, as the form is in NextDocument; only new texts and painting fall
    // into the loop.
    std::unique_ptr<QWidget> copy(plainCopy(&formTemplate<Form>(), nullptr));
    copy->resize(1280, 760);
    copy->show();
    QCoreApplication::processEvents();
    // The models are children of the copied views, so these pointers last as long as copy. Trees
    // are not table views and keep their items unchanged.
    std::vector<QStandardItemModel*> models;
    for (QTableView* v : copy->findChildren<QTableView*>())
        if (auto* m = qobject_cast<QStandardItemModel*>(v->model())) models.push_back(m);
    // The search covers the whole widget tree, so it also finds the line boxes inside editable
    // combos and date boxes.
    const QList<QLineEdit*> boxes = copy->findChildren<QLineEdit*>();
    const QString head = delivery ? "OUT_Stock" : "IN_Stock";
    const QString lines = delivery ? "OUT_StockMx" : "IN_StockMx";
    const QString fine = delivery ? "Out_StockMxSM" : "IN_StockMxSM";
    int id = 0, cells = 0;
    for (auto _ : state) {
        id = id % documents() + 1;
        int rows = runRaw("Select * from " + head + " Where ID=?", {id});
        rows += runRaw("Select * from " + lines + " Where RsID=?", {id});
        rows += runRaw("Select * from " + fine + " Where RsMxID=? Order by ID", {qint64(id - 1) * LinesPerDocument + 1});
        // Every cell changes, so every one is drawn again.
        const QString mark = QString::number(id);
        // Counted afresh in each step, so the counter shown at the end is the number of cells per
        // step, not a total.
        cells = 0;
        for (QStandardItemModel* m : models)
            for (int r = 0; r < m->rowCount(); ++r)
                for (int c = 0; c < m->columnCount(); ++c, ++cells) m->item(r, c)->setText(mark);
        for (QLineEdit* box : boxes) box->setText(mark);
        // Draws the changed cells before the step ends, matching the painted variant of
        // NextDocument.
        QCoreApplication::processEvents();
        if (rows != LinesPerDocument + 2) state.SkipWithError("wrong rows");
    }
    state.counters["cells"] = cells;
}

// Plain functions around the templates, because BENCHMARK registers a function under its name as
// written and the pairs in main refer to these names.
void OpenPurchaseForm(benchmark::State& s) { OpenForm<FrmINStock>(s); }
void OpenDeliveryForm(benchmark::State& s) { OpenForm<FrmOUTStock>(s); }
void OpenPurchaseQueries(benchmark::State& s) { OpenQueries(s, false); }
void OpenDeliveryQueries(benchmark::State& s) { OpenQueries(s, true); }
void NextPurchase(benchmark::State& s) { NextDocument<FrmINStock>(s); }
void NextDelivery(benchmark::State& s) { NextDocument<FrmOUTStock>(s); }
void NextPurchaseQueries(benchmark::State& s) { NextQueries(s, false); }
void NextPurchaseUnpainted(benchmark::State& s) { NextDocument<FrmINStock, false>(s); }
void NextDeliveryUnpainted(benchmark::State& s) { NextDocument<FrmOUTStock, false>(s); }
void NextDeliveryQueries(benchmark::State& s) { NextQueries(s, true); }
void OpenPurchaseFloor(benchmark::State& s) { OpenFloor<FrmINStock>(s, false); }
void OpenDeliveryFloor(benchmark::State& s) { OpenFloor<FrmOUTStock>(s, true); }
void NextPurchaseFloor(benchmark::State& s) { NextFloor<FrmINStock>(s, false); }
void NextDeliveryFloor(benchmark::State& s) { NextFloor<FrmOUTStock>(s, true); }

}  // namespace

// The units only affect the printed table; the ratios are worked out from seconds.
BENCHMARK(OpenPurchaseForm)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenPurchaseFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenPurchaseQueries)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenDeliveryForm)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenDeliveryFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenDeliveryQueries)->Unit(benchmark::kMillisecond);
BENCHMARK(NextPurchase)->Unit(benchmark::kMicrosecond);
BENCHMARK(NextPurchaseFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(NextPurchaseQueries)->Unit(benchmark::kMicrosecond);
BENCHMARK(NextDelivery)->Unit(benchmark::kMicrosecond);
BENCHMARK(NextDeliveryFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(NextDeliveryQueries)->Unit(benchmark::kMicrosecond);
BENCHMARK(NextPurchaseUnpainted)->Unit(benchmark::kMicrosecond);
BENCHMARK(NextDeliveryUnpainted)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    bench::keepFreedHeap();
    // Both names of a pair must match a registered function exactly, since runAndCompare skips a
    // pair it has no times for. The last argument destroys the template forms while the
    // application still exists, which widgets need; left to the end of the process, they would
    // outlive it.
    return bench::runAndCompare(argc, argv,
                                {{"OpenPurchaseForm", "OpenPurchaseFloor", 2},
                                 {"OpenDeliveryForm", "OpenDeliveryFloor", 2},
                                 {"OpenPurchaseForm", "OpenPurchaseQueries"},
                                 {"OpenDeliveryForm", "OpenDeliveryQueries"},
                                 {"NextPurchase", "NextPurchaseFloor", 2},
                                 {"NextDelivery", "NextDeliveryFloor", 2},
                                 {"NextPurchaseUnpainted", "NextPurchaseQueries", 4},
                                 {"NextDeliveryUnpainted", "NextDeliveryQueries", 4}},
                                [] { templates.clear(); });
}
