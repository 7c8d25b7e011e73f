#pragma once
#include <QStringList>

namespace platform {
class Connection;
}

namespace ModStart {

// Creates the indexes of the program's own schema that the open database lacks.
// A shop's file keeps its data across program updates, so an index added by a
// later version reaches it here; one that cannot be built (a unique index over
// rows that repeat, a busy file) is skipped, since an index only speeds things
// up. Returns the names of the indexes created.
QStringList AddMissingIndexes(platform::Connection& conn);

}  // namespace ModStart
