#include "platform/SheetReader.h"

#include "platform/SheetReaderProcess.h"
#include "platform/SheetSources.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QThread>

#include <algorithm>
#include <exception>
#include <map>

namespace platform {
namespace {

bool filled(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return false;
    return v.typeId() != QMetaType::QString || !v.toString().trimmed().isEmpty();
}

}  // namespace

std::unique_ptr<SheetSource> openSheetSource(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile()) throw SheetError(QStringLiteral("找不到文件“%1”。").arg(path));
    const QString suffix = info.suffix().toLower();
    // The .xlsx reader is our own and holds its own limits; freexl and libmdb do not.
    std::unique_ptr<SheetSource> source =
        suffix == QStringLiteral("xlsx")
            ? openXlsxWorkbook(path)
            : openInReaderProcess(path, suffix == QStringLiteral("xls") ? SheetSource::Kind::Excel
                                                                         : SheetSource::Kind::Access);
    // A damaged file may open and list nothing; an empty list would leave the user
    // with nothing to choose and no word why.
    if (source->tableNames().isEmpty()) throw SheetError(UnreadableFileMessage(path, source->kind()));
    return source;
}

QString UnreadableFileMessage(const QString& path, SheetSource::Kind kind) {
    return kind == SheetSource::Kind::Excel ? QStringLiteral("文件“%1”不是有效的Excel工作簿。").arg(path)
                                            : QStringLiteral("文件“%1”不是有效的Access数据库。").arg(path);
}

void runKeepingWindowsPainted(const std::function<void()>& work) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        work();
        return;
    }
    std::exception_ptr failure;
    std::unique_ptr<QThread> worker(QThread::create([&work, &failure] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    const bool cursor = qobject_cast<QGuiApplication*>(app) != nullptr;
    if (cursor) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    worker->start();
    // Painting and timers go on; clicks and keys wait: the dialog must not be
    // closed or asked again while its file is being read.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    if (cursor) QGuiApplication::restoreOverrideCursor();
    if (failure) std::rethrow_exception(failure);
}

std::unique_ptr<SheetSource> openInThisProcess(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile()) throw SheetError(QStringLiteral("找不到文件“%1”。").arg(path));
    const QString suffix = info.suffix().toLower();
    if (suffix == QStringLiteral("xls")) return openXlsWorkbook(path);
    if (suffix == QStringLiteral("xlsx")) return openXlsxWorkbook(path);
    return openAccessFile(path);
}

QString sheetTooLargeMessage(const QString& sheet) {
    return QStringLiteral("工作表“%1”超过%2个单元格，无法导入，请分成几张较小的工作表。").arg(sheet).arg(MaxSheetCells);
}

SheetTable tableFromSparse(const QString& name, SparseRows rows, const std::vector<std::pair<int, int>>& unreadable) {
    SheetTable table;
    table.name = name;
    // Rows in order (two elements of one row number together), each row's cells
    // by column with the last of a column kept, empty rows dropped.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<SparseRow> ordered;
    std::vector<int> numbers;  // of the rows in `ordered`
    for (std::size_t i = 0; i < rows.size();) {
        SparseRow cells;
        std::size_t j = i;
        for (; j < rows.size() && rows[j].first == rows[i].first; ++j)
            for (auto& cell : rows[j].second) cells.push_back(std::move(cell));
        i = j;
        std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        SparseRow kept;
        for (auto& cell : cells) {
            if (!filled(cell.second)) continue;
            if (!kept.empty() && kept.back().first == cell.first) kept.back().second = std::move(cell.second);
            else kept.push_back(std::move(cell));
        }
        if (!kept.empty()) {
            numbers.push_back(rows[j - 1].first);
            ordered.push_back(std::move(kept));
        }
    }
    const auto count = [](const SparseRow& row) { return static_cast<int>(row.size()); };
    int header = -1;
    for (int r = 0; r < static_cast<int>(ordered.size()) && header < 0; ++r)
        if (count(ordered[r]) > 1) header = r;
    // A sheet of one column: its first filled row.
    if (header < 0 && !ordered.empty()) header = 0;
    if (header < 0) {
        if (!unreadable.empty())
            table.warnings << QStringLiteral("工作表“%1”中有%2个单元格无法读取，将留空。").arg(name).arg(unreadable.size());
        return table;
    }

    // The table spans from the first to the last column used anywhere from the header on.
    int first = ordered[header].front().first, last = ordered[header].back().first;
    for (int r = header; r < static_cast<int>(ordered.size()); ++r) {
        first = std::min(first, ordered[r].front().first);
        last = std::max(last, ordered[r].back().first);
    }
    const qint64 width = static_cast<qint64>(last) - first + 1;
    if (width * static_cast<qint64>(ordered.size() - header) > MaxSheetCells)
        throw SheetError(sheetTooLargeMessage(name));
    auto dense = [&](const SparseRow& row) {
        QVariantList out(static_cast<qsizetype>(width));
        for (const auto& [col, v] : row) out[col - first] = v;
        return out;
    };
    const QVariantList heading = dense(ordered[header]);
    for (int c = 0; c < width; ++c) {
        const QString text = heading[c].isNull() ? QString() : heading[c].toString().trimmed();
        table.fields << (text.isEmpty() ? QStringLiteral("F%1").arg(c + 1) : text);
    }
    for (int r = header + 1; r < static_cast<int>(ordered.size()); ++r) {
        table.rows.push_back(dense(ordered[r]));
        table.rowNumbers << numbers[r] + 1;
    }

    // Cells of the records that could not be read, told per field before anything is saved.
    std::map<int, int> lost;
    int lostCount = 0;
    for (const auto& [row, col] : unreadable) {
        if (row <= numbers[header] || col < first || col > last) continue;
        ++lost[col - first];
        ++lostCount;
    }
    if (lostCount > 0) {
        QStringList parts;
        for (const auto& [field, n] : lost) parts << QStringLiteral("“%1”列%2个").arg(table.fields[field]).arg(n);
        table.warnings << QStringLiteral("工作表“%1”中有%2个单元格无法读取，将留空：%3。")
                              .arg(name)
                              .arg(lostCount)
                              .arg(parts.join(QStringLiteral("，")));
    }
    return table;
}

SheetTable tableFromCells(const QString& name, const std::vector<QVariantList>& cells) {
    SparseRows rows;
    for (int r = 0; r < static_cast<int>(cells.size()); ++r) {
        SparseRow row;
        for (int c = 0; c < cells[r].size(); ++c)
            if (filled(cells[r][c])) row.emplace_back(c, cells[r][c]);
        rows.emplace_back(r, std::move(row));
    }
    return tableFromSparse(name, std::move(rows));
}

}  // namespace platform
