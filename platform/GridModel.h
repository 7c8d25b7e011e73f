#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QString>

#include <memory>
#include <vector>

namespace platform {

// Texts a grid shows without holding them: a loaded report keeps its values in
// compact columns and makes a cell's text only when the cell is read.
class CellSource {
public:
    virtual ~CellSource() = default;
    // Whether the source gives the texts of this grid column.
    virtual bool covers(int col) const = 0;
    // The text of a covered column in one of the source's rows.
    virtual QString text(int sourceRow, int col) const = 0;
};

// The cells of a Grid. Grid rows and columns count from the top-left cell, fixed
// rows included; the item view sees only the rows below the fixed ones (the fixed
// rows are drawn as the header). Texts live in one vector per row, allocated on the
// first write; colours and check marks only where a cell has them. A colour given
// to one run of a row's columns is kept once for the row (a report colours every
// subtotal row), and spread to its cells when they come to differ.
class GridModel : public QAbstractTableModel {
public:
    // Check mark of a cell: none, ticked or cleared.
    enum Check : qint8 { NoCheck = 0, Checked = 1, Unchecked = 2 };

    explicit GridModel(QObject* parent = nullptr);

    int rows() const { return static_cast<int>(rows_.size()); }
    int cols() const { return cols_; }
    int fixedRows() const { return fixedRows_; }
    int fixedCols() const { return fixedCols_; }
    void setRows(int n);
    void setCols(int n);
    void setFixedRows(int n);
    void setFixedCols(int n);

    bool validCell(int row, int col) const { return row >= 0 && row < rows() && col >= 0 && col < cols_; }
    // "" for a cell that does not exist.
    QString text(int row, int col) const;
    // False (and nothing written) for a cell that does not exist.
    bool setText(int row, int col, const QString& text);

    // Rows from `firstRow` on show the source's rows from `firstSourceRow` on in the
    // columns it covers, until a cell of the row is written; the row then holds
    // its own texts. Rows still showing an earlier source take their texts first.
    void setCellSource(std::shared_ptr<const CellSource> source);
    void bindRows(int firstRow, int firstSourceRow, int count);
    // Whether a row shows the cell source, and whether the model holds one (for tests).
    bool rowBound(int row) const { return row >= 0 && row < rows() && rows_[row].source >= 0; }
    bool holdsCellSource() const { return source_ != nullptr; }

    // Rows row1..row2 show their row number of now in column `col`, made when
    // read (they keep it when rows move), until a text is written into that cell
    // or it is cleared. A model has one
    // such column: naming another drops the numbers of the last.
    void numberRows(int col, int row1, int row2);
    // The number the lowest numbered row shows in `col` (the widest there is);
    // -1 when the column shows no numbers.
    int lastNumber(int col) const;

    // Empties the texts of a block.
    void clearTexts(int row1, int col1, int row2, int col2);

    QColor backColor(int row, int col) const;
    QColor foreColor(int row, int col) const;
    // An invalid colour drops the cell's own colour.
    void setBackColor(int row1, int col1, int row2, int col2, const QColor& color);
    void setForeColor(int row1, int col1, int row2, int col2, const QColor& color);
    Check check(int row, int col) const;
    void setCheck(int row, int col, Check state);
    // Drops colours and check marks of a block.
    void clearFormatting(int row1, int col1, int row2, int col2);

    bool rowHidden(int row) const { return row >= 0 && row < rows() && rows_[row].hidden; }
    void setRowHidden(int row, bool hidden);
    bool anyRowHidden() const { return hiddenRows_ > 0; }
    bool rowMerge(int row) const { return row >= 0 && row < rows() && rows_[row].merge; }
    void setRowMerge(int row, bool merge);

    void insertRow(int at);
    void removeRow(int row);
    // Sorts the rows below the fixed ones by one column: numbers by value, other
    // texts by text; empty cells always last. Rows keep their colours.
    void sortRows(int col, Qt::SortOrder order);

