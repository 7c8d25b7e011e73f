#include "platform/SheetReader.h"

#include "platform/SheetReaderProcess.h"
#include "platform/SheetSources.h"

#include <QFileInfo>

namespace platform {
namespace {

bool filled(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return false;
    return v.typeId() != QMetaType::QString || !v.toString().trimmed().isEmpty();
}

int filledCount(const QVariantList& row) {
    int n = 0;
    for (const QVariant& v : row)
        if (filled(v)) ++n;
    return n;
}

}  // namespace

std::unique_ptr<SheetSource> openSheetSource(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile()) throw SheetError(QStringLiteral("找不到文件“%1”。").arg(path));
    const QString suffix = info.suffix().toLower();
    // The .xlsx reader is our own and holds its own limits; freexl and libmdb do not.
    if (suffix == QStringLiteral("xlsx")) return openXlsxWorkbook(path);
    return openInReaderProcess(path, suffix == QStringLiteral("xls") ? SheetSource::Kind::Excel
                                                                     : SheetSource::Kind::Access);
}

std::unique_ptr<SheetSource> openInThisProcess(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile()) throw SheetError(QStringLiteral("找不到文件“%1”。").arg(path));
    const QString suffix = info.suffix().toLower();
    if (suffix == QStringLiteral("xls")) return openXlsWorkbook(path);
    if (suffix == QStringLiteral("xlsx")) return openXlsxWorkbook(path);
    return openAccessFile(path);
}

SheetTable tableFromCells(const QString& name, const std::vector<QVariantList>& cells) {
    SheetTable table;
    table.name = name;
    int header = -1;
    for (int r = 0; r < static_cast<int>(cells.size()); ++r) {
        if (filledCount(cells[r]) > 1) {
            header = r;
            break;
        }
    }
    // A sheet of one column: its first filled row.
    for (int r = 0; header < 0 && r < static_cast<int>(cells.size()); ++r)
        if (filledCount(cells[r]) > 0) header = r;
    if (header < 0) return table;

    // The table spans from the first to the last column used anywhere from the header on.
    int first = -1, last = -1;
    for (int r = header; r < static_cast<int>(cells.size()); ++r) {
        for (int c = 0; c < cells[r].size(); ++c) {
            if (!filled(cells[r][c])) continue;
            if (first < 0 || c < first) first = c;
            if (c > last) last = c;
        }
    }
    for (int c = first; c <= last; ++c) {
        const QVariant v = c < cells[header].size() ? cells[header][c] : QVariant();
        const QString text = filled(v) ? v.toString().trimmed() : QString();
        table.fields << (text.isEmpty() ? QStringLiteral("F%1").arg(c - first + 1) : text);
    }
    for (int r = header + 1; r < static_cast<int>(cells.size()); ++r) {
        if (filledCount(cells[r]) == 0) continue;
        QVariantList row;
        for (int c = first; c <= last; ++c) {
            const QVariant v = c < cells[r].size() ? cells[r][c] : QVariant();
            row << (filled(v) ? v : QVariant());
        }
        table.rows.push_back(row);
    }
    return table;
}

}  // namespace platform
