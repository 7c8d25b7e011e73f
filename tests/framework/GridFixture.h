#pragma once
#include "core/Globals.h"
#include "core/Module1.h"
#include "framework/clsVsGrid.h"
#include "platform/GridModel.h"
#include "platform/MessageService.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QWidget>

#include <memory>

// A form holding one real grid with its wrapper, on a fresh program folder. The
// form is named after a form of the menu table, so the grid finds its rights.
class GridFixture : public testing_support::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        CurUserQx = Module1::AllQxString();
        makeForm(QStringLiteral("FrmBGuest"));
    }
    void TearDown() override {
        wrapper.reset();
        form.reset();
        ProgramFolderTest::TearDown();
    }

    // A new form and grid; the wrapper is bound but nothing is configured.
    void makeForm(const QString& formName, const QString& gridName = QStringLiteral("vsGrid")) {
        wrapper.reset();
        form = std::make_unique<QWidget>();
        form->setObjectName(formName);
        form->resize(900, 500);
        grid = new platform::Grid(form.get());
        grid->setObjectName(gridName);
        grid->setGeometry(0, 0, 900, 500);
        wrapper = std::make_unique<clsVsGrid>();
        wrapper->InitGrid(grid);
    }

    // The header grid of a document: ID, symbol column and eight data columns.
    void configureDocumentGrid(int rows = 10) {
        clsVsGrid& g = *wrapper;
        g.Rows(rows);
        g.Cols(10);
        g.FixedCols(2);
        g.Caption("ID,,单据号,订单号,供应商,制单人,制单日期,审核人,审核日期,状态");
        g.ColsKey("ID,,ID,mPNO,Supplier,MakeMan,MakeDate,AuditingMan,AuditingDate,mState");
        g.ColTypeList("n,,c,c,c,c,d,c,d,c");
        g.ColHidden(0, true);
    }

    void show() {
        form->show();
        form->activateWindow();
        QApplication::setActiveWindow(form.get());
        QCoreApplication::processEvents();
    }

    QWidget* viewport() const { return grid->view()->viewport(); }
    QPoint cellCenter(int row, int col) const {
        return grid->view()->visualRect(grid->model()->indexOf(row, col)).center();
    }
    void click(int row, int col) { QTest::mouseClick(viewport(), Qt::LeftButton, {}, cellCenter(row, col)); }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(grid->view(), k, m); }
    // Keys go where the focus would be: the grid, or the editor once one is open.
    void type(const QString& text) {
        for (QChar ch : text) {
            QWidget* editor = grid->editor();
            QWidget* target = editor ? (editor->focusProxy() ? editor->focusProxy() : editor) : grid->view();
            QTest::keyClicks(target, QString(ch));
        }
    }
    // Ends the open edit as Enter in the editor does.
    void commitEdit() {
        QWidget* editor = grid->editor();
        ASSERT_NE(editor, nullptr);
        QWidget* target = editor->focusProxy() ? editor->focusProxy() : editor;
        QTest::keyClick(target, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    void cancelEdit() {
        if (QWidget* editor = grid->editor())
            QTest::keyClick(editor->focusProxy() ? editor->focusProxy() : editor, Qt::Key_Escape);
        QCoreApplication::processEvents();
    }
    void selectWholeRows(int top, int bottom) { grid->select(top, wrapper->FixedCols(), bottom, wrapper->Cols() - 1); }

    std::unique_ptr<QWidget> form;
    platform::Grid* grid = nullptr;
    std::unique_ptr<clsVsGrid> wrapper;
    platform::ScriptedMessages messages;
};