    // Alignment codes: 0-2 left, 3-5 centre, 6-8 right (top, middle, bottom each);
    // 9 general: numbers right, other text left.
    int colAlignment(int col) const;
    void setColAlignment(int col, int code);
    int fixedAlignment(int col) const;
    void setFixedAlignment(int col, int code);
    static Qt::Alignment alignmentOf(int code, const QString& text);

    QColor fixedBackColor() const { return fixedBack_; }
    void setFixedBackColor(const QColor& c) { fixedBack_ = c; }
    bool columnCheckable(int col) const;
    void setColumnCheckable(int col, bool on);

    // Qt side.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    int gridRow(const QModelIndex& index) const { return index.row() + fixedRows_; }
    QModelIndex indexOf(int row, int col) const;

private:
    struct CellStyle {
        QRgb back = 0;
        QRgb fore = 0;
        bool hasBack = false;
        bool hasFore = false;
        Check check = NoCheck;
    };
    // The texts of a row, made on its first write: a row that shows a cell
    // source or nothing costs one pointer (a report has millions of rows).
    class RowTexts {
    public:
        int size() const { return texts_ ? static_cast<int>(texts_->size()) : 0; }
        void resize(int n) {
            if (n <= 0) {
                texts_.reset();
                return;
            }
            if (!texts_) texts_ = std::make_unique<std::vector<QString>>();
            texts_->resize(static_cast<size_t>(n));
        }
        void clear() { texts_.reset(); }
        QString& operator[](int i) { return (*texts_)[static_cast<size_t>(i)]; }
        const QString& operator[](int i) const { return (*texts_)[static_cast<size_t>(i)]; }

    private:
        std::unique_ptr<std::vector<QString>> texts_;
    };
    // One style over columns col1..col2 of a row.
    struct RowStyle {
        CellStyle style;
        int col1 = 0;
        int col2 = -1;
    };
    struct RowData {
        RowTexts cells;
        std::unique_ptr<std::vector<CellStyle>> styles;
        int source = -1;  // row of the cell source shown, or -1
        // The number the row shows in the number column (-1: none); kept, like
        // a written number, when rows move.
        int number = -1;
        bool hidden = false;
        bool merge = false;
        // 1 + index into rowStyles_, or 0; a row has this or per-cell styles, never both.
        quint8 rowStyle = 0;
    };
    bool fromSource(const RowData& r, int col) const {
        return r.source >= 0 && col < static_cast<int>(covered_.size()) && covered_[col];
    }
    // The row takes the source's texts as its own.
    void materialize(RowData& r);
    // Every row does, and the source goes.
    void dropSource();
    // `count` rows no longer show the source.
    void unbind(int count);
    const CellStyle* style(int row, int col) const;
    CellStyle& styleFor(int row, int col);
    // The palette entry of a row style, added when new; 0 when the palette is full.
    quint8 rowStyleIndex(const RowStyle& s);
    // The row's style goes to its cells, which may then differ.
    void spreadRowStyle(RowData& r);
    void setColor(int row1, int col1, int row2, int col2, const QColor& color, bool back);
    // Cell writes only mark the view for one repaint per turn of the event loop, so
    // a load of many cells costs no signal per cell.
    void touch(bool header);
    void flush();
    void clampBlock(int& row1, int& col1, int& row2, int& col2) const;

    std::vector<RowData> rows_;
    std::vector<RowStyle> rowStyles_;  // the row styles in use, never more than 255
    std::shared_ptr<const CellSource> source_;
    std::vector<char> covered_;  // per column: shown from the source
    int boundRows_ = 0;          // rows showing the source
    int numberCol_ = -1;         // column of the numbered rows' numbers
    int cols_ = 0;
    int fixedRows_ = 0;
    int fixedCols_ = 0;
    int hiddenRows_ = 0;
    std::vector<int> colAlign_;
    std::vector<int> fixedAlign_;
    std::vector<bool> checkable_;
    QColor fixedBack_;
    bool pendingCells_ = false;
    bool pendingHeader_ = false;
    bool flushQueued_ = false;
};

}  // namespace platform
