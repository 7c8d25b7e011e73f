#pragma once
#include <QStringList>

namespace platform {
class Connection;
}

namespace ModStart {

// Gives the open database the indexes of the program's own schema: those it
// lacks, and those it holds under the same name over other columns. A shop's
// file keeps its data across program updates, so an index added or widened by a
// later version reaches it here; one that cannot be built (a unique index over
// rows that repeat, a busy file) is skipped, since an index only speeds things
// up. Returns the names of the indexes made.
QStringList AddMissingIndexes(platform::Connection& conn);

}  // namespace ModStart
