#pragma once
#include <QDate>
#include <QString>

namespace platform {
class Connection;
}

namespace ModSub {

// Document numbers: a prefix ("RK" purchase, "TK" delivery, "MD" payment,
// "MR" receipt), the day as yymmdd and a counter of at least three digits.
// The counter is one more than the largest numeric tail among the numbers of
// that table that begin with the prefix and that day, whatever their making
// date says, so a deleted or re-dated document never makes a number repeat.
// Table and field are the program's own names; anything but a plain name, or a
// prefix that is not letters and digits, throws DbError.
QString NewDocNo(platform::Connection& conn, const QString& prefix, const QString& table,
                 const QString& numberField, const QDate& today);

// The number a document is stored under, decided inside the save's transaction:
// the number the form showed while it is free (held by no row other than
// `docId`), otherwise the next number of `today`. Call it after BEGIN IMMEDIATE
// so no other workstation can take the same number before the row is written;
// the unique index on the number field is the last guard.
QString ClaimDocNo(platform::Connection& conn, const QString& prefix, const QString& table,
                   const QString& numberField, const QDate& today, const QString& shownNo,
                   qint64 docId);

}  // namespace ModSub
