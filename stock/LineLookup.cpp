#include "stock/LineLookup.h"

#include "core/Globals.h"
#include "core/FormHelpers.h"
#include "core/Module1.h"
#include "framework/clsVsGrid.h"
#include "masterdata/FrmBMaterialAdd.h"
#include "platform/Grid.h"
#include "platform/MessageService.h"
#include "platform/Recordset.h"

#include <QScopeGuard>

namespace ModSub {
namespace {

// The column of a key, case ignored; -1 when the grid lacks it (column 0 holds
// the record id, so a key found there counts as absent).
int columnOf(const clsVsGrid& grid, const QString& key) {
    for (int c = 1; c < grid.Cols(); ++c)
        if (grid.colKey(c).compare(key, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

QString cellOf(const clsVsGrid& grid, int row, const QString& key) {
    const int c = columnOf(grid, key);
    return c < 0 ? QString() : grid.TextMatrix(row, c);
}

bool is(const QString& key, const char* name) { return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

// Removes the source's row filter when it goes out of scope, whatever happened.
struct FilterScope {
    platform::Recordset& rs;
    ~FilterScope() {
        try {
            rs.setFilter(QString());
        } catch (...) {
        }
    }
};

bool findFabric(platform::Recordset& source, bool chosen, qint64 id, const LineFill& fill);

QString fieldText(const platform::Recordset& rs, const QString& field) {
    return rs.hasField(field) ? Module1::FieldText(rs.value(field)) : QString();
}

// True when the source's current record is the one the line was on before
// the edit of column `edited` (whose earlier text is `before`): records may
// share a name and spec, so the units and category the record gave the line
// count too, and the colour where the record has one (stock rows). The width
// and a colour the record lacks are the line's own.
bool isLinesRecord(const platform::Recordset& source, const clsVsGrid& grid, int row, int edited,
                   const QString& before) {
    for (const char* field : {"mName", "mSpec", "Unit", "InUnit", "mSort", "mColor"}) {
        const QString name = QString::fromLatin1(field);
        const int c = columnOf(grid, name);
        if (c < 0) continue;
        const QString record = fieldText(source, name);
        if (name == QLatin1String("mColor") && record.isEmpty()) continue;
        const QString shown = c == edited ? before : grid.TextMatrix(row, c);
        if (record != shown.trimmed()) return false;
    }
    return true;
}

}  // namespace

void SetGridComboList(clsVsGrid& grid, platform::Recordset* source, const QString& columnKey, bool withColour) {
    if (!source || !source->isOpen() || source->recordCount() == 0) return;
    grid.ComboList(QString());
    const int row = grid.Row();
    QString fields;
    platform::Recordset stockRows;
    platform::Recordset* rows = source;
    FilterScope scope{*source};
    if (is(columnKey, "mName")) {
        fields = withColour ? QStringLiteral("*mName,mSpec,mColor") : QStringLiteral("*mName,mSpec");
    } else if (is(columnKey, "mSpec")) {
        source->setFilter(QStringLiteral("mName=") + Module1::SqlStr(cellOf(grid, row, QStringLiteral("mName"))));
        fields = withColour ? QStringLiteral("mName,*mSpec,mColor") : QStringLiteral("mName,*mSpec");
    } else if (is(columnKey, "mColor") && withColour) {
        stockRows.open(QStringLiteral("Select * from SH_Stock Where mName=? and mSpec=?"), Conn,
                       {cellOf(grid, row, QStringLiteral("mName")), cellOf(grid, row, QStringLiteral("mSpec"))});
        rows = &stockRows;
        fields = QStringLiteral("mName,mSpec,*mColor");
    } else {
        return;
    }
    const QString list = rows->recordCount() == 0 ? QString() : grid.BuildComboList(*rows, fields, QStringLiteral("id"));
    if (!list.isEmpty()) grid.ComboList(QStringLiteral("|") + list);
}

LineFill FillGridMaterial(clsVsGrid& grid, platform::Recordset* source) {
    // The entry the grid reports was chosen in the editor whose edit it is telling
    // now; any other edit (pasted, or a form's own call) names no entry.
    QString chosen;
    bool fromText = false;
    if (platform::Grid* g = grid.VsGrid();
        g && g->comboIndex() >= 0 && grid.TextBeforeEdit(grid.Row(), grid.Col()).has_value()) {
        chosen = g->comboItemData();
        fromText = !g->comboPicked();
    }
    return FillGridMaterial(grid, source, chosen, fromText);
}

LineFill FillGridMaterial(clsVsGrid& grid, platform::Recordset* source, const QString& chosenId,
                          bool chosenFromText) {
    LineFill fill;
    if (!source || !source->isOpen()) return fill;
    const int row = grid.Row();
    const int col = grid.Col();
    if (col < 0 || row < grid.FixedRows()) return fill;
    const QString key = grid.colKey(col);
    if (!is(key, "mName") && !is(key, "mSpec")) return fill;
    bool idOk = false;
    const qint64 id = chosenId.toLongLong(&idOk);
    const bool chosen = !chosenId.isEmpty() && idOk;
    const bool picked = chosen && !chosenFromText;
    // Entering a cell and leaving it as it was, without choosing an entry, is
    // no edit: filling the line then would silently put back the record's
    // width and empty the colour typed on the line.
    const std::optional<QString> before = grid.TextBeforeEdit(row, col);
    const bool unchanged = before && *before == grid.TextMatrix(row, col);
    if (unchanged && !picked) return fill;
    fill.looked = true;
    fill.name = cellOf(grid, row, QStringLiteral("mName"));
    fill.spec = cellOf(grid, row, QStringLiteral("mSpec"));
    bool found = false;
    if (picked) {
        found = findFabric(*source, true, id, fill);
    } else {
        // Typed text: the line's name and spec find the record.
        found = findFabric(*source, false, 0, fill);
        // Another workstation may have added the fabric since the list was read:
        // the records themselves decide before the name counts as missing.
        if (!found && FabricStored(fill.name.trimmed(), fill.spec.trimmed())) {
            source->requery();
            found = findFabric(*source, false, 0, fill);
        }
        // Only then does the first entry showing the typed text stand for it
        // (a new line's name fills from the first record of that name).
        if (!found && chosen) found = findFabric(*source, true, id, fill);
    }
    // The line's own entry chosen again (it names no record: nothing to ask).
    if (unchanged && !found) return LineFill{};
    // An edit that leaves the line on the record it was on keeps the colour
    // typed on the line: the colour is part of the line's stock key, and
    // fabric records carry none to give it.
    const bool sameRecord = found && before && isLinesRecord(*source, grid, row, col, *before);
    if (!found || source->eof() || source->bof()) return fill;

    for (const char* field : {"mName", "mSpec", "Unit", "mWide", "mColor", "mSort", "InUnit"}) {
        const QString name = QString::fromLatin1(field);
        const int c = columnOf(grid, name);
        if (c < 0 || (sameRecord && name == QLatin1String("mColor"))) continue;
        grid.TextMatrix(row, c, fieldText(*source, name));
    }
    fill.found = true;
    fill.name = cellOf(grid, row, QStringLiteral("mName"));
    fill.spec = cellOf(grid, row, QStringLiteral("mSpec"));
    return fill;
}

bool FabricStored(const QString& name, const QString& spec) {
    if (name.isEmpty() && spec.isEmpty()) return false;
    return !Conn.scalar(QStringLiteral("Select ID From BS_Material Where IFNULL(mName,'')=? and IFNULL(mSpec,'')=?"),
                        {name, spec})
                .isNull();
}

void RefreshFabricList() {
    if (RsMaterial.isOpen()) RsMaterial.requery();
    else RsMaterial.open(QStringLiteral("Select * from BS_Material Order BY mSort,mName,mSpec"), Conn);
}

namespace {

bool findFabric(platform::Recordset& source, bool chosen, qint64 id, const LineFill& fill) {
    if (source.recordCount() == 0) return false;
    bool found = false;
    if (chosen) {
        source.moveFirst();
        found = source.find(QStringLiteral("id=") + QString::number(id));
    } else {
        qint64 foundId = 0;
        {
            FilterScope scope{source};
            source.setFilter(QStringLiteral("mName=") + Module1::SqlStr(fill.name.trimmed()));
            if (source.recordCount() > 0) {
                source.moveFirst();
                found = source.find(QStringLiteral("mSpec=") + Module1::SqlStr(fill.spec.trimmed()));
            }
            if (found) foundId = source.value(QStringLiteral("id")).toLongLong();
        }
        // Removing the filter moves to the first row: find the row again after it.
        if (found) {
            source.moveFirst();
            found = source.find(QStringLiteral("id=") + QString::number(foundId));
        }
    }
    return found && !source.eof() && !source.bof();
}

}  // namespace

QString MissingMaterialText(const QString& name, const QString& spec) {
    return QStringList{QStringLiteral("布料档案表里找不到该材料:"), QStringLiteral("品名:") + name,
                       QStringLiteral("规格:") + spec, QStringLiteral("是否添加该材料!")}
        .join(QStringLiteral("\r\n"));
}

bool CkMaterial(const QString& name, const QString& spec, QWidget* parent) {
    if (name.isEmpty() && spec.isEmpty()) return false;
    while (true) {
        const QVariant id = Conn.scalar(
            QStringLiteral("Select ID From BS_Material Where IFNULL(mName,'')=? and IFNULL(mSpec,'')=? Order by ID"), {name, spec});
        if (!id.isNull()) return true;
        if (platform::msgBox(MissingMaterialText(name, spec), platform::MsgIcon::Information,
                             platform::MsgButtons::OkCancel, QStringLiteral("提示")) != platform::MsgResult::Ok)
            return false;
        FrmBMaterialAdd::AddMissingFabric(parent, name, spec);
    }
}

LineFill OfferMissingFabric(clsVsGrid& grid, platform::Recordset* source, int row, const QString& name,
                            const QString& spec, QWidget* parent) {
    if (!CkMaterial(name, spec, parent)) return {};
    if (cellOf(grid, row, QStringLiteral("mName")) != name || cellOf(grid, row, QStringLiteral("mSpec")) != spec)
        return {};
    const int savedRow = grid.Row(), savedCol = grid.Col();
    const auto restore = qScopeGuard([&] {
        grid.Row(savedRow);
        grid.Col(savedCol);
    });
    grid.Row(row);
    grid.Col(columnOf(grid, QStringLiteral("mSpec")));
    // Whatever entry a drop-down last reported belongs to another edit.
    return FillGridMaterial(grid, source, QString());
}

}  // namespace ModSub
