/*
 * Implements the ReportGrid interface over a vector of string lists, so that a report's result can
 * be read back cell by cell. LayColumns comes first: it sets the columns and writes the captions
 * into row 0, and rows added later take their width from it. Checks, merging, text colours and row
 * deletion do nothing here, while background colours are recorded.
 */
#pragma once
// A report grid held in memory alone: cells as texts, columns with their keys and
// type letters. A report run fills it without any window.
#include "core/FormHelpers.h"
#include "core/Module1.h"
#include "core/ReportGrid.h"

#include <QStringList>

#include <algorithm>
#include <vector>

class MemoryGrid : public ReportGrid {
public:
    int Rows() const override { return static_cast<int>(cells_.size()); }
    // Existing rows keep their texts: growing appends blank rows, shrinking cuts from the end, and
    // a negative count empties the grid.
    void Rows(int n) override { cells_.resize(std::max(n, 0), QStringList(captions_.size())); }
    int Cols() const override { return static_cast<int>(captions_.size()); }
    int FixedRows() const override { return 1; }
    int FixedCols() const override { return fixedCols_; }
    int Row() const override { return 1; }

    QString colKey(int col) const override { return keys_.value(col); }
    QString ColType(int col) const override { return types_.value(col); }
    int ColDataType(int) const override { return 0; }
    bool ColHidden(int col) const override { return hidden_.contains(col); }

    QString TextMatrix(int row, int col) const override {
        // Reading outside the grid gives an empty text, and writing outside it is dropped.
        return row >= 0 && row < Rows() ? cells_[row].value(col) : QString();
    }
    void TextMatrix(int row, int col, const QString& value) override {
        if (row >= 0 && row < Rows() && col >= 0 && col < Cols()) cells_[row][col] = value;
    }
    bool CellChecked(int, int) const override { return false; }
    void CellChecked(int, int, bool) override {}
    void RowMerge(int, bool) override {}
    void RowBackColor(int row, int bgr) override { backColors_.push_back({row, bgr}); }
    void RowForeColor(int, int) override {}

    void Clear(int startRow, int endRow) override {
        // An end of 0 or less means the last row: Clear(1, 0) on five rows blanks rows 1 to 4 and
        // keeps the captions.
        if (endRow <= 0) endRow = Rows() - 1;
        for (int r = std::max(startRow, 0); r <= endRow && r < Rows(); ++r)
            cells_[r].fill(QString());
    }
    void AddRow() override { Rows(Rows() + 1); }
    int LastRow(bool) override { return Rows(); }
    void DelAllRows() override {}
    void DelRow(int) override {}
    bool DelShowMsgBox() const override { return false; }
    void DelShowMsgBox(bool) override {}
    bool IsDelNotEdit() const override { return false; }
    void IsDelNotEdit(bool) override {}
    int DelCount() const override { return 0; }
    QString DelItem(int) const override { return QString(); }
    void DelClear() override {}

    void LayColumns(int fixedCols, const QStringList& captions, const QStringList& keys,
                    const QStringList& types) override {
        fixedCols_ = fixedCols;
        captions_ = captions;
        keys_ = keys;
        types_ = types;
        // Rows already present take the new width, so that cell writes within Cols() stay inside
        // each list.
        for (QStringList& row : cells_) row.resize(captions.size());
        // Row 0 must exist before the captions go into it.
        if (cells_.empty()) Rows(1);
        cells_[0] = captions;
    }
    void HideColumn(int col) override { hidden_ << col; }
    void SumColumn(int col, int resultRow, int startRow) override {
        double sum = 0;
        // The result row is left out of its own sum: with start 1 and result 4, rows 1 to 3 are
        // added.
        for (int r = startRow; r < resultRow; ++r) sum += Module1::Val(TextMatrix(r, col));
        TextMatrix(resultRow, col, Module1::FormatNum(sum, 4));
    }
    int TotalRowBackColor() const override { return 0xE1FFFF; }

    // The rows and their BGR colours, in the order they were coloured.
    std::vector<std::pair<int, int>> backColors_;

private:
    std::vector<QStringList> cells_;
    QStringList captions_, keys_, types_;
    QList<int> hidden_;
    int fixedCols_ = 0;
};
