// Number formats and day numbers, shared by the workbook readers.
#include "platform/SheetSources.h"

#include <QDate>
#include <QDateTime>

#include <cmath>

namespace platform {

// The built-in formats by id, else the format code's letters outside quotes:
// y and d are the date, h and s the time, m the month unless it stands with a
// time; [h], [mm] and [ss] (elapsed time) are time.
FormatKind formatKind(int id, const QString& code) {
    // 27-36 and 50-58 are the East Asian ones: in Chinese Excel 32-35, 55 and 56
    // are times (h"时"mm"分", 上午/下午h"时"mm"分"), the others dates.
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47) || (id >= 32 && id <= 35) || id == 55 || id == 56)
        return TimeOnly;
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58)) return DateOnly;
    if (id == 22) return DateAndTime;
    if (code.isEmpty()) return NotDate;
    bool date = false, time = false, month = false;
    bool quoted = false;
    for (int i = 0; i < code.size(); ++i) {
        const QChar ch = code[i];
        if (ch == u'"') {
            quoted = !quoted;
        } else if (quoted) {
        } else if (ch == u'\\' || ch == u'_' || ch == u'*') {
            ++i;  // the next character is shown as it is
        } else if (ch == u'[') {
            const qsizetype close = code.indexOf(u']', i);
            if (close < 0) break;
            const QString inside = code.mid(i + 1, close - i - 1).toLower();
            if (!inside.isEmpty() && inside.count(inside[0]) == inside.size() &&
                (inside[0] == u'h' || inside[0] == u'm' || inside[0] == u's'))
                time = true;
            i = static_cast<int>(close);
        } else {
            const QChar l = ch.toLower();
            if (l == u'y' || l == u'd') date = true;
            else if (l == u'h' || l == u's') time = true;
            else if (l == u'm') month = true;
        }
    }
    if (month && !time) date = true;
    return static_cast<FormatKind>((date ? DateOnly : 0) | (time ? TimeOnly : 0));
}

// A serial day number in a date or time format. A time of day alone (a number
// under one in a time format) is the text hh:mm:ss, as the .xls reader gives it;
// else the date, with its time of day when it has one. Numbers outside the days
// a workbook can show (before day 0 or after 9999-12-31, or not finite) stay numbers.
QVariant serialValue(double serial, FormatKind kind, bool date1904) {
    constexpr double kLastDay1900 = 2958465.0;  // 9999-12-31
    const double last = date1904 ? kLastDay1900 - 1462.0 : kLastDay1900;
    if (!std::isfinite(serial) || serial < 0.0 || serial >= last + 1.0) return serial;
    auto days = static_cast<qint64>(serial);
    qint64 msecs = qRound64((serial - static_cast<double>(days)) * 86400000.0);
    if (msecs >= 86400000) {
        ++days;
        msecs = 0;
    }
    const QTime time = QTime(0, 0).addMSecs(static_cast<int>(msecs));
    if (days == 0 && (kind & TimeOnly)) return time.toString(QStringLiteral("HH:mm:ss"));
    // In the 1900 system day 60 is the 29 February 1900 that never was; days
    // after it are one too many. The 1904 system counts from 1904-01-01.
    const QDate date = date1904 ? QDate(1904, 1, 1).addDays(days)
                                : (days < 61 ? QDate(1899, 12, 31).addDays(days) : QDate(1899, 12, 30).addDays(days));
    if (msecs <= 0) return date;
    return QDateTime(date, time);
}

}  // namespace platform
