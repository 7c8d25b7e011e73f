/*
 * Carries a document form through the end of a save. PlaceInTree has to run before the save,
 * because FollowTree later compares the key it recorded with the one the recordset gives now. The
 * other helpers put stored IDs into the grid, report a refusal or failure, and move the focus to
 * the entry concerned.
 */
#include "framework/DocFormParts.h"

#include "core/Module1.h"
#include "core/TreeBinding.h"
#include "framework/DocumentValue.h"
#include "framework/clsVsGrid.h"
#include "platform/Grid.h"
#include "platform/MessageService.h"
#include "platform/Recordset.h"
#include "platform/iTDB.h"

namespace framework {

TreePlace PlaceInTree(const TreeBinding& tree, const platform::Recordset& rs) {
    if (!rs.isOpen() || rs.bof() || rs.eof()) return {};
    return {tree.GetRsNodeKey(rs), tree.GetNodeKeyToArray(rs)};
}

void FollowTree(TreeBinding& tree, const platform::Recordset& rs, const TreePlace& before, const QString& fields,
                const QString& icons) {
    if (!rs.isOpen() || rs.bof() || rs.eof()) return;
    const QString key = tree.GetRsNodeKey(rs);
    if (before.key.isEmpty()) {
        tree.AddNode(rs, fields, icons);
    } else if (key != before.key || !tree.ckNode(key)) {
        // The old path goes before the current row is added. This also runs for an unchanged key
        // when ckNode denies it.
        tree.DelNodeArray(before.path);
        tree.AddNode(rs, fields, icons);
    }
    tree.SelectNodeKey(key);
}

void ShowSaveProblem(bool failed, const QString& message) {
    if (failed) Module1::ShowErr(message);
    else platform::msgBox(message, platform::MsgIcon::Information, platform::MsgButtons::Ok, QStringLiteral("提示"));
}

void TakeStoredLineIds(clsVsGrid& grid, const DocumentValue& value, const QList<qint64>& lineIds) {
    // Stops at the shorter list and skips IDs of 0 or less: {12, 0} for two lines writes 12 into
    // the first line's row alone.
    for (int i = 0; i < value.lines.size() && i < lineIds.size(); ++i)
        if (lineIds[i] > 0) grid.TextMatrix(value.lines[i].row, 0, QString::number(lineIds[i]));
    grid.DelClear();
}

void FocusRefused(iTDB* box, clsVsGrid* grid, int row, const QString& field) {
    // A row of 0 or less means the header, 1 and up a grid line.
    if (row <= 0 && box) {
        box->SetFocus();
        return;
    }
    if (!grid || row <= 0) return;
    const int col = grid->KeyToCol(field);
    if (col < 0) return;
    grid->Row(row);
    grid->Col(col);
    if (platform::Grid* g = grid->VsGrid()) g->setFocus();
}

}  // namespace framework
