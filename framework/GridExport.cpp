/*
 * Writes a clsVsGrid to an .xlsx workbook through libxlsxwriter. clsVsGrid::toExcel asks for the
 * file and shows progress, WriteWorkbook guards the target file, writeSheet lays out headings and
 * rows, and Writer wraps the library and turns its error codes into WriteError. The exception
 * travels up to WriteWorkbook, which returns its text as the failure message; an empty string
 * means success. Cells must be written row by row from the top, and the finished workbook takes
 * the target's name only after it has been closed without error.
 */
#include "framework/GridExport.h"

#include "core/Globals.h"
#include "core/ModSub.h"
#include "core/Module1.h"
#include "core/ProgramFolders.h"
#include "framework/FrmProgJing.h"
#include "framework/clsVsGrid.h"
#include "platform/FileDialogs.h"
#include "platform/Grid.h"
#include "platform/GridModel.h"
#include "platform/GridPattern.h"
#include "platform/UserSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <QStringEncoder>
#include <xlsxwriter.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <vector>

namespace GridExport {
namespace {

// Counts the grid's header row, so grid row i lands on zero-based sheet row i + 4: the header in
// Excel row 5, the first data row in row 6.
constexpr int HeadingRows = 5;   // shop name, title and the grid's header row
constexpr int BoldColumns = 20;  // A to T

// A libxlsxwriter failure, with where it happened.
class WriteError : public std::runtime_error {
public:
    // The reason is also kept as a QString, so the message reaches the user without being
    // converted back from what().
    explicit WriteError(const QString& reason) : std::runtime_error(reason.toStdString()), reason_(reason) {}
    const QString& reason() const { return reason_; }

private:
    QString reason_;
};

// The writer's reason in the program's words where it is one a user can act on.
QString reasonOf(lxw_error error) {
    switch (error) {
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED: return QStringLiteral("文字超过了单元格的上限（32767个字符）。");
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE: return QStringLiteral("无法创建文件，请检查文件夹是否可以写入。");
    case LXW_ERROR_MEMORY_MALLOC_FAILED: return QStringLiteral("内存不足。");
    default: return QString::fromUtf8(lxw_strerror(error));
    }
}

// Positions come in zero-based and are reported as Excel counts them: (4, 0) becomes row 5, column
// 1.
void check(lxw_error error, int sheetRow, int sheetCol) {
    if (error == LXW_NO_ERROR) return;
    throw WriteError(
        QStringLiteral("写入第%1行第%2列时出错：%3").arg(sheetRow + 1).arg(sheetCol + 1).arg(reasonOf(error)));
}

// A display pattern the workbook can take as its number format: digits, point and
// grouping only. Other patterns show texts that are not plain numbers anyway.
bool isPlainNumberPattern(const QString& pattern) {
    // The expression alone would also accept "" and ",", hence the separate test for a 0 or #.
    // "#,##0.00" passes; "0%" and "yyyy-mm-dd" do not.
    static const QRegularExpression plain(QStringLiteral("^[0#]*[,0#]*(\\.[0#]+)?$"));
    return !pattern.isEmpty() && pattern.contains(QRegularExpression(QStringLiteral("[0#]"))) &&
           plain.match(pattern).hasMatch();
}

// What a written column needs, read once.
struct SheetColumn {
    // The position in the vector is the sheet column, while gridCol is the column in the grid; the
    // two differ once fixed or hidden columns are skipped.
    int gridCol = 0;
    bool numeric = false;
    lxw_format* numberFormat = nullptr;
};

// Owns the workbook and, through it, the sheet and all formats: workbook_close frees them, so no
// format pointer may be used after close().
class Writer {
public:
    explicit Writer(const QString& file) : file_(QFile::encodeName(file)) {
        lxw_workbook_options options{};
        // Rows go to disk as they are written: memory stays flat whatever the row count.
        options.constant_memory = LXW_TRUE;
        // In this mode libxlsxwriter flushes a row once a later one is begun, and an earlier row
        // can no longer be written. Callers have to finish each row before the next.
        workbook_ = workbook_new_opt(file_.constData(), &options);
        if (!workbook_) throw WriteError(QStringLiteral("无法创建工作簿。"));
        sheet_ = workbook_add_worksheet(workbook_, nullptr);
        if (!sheet_) {
            // A constructor that throws does not get its destructor run, so the workbook has to be
            // closed by hand here.
            workbook_close(workbook_);
            throw WriteError(QStringLiteral("无法创建工作表。"));
        }
        bold_ = workbook_add_format(workbook_);
        format_set_bold(bold_);
        shopName_ = workbook_add_format(workbook_);
        format_set_bold(shopName_);
        format_set_font_size(shopName_, 12);
        border_ = workbook_add_format(workbook_);
        format_set_border(border_, LXW_BORDER_THIN);
        boldBorder_ = workbook_add_format(workbook_);
        format_set_bold(boldBorder_);
        format_set_border(boldBorder_, LXW_BORDER_THIN);
    }
    ~Writer() {
        // Only a failed write gets here with the workbook open; its file is dropped.
        if (workbook_) workbook_close(workbook_);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // The library's fields are plain char*, hence the casts; t and s must live until the call
    // returns, as props only points into them.
    void properties(const QString& title, const QString& subject) {
        const QByteArray t = title.toUtf8();
        const QByteArray s = subject.toUtf8();
        lxw_doc_properties props{};
        props.title = const_cast<char*>(t.constData());
        props.subject = const_cast<char*>(s.constData());
        check(workbook_set_properties(workbook_, &props), 0, 0);
    }

    lxw_format* numberFormat(const QString& pattern) {
        // A pattern the workbook cannot take falls back to the bordered format: the cell is still
        // a number, shown in the default way.
        if (!isPlainNumberPattern(pattern)) return border_;
        auto it = numberFormats_.find(pattern);
        // One format per pattern, shared by the columns that use it.
        if (it != numberFormats_.end()) return it->second;
        lxw_format* f = workbook_add_format(workbook_);
        format_set_border(f, LXW_BORDER_THIN);
        format_set_num_format(f, pattern.toUtf8().constData());
        numberFormats_.emplace(pattern, f);
        return f;
    }

    void text(int row, int col, const QString& value, lxw_format* format) {
        if (value.isEmpty()) {
            // An empty text still gets a cell, so that its border or bold format is kept.
            blank(row, col, format);
            return;
        }
        // Encoded into one buffer kept for the whole sheet: no allocation per cell.
        const qsizetype room = utf8_.requiredSpace(value.size()) + 1;
        // requiredSpace is an upper bound for the encoded length, and the extra byte is for the
        // terminating zero. The buffer only grows, so long texts cost one resize and short ones
        // none.
        if (buffer_.size() < room) buffer_.resize(room);
        *utf8_.appendToBuffer(buffer_.data(), value) = '\0';
        // A text is stored as a text: never read as a formula or a number.
        check(worksheet_write_string(sheet_, row, col, buffer_.constData(), format), row, col);
    }
    void number(int row, int col, double value, lxw_format* format) {
        check(worksheet_write_number(sheet_, row, col, value, format), row, col);
    }
    void blank(int row, int col, lxw_format* format) {
        check(worksheet_write_blank(sheet_, row, col, format), row, col);
    }

    void close() {
        const lxw_error error = workbook_close(workbook_);
        // workbook_close frees the workbook even when it fails. The pointer is cleared before the
        // throw, or the destructor would close it a second time.
        workbook_ = nullptr;
        if (error != LXW_NO_ERROR) throw WriteError(QStringLiteral("无法保存工作簿：%1").arg(reasonOf(error)));
    }

    lxw_format* bold() const { return bold_; }
    lxw_format* shopNameFormat() const { return shopName_; }
    lxw_format* border() const { return border_; }
    lxw_format* boldBorder() const { return boldBorder_; }

private:
    QByteArray file_;
    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    lxw_format* bold_ = nullptr;
    lxw_format* shopName_ = nullptr;
    lxw_format* border_ = nullptr;
    lxw_format* boldBorder_ = nullptr;
    std::map<QString, lxw_format*> numberFormats_;
    // Stateless, so an incomplete character at the end of one text is not carried into the next.
    QStringEncoder utf8_{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    QByteArray buffer_;
};

QString columnType(const clsVsGrid& grid, int col) {
    try {
        return grid.ColType(col);
    } catch (const std::exception&) {
        return QString();  // a grid without column tables has text columns only
    }
}

QString columnPattern(const clsVsGrid& grid, int col) {
    try {
        return grid.ShowFormat(col);
    } catch (const std::exception&) {
        // An empty pattern makes numberFormat() return the plain bordered format.
        return QString();
    }
}

bool stopsHere(const clsVsGrid& grid, int row) {
    // Column 0 is taken as the row's id; an empty one or "*" ends the list when CheckID is set.
    const QString id = grid.TextMatrix(row, 0);
    return id.isEmpty() || id == u'*';
}

// A name of its own next to the target, so the finished file can take the
// target's place in one step.
QString temporaryPathNextTo(const QFileInfo& target) {
    const QDir dir = target.absoluteDir();
    for (;;) {
        // In the target's own folder, because a rename in one step needs both names on the same
        // volume. The random part is padded to eight hex digits, such as ".a.xlsx.0000beef.tmp".
        const QString name = QStringLiteral(".%1.%2.tmp")
                                 .arg(target.fileName())
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0'));
        const QString path = dir.filePath(name);
        if (!QFileInfo::exists(path)) return path;
    }
}

void writeSheet(Writer& out, const clsVsGrid& grid, const QString& shopName, const QString& title, bool CheckID,
                const Progress& progress) {
    // The shop name becomes the document's title property and the grid's title its subject.
    out.properties(shopName, title);
    std::vector<SheetColumn> columns;
    // Fixed and hidden columns are left out and the rest close up: with one fixed column and grid
    // column 2 hidden, columns 1, 3 and 4 become A, B and C.
    for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
        if (grid.ColHidden(c)) continue;
        SheetColumn column;
        column.gridCol = c;
        column.numeric = columnType(grid, c) == u'n';
        column.numberFormat = column.numeric ? out.numberFormat(columnPattern(grid, c)) : out.border();
        columns.push_back(column);
    }
    // TitleColumn counts from 1, the sheet from 0. It works from all grid columns, including those
    // skipped above.
    const int titleCol = TitleColumn(grid.Cols()) - 1;
    const int width = static_cast<int>(columns.size());

    // Rows 1 to 4: bold, with the shop name and the title.
    for (int row = 0; row < HeadingRows - 1; ++row) {
        // Runs past column T when the title lies beyond it: 60 grid columns give titleCol 27, so
        // the loop goes to 27 and writes nothing in columns 20 to 26.
        for (int col = 0; col < std::max(BoldColumns, titleCol + 1); ++col) {
            if (row == 1 && col == titleCol) out.text(row, col, shopName, out.shopNameFormat());
            else if (row == 3 && col == titleCol) out.text(row, col, title, out.bold());
            else if (col < BoldColumns) out.blank(row, col, out.bold());
        }
    }

    // Cell texts read in place from the grid's model: no copy of each text.
    static const QString noText;
    const platform::GridModel* cells = grid.VsGrid() ? grid.VsGrid()->model() : nullptr;
    const int lastRow = grid.Rows() - 1;
    for (int i = 0; i <= lastRow; ++i) {
        const int sheetRow = i + HeadingRows - 1;
        const bool header = i == 0;
        // The first row without an id ends the export, even if filled rows follow. If that is
        // already the header row, it is written as bold blanks and the sheet holds only the
        // headings.
        if (CheckID && stopsHere(grid, i)) {
            if (header)
                for (int col = 0; col < BoldColumns; ++col) out.blank(sheetRow, col, out.bold());
            break;
        }
        for (int m = 0; m < width; ++m) {
            const SheetColumn& column = columns[m];
            const QString& text = cells ? cells->text(i, column.gridCol) : noText;
            if (header) {
                out.text(sheetRow, m, text, m < BoldColumns ? out.boldBorder() : out.border());
                continue;
            }
            double value = 0;
            // Only a finite number is stored as a number. Anything else in a numeric column, such
            // as "abc" or an empty cell, goes out as text or blank, so no content is lost.
            if (column.numeric && !text.isEmpty() && platform::parseNumber(text, &value) && std::isfinite(value))
                out.number(sheetRow, m, value, column.numberFormat);
            else
                out.text(sheetRow, m, text, out.border());
        }
        // Carries the bold format on to column T: with 6 columns written, G to T become blanks;
        // from 20 columns on there is nothing to fill.
        if (header)
            for (int col = width; col < BoldColumns; ++col) out.blank(sheetRow, col, out.bold());
        if (progress) progress(i, lastRow);
    }
}

}  // namespace

int TitleColumn(int cols) {
    // 12 columns give 3.5 and so 4, 10 columns give 2.5 and so 2; 5 columns give 0, which is
    // raised to 1.
    const double exact = (cols - 1) / 2.0 - 2.0;
    // Halves go to the even neighbour, as the workbook's own rounding does.
    const double rounded = std::nearbyint(exact);
    return std::max(1, static_cast<int>(rounded));
}

QString WorkbookPath(const QString& chosen) {
    const QString suffix = QFileInfo(chosen).suffix().toLower();
    if (suffix == QStringLiteral("xlsx")) return chosen;
    // Only the letter x is appended, so "a.xls" becomes "a.xlsx". Any other ending is kept as part
    // of the name: "a.v2" becomes "a.v2.xlsx".
    if (suffix == QStringLiteral("xls")) return chosen + u'x';
    return chosen + QStringLiteral(".xlsx");
}

QString WriteWorkbook(const clsVsGrid& grid, const QString& path, const QString& shopName, const QString& title,
                      bool CheckID, const Progress& progress) {
    const QFileInfo target(path);
    if (!target.absoluteDir().exists())
        return QStringLiteral("文件夹“%1”不存在。").arg(QDir::toNativeSeparators(target.absolutePath()));
    if (target.isDir()) return QStringLiteral("“%1”是一个文件夹。").arg(QDir::toNativeSeparators(path));
    const QString temporary = temporaryPathNextTo(target);
    try {
        // Lives inside the try block, so its destructor has closed the temporary file before the
        // handler removes it; Windows does not delete a file that is still open this way.
        Writer out(temporary);
        writeSheet(out, grid, shopName, title, CheckID, progress);
        // Closed explicitly because saving can fail here, and the destructor would drop that
        // error.
        out.close();
    } catch (const WriteError& e) {
        QFile::remove(temporary);
        return e.reason();
    }
    // rename() replaces the target in one step: it is the old file or the new one,
    // never half of either.
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(target.absoluteFilePath());
    if (std::rename(from.constData(), to.constData()) != 0) {
        QFile::remove(temporary);
        return QStringLiteral("无法替换文件“%1”。").arg(QDir::toNativeSeparators(target.absoluteFilePath()));
    }
    return QString();
}

}  // namespace GridExport

// ---------------------------------------------------------------- clsVsGrid::toExcel

bool clsVsGrid::toExcel(const QString& strTitle, const QString& strFile, bool CheckID) {
    // False means no file was written, whether there is no grid, the user cancelled or the export
    // failed; only a failed export shows an error box.
    if (!grid_) return false;
    const QString section = QStringLiteral("FrmSave");
    const QString key = QStringLiteral("SavePath");
    // The last export's file; the dialog opens in its folder.
    const QString folder = ModStart::DialogStartFolder(platform::getSetting(AppTitle, section, key));
    const QString chosen = platform::saveFileDialog(QString(), folder, ModSub::CleanFileName(strFile),
                                                    QStringLiteral("导出Excel文件|*.xlsx"));
    if (chosen.isEmpty()) return false;
    const QString path = GridExport::WorkbookPath(chosen);
    // Remembered before writing, so the next dialog starts from this choice even if the export
    // fails.
    platform::saveSetting(AppTitle, section, key, path);

    QString failure;
    {
        // The block ends the progress window's life before a failure is reported, so the error box
        // does not appear together with it.
        FrmProgJing progress(form_);
        progress.Start(Rows() - 1);
        failure = GridExport::WriteWorkbook(*this, path, ShopName, strTitle, CheckID,
                                            [&progress](int row, int lastRow) { progress.Step(row, lastRow); });
    }
    if (!failure.isEmpty()) {
        Module1::ShowErr(failure);
        return false;
    }
    return true;
}
