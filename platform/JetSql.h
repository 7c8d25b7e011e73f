#pragma once
#include <QString>

struct sqlite3;

namespace platform {

// Rewrites the SQL text the forms and routines write (the Access dialect) into
// SQLite text. Quoted literals pass through untouched; outside them:
//   #2026/12/17#            -> '2026-12-17' (the stored date form)
//   a & b & ''              -> (jet_str(a) || jet_str(b) || '') COLLATE NOCASE
//   True / False            -> -1 / 0
//   "text"                  -> 'text'
//   IsNull( Right( Left( IIf( Year( Month( ... -> functions registered on the connection
//   x Mod y                 -> x % y
//   Select Top n ...        -> Select ... LIMIT n
//   Delete * From t         -> Delete From t
QString translateJet(const QString& jetSql);

// The Access date literal for a date text in any accepted form ("" when it is no date).
QString storedDateText(const QString& text);

// Registers the functions the translated SQL calls; done once per connection.
void registerJetFunctions(sqlite3* db);

// Text of a value as the Access dialect concatenates it: Null is "", a whole
// number has no decimals, others the shortest exact form.
QString jetText(double value);

}  // namespace platform
