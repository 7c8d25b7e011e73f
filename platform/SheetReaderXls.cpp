// Excel 97-2003 workbooks (.xls, BIFF8) through freexl, with the formula
// results and yes/no cells that freexl leaves out read from the records beside
// it (BiffRecords.h). Runs in the reader process.
#include "platform/BiffRecords.h"
#include "platform/SheetSources.h"

#include <QFile>

#include <QDate>
#include <QDateTime>
#include <freexl.h>

#include <map>

namespace platform {
namespace {

// handle_ is owned here and has one active sheet at a time, which readTable sets. names_ runs
// parallel to freexl's sheet numbers, and extras_ holds the cells read beside freexl, looked up by
// sheet name.
class XlsWorkbook : public SheetSource {
public:
    explicit XlsWorkbook(const QString& path) : path_(path) {
        const QByteArray file = path.toLocal8Bit();
        const int rc = freexl_open(file.constData(), &handle_);
        if (rc != FREEXL_OK) {
            // A constructor that throws gets no destructor call, so a handle left by the failed
            // open is closed here.
            if (handle_) freexl_close(handle_);
            handle_ = nullptr;
            // No code in the text: on a damaged file freexl's code depends on
            // memory it never set, and the file must be told the same way each time.
            throw SheetError(UnreadableFileMessage(path, Kind::Excel));
        }
        QFile workbook(path);
        // If the file cannot be opened again, extrasRead_ stays false; the workbook still opens,
        // and readTable adds a warning.
        if (workbook.open(QIODevice::ReadOnly)) extrasRead_ = readBiffExtras(workbook.readAll(), &extras_);
        unsigned int count = 0;
        if (freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) count = 0;
        // A sheet whose name cannot be read still gets an entry, Sheet3 for index 2, as a gap
        // would shift the indexes that readTable passes to freexl.
        for (unsigned int i = 0; i < count; ++i) {
            const char* name = nullptr;
            if (freexl_get_worksheet_name(handle_, static_cast<unsigned short>(i), &name) == FREEXL_OK && name)
                names_ << QString::fromUtf8(name);
            else
                names_ << QStringLiteral("Sheet%1").arg(i + 1);
        }
    }
    ~XlsWorkbook() override {
        if (handle_) freexl_close(handle_);
    }

    Kind kind() const override { return Kind::Excel; }
    QStringList tableNames() const override { return names_; }

    SheetTable readTable(const QString& name) override {
        const int index = static_cast<int>(names_.indexOf(name));
        if (index < 0) throw SheetError(QStringLiteral("工作簿中没有工作表“%1”。").arg(name));
        // Dimensions and cell values are those of the active sheet, so the selection has to come
        // before them.
        if (freexl_select_active_worksheet(handle_, static_cast<unsigned short>(index)) != FREEXL_OK)
            throw SheetError(QStringLiteral("无法读取工作表“%1”。").arg(name));
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_worksheet_dimensions(handle_, &rows, &cols) != FREEXL_OK)
            throw SheetError(QStringLiteral("无法读取工作表“%1”。").arg(name));
        // Keyed by row so that the rows come out in ascending order even when the extras below add
        // a row that freexl left empty.
        std::map<int, SparseRow> cells;
        qint64 filled = 0;
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue cell;
                if (freexl_get_cell_value(handle_, r, c, &cell) != FREEXL_OK)
                    throw SheetError(QStringLiteral("无法读取工作表“%1”第%2行。").arg(name).arg(r + 1));
                QVariant v = value(cell);
                if (v.isNull()) continue;
                // Counts filled cells, not the sheet's extent, and stops before the cell past the
                // limit is stored.
                if (++filled > MaxSheetCells) throw SheetError(sheetTooLargeMessage(name));
                cells[static_cast<int>(r)].emplace_back(c, std::move(v));
            }
        }
        // Formula results and yes/no values in place of what freexl gave (nothing, or 1/0).
        std::vector<std::pair<int, int>> unreadable;
        // Extras are appended, so a row can hold two entries for one column, freexl's 1 and then
        // the yes/no value, and its columns need not ascend.
        for (const BiffCell& cell : extras_.sheets.value(name)) {
            if (cell.unreadable) unreadable.emplace_back(cell.row, cell.col);
            else if (!cell.value.isNull()) cells[cell.row].emplace_back(cell.col, cell.value);
        }
        SparseRows sparse(std::make_move_iterator(cells.begin()), std::make_move_iterator(cells.end()));
        SheetTable table = tableFromSparse(name, std::move(sparse), unreadable);
        if (!extrasRead_)
            table.warnings << QStringLiteral("工作表“%1”中公式的结果无法读取，含公式的单元格将留空。").arg(name);
        return table;
    }

private:
    static QVariant value(const FreeXL_CellValue& cell) {
        switch (cell.type) {
        // Whole numbers become double too, so that a column of 1 and 1.5 holds one type.
        case FREEXL_CELL_INT: return static_cast<double>(cell.value.int_value);
        case FREEXL_CELL_DOUBLE: return cell.value.double_value;
        case FREEXL_CELL_TEXT:
        // fromUtf8 copies the text, so the value does not depend on freexl's memory.
        case FREEXL_CELL_SST_TEXT: return QString::fromUtf8(cell.value.text_value);
        case FREEXL_CELL_DATE:
            return QDate::fromString(QString::fromLatin1(cell.value.text_value), QStringLiteral("yyyy-MM-dd"));
        case FREEXL_CELL_DATETIME:
            return QDateTime::fromString(QString::fromLatin1(cell.value.text_value),
                                         QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // A time of day without a date stays the text freexl gives.
        case FREEXL_CELL_TIME: return QString::fromLatin1(cell.value.text_value);
        default: return {};
        }
    }

    QString path_;
    const void* handle_ = nullptr;
    QStringList names_;
    BiffWorkbookExtras extras_;
    bool extrasRead_ = false;
};

}  // namespace

std::unique_ptr<SheetSource> openXlsWorkbook(const QString& path) { return std::make_unique<XlsWorkbook>(path); }

}  // namespace platform
