/*
 * Gathers the rules shared across the program: rights checks, pieces of SQL text, presets and
 * settings, passwords, number and date texts, and the file dialogs. Most functions turn their
 * arguments into a result, while the rest read or fill the globals. LoadSysSet needs Conn open and
 * passes the stored shop name to SetShopName, which falls back on the settings file named by
 * IniFile. Stored passwords come in two forms, and PasswordMatches accepts both.
 */
#include "core/Module1.h"

#include "platform/DecimalText.h"

#include "core/Globals.h"
#include "core/ModStart.h"
#include "core/ProgramFolders.h"
#include "platform/DbError.h"
#include "platform/FileDialogs.h"
#include "platform/MessageService.h"
#include "platform/UserSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <QStringList>

#include <sodium.h>

#include <cmath>

namespace Module1 {

// Whole tokens are compared, ignoring case and outer blanks, so "m1-S" is not found inside
// "m1-S2". An empty token, or one starting with "-", is refused even if the list holds it.
bool HasQx(const QString& token) {
    const QString t = token.trimmed();
    if (t.isEmpty() || t.startsWith(u'-')) return false;
    const QStringList held = CurUserQx.split(u'\t', Qt::SkipEmptyParts);
    for (const QString& h : held)
        if (h.trimmed().compare(t, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Unused places can be passed as "", since HasQx refuses an empty token.
bool HasAnyQx(const QString& token1, const QString& token2, const QString& token3) {
    return HasQx(token1) || HasQx(token2) || HasQx(token3);
}

bool DemandQx(const QString& token) {
    if (!token.isEmpty() && HasQx(token)) return true;
    platform::msgBox(QStringLiteral("对不起，您没有该操作权限！"), platform::MsgIcon::Critical,
                     platform::MsgButtons::Ok, QStringLiteral("权限"));
    return false;
}

QString AllQxString() {
    QStringList tokens;
    for (int i = 1; i <= 9; ++i) tokens << QStringLiteral("m%1-S").arg(i);
    return tokens.join(u'\t');
}

// Compares the whole text, not the set of tokens: the same nine rights in another order, or with a
// tenth added, do not count as all rights.
bool IsAllQx(const QString& rights) {
    return rights.trimmed().compare(AllQxString(), Qt::CaseInsensitive) == 0;
}

// O'Brien becomes 'O''Brien', outer quotes included.
QString SqlStr(const QString& text) {
    QString doubled = text;
    doubled.replace(u'\'', QStringLiteral("''"));
    return u'\'' + doubled + u'\'';
}

// An empty value matches both Null and "" and appends no parameter, so the list stays in step with
// the "?" marks. Callers must join the conditions in the order they were built. The field goes
// into the text as it is and must be a column name, not user input.
QString TextIs(const QString& field, const QString& value, QVariantList* params) {
    // A function around the field (IFNULL, concatenation) would lose the
    // column's collation and compare case by case.
    if (value.isEmpty()) return QStringLiteral("(%1 Is Null Or %1='')").arg(field);
    if (!params) return field + u'=' + SqlStr(value);
    params->append(value);
    return field + QStringLiteral("=?");
}

// Tabs, line breaks and other control characters are dropped, not replaced by blanks: "ab", a tab
// and "c" give "abc". Ordinary blanks stay, also at the ends.
QString TypedFindText(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text)
        if (c.category() != QChar::Other_Control) kept += c;
    return kept;
}

// The unit is chosen on the unrounded byte count: 1536 gives "1.5 KB", and 1048575 still gives
// "1024.0 KB".
QString FileSizeText(qint64 bytes) {
    if (bytes < 1024) return QString::number(bytes) + QStringLiteral(" Byte");
    if (bytes < 1048576) return QString::number(bytes / 1024.0, 'f', 1) + QStringLiteral(" KB");
    return QString::number(bytes / 1048576.0, 'f', 2) + QStringLiteral(" MB");
}

void ShowErr(const QString& reason) {
    platform::msgBox(QStringLiteral("无法完成操作：\n\n原因：") + reason, platform::MsgIcon::Critical,
                     platform::MsgButtons::Ok, QStringLiteral("提示"));
}

void LoadSysSet() {
    platform::Recordset rs;
    rs.open("Select * from sysSet", Conn);
    // Thrown before any global is touched, so the earlier presets stay whole when the table is
    // empty.
    if (rs.eof()) throw platform::DbError(QStringLiteral("公司预设（sysSet）中没有记录。"));
    DpSkInfo = rs.text("DpSkInfo");
    CoAddress = rs.text("CoAddress");
    CoTel = rs.text("CoTel");
    CoFax = rs.text("CoFax");
    SMIsTotal = rs.number("SMIsTotal") != 0;
    IsSPJg = rs.number("IsSPJg") != 0;
    // A database made before the shop name joined the presets has no such field.
    SetShopName(rs.hasField("ShopTitle") ? rs.text("ShopTitle") : QString());
    rs.close();
    // Unlike the local recordset, this global one stays open after the call, for use elsewhere.
    RsMaterial.open("Select * from BS_Material Order BY mSort,mName,mSpec", Conn);
}

namespace {
// A shop-name key of the settings file, or the built-in name.
QString settingsShopName(const char* key) {
    // With no settings file chosen yet, the built-in name is used without reading anything.
    const QString value = IniFile.isEmpty() ? QString() : ModStart::ReadIni("Setting", key, IniFile);
    return value.isEmpty() ? QStringLiteral("泓岚布料店") : value;
}
}  // namespace

QString SettingsShopTitle() { return settingsShopName("ShopTitle"); }

void SetShopName(const QString& stored) {
    // CoName keeps the stored text even when it is blank. ReadSettings passes CoName back in here,
    // so putting the fallback into it would make that look like a stored name, and later changes
    // of the settings file would be ignored.
    CoName = stored;
    const bool none = stored.trimmed().isEmpty();
    ShopTitle = none ? settingsShopName("ShopTitle") : stored;
    ShopName = none ? settingsShopName("ShopName") : stored;
}

void SaveSettings() {
    using ModStart::WriteIni;
    WriteIni("Setting", "SQLServer", SQLServer, IniFile);
    WriteIni("Setting", "SQLUser", SQLUser, IniFile);
    // Server passwords stay in memory for this run only: a settings file is
    // readable by anyone with the folder, so it never holds them.
    WriteIni("Setting", "SQLPass", QString(), IniFile);
    WriteIni("Setting", "SQLDBName", QStringLiteral("ZQ_MData"), IniFile);
    WriteIni("Setting", "PathForUpdate", PathForUpdate, IniFile);
    WriteIni("Setting", "NetUser", NetUser, IniFile);
    // Written empty, like SQLPass, which also wipes a value already in the file.
    WriteIni("Setting", "NetPass", QString(), IniFile);
}

namespace {

// libsodium is set up once, before its first use.
bool sodiumReady() {
    // sodium_init gives 1 when the library was already set up, so only a negative result is a
    // failure. The static keeps a failure too: it is not tried again in this run.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The sum wraps within 16 bits, so a shift by -1 and one by 1 undo each other for every code unit:
// "ABC" becomes "@AB" and back.
QString shiftCodeUnits(const QString& text, int by) {
    QString out = text;
    for (QChar& c : out) c = QChar(static_cast<char16_t>(c.unicode() + by));
    return out;
}

}  // namespace

// The salt is random, so the same password gives another text each time: check with
// PasswordMatches, not by comparing hashes. Upper case is part of the stored form, and both sides
// must keep it or existing hashes stop matching.
QString PasswordHash(const QString& password) {
    if (!sodiumReady()) throw platform::DbError(QStringLiteral("密码库无法初始化。"));
    const QByteArray plain = password.trimmed().toUpper().toUtf8();
    char hashed[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hashed, plain.constData(), static_cast<unsigned long long>(plain.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw platform::DbError(QStringLiteral("内存不足，无法保存密码。"));
    return QString::fromLatin1(hashed);
}

bool IsPasswordHash(const QString& stored) {
    return stored.startsWith(QLatin1String(crypto_pwhash_STRPREFIX));
}

// The stored text decides the path. Empty matches only an empty entry, a text with libsodium's
// prefix is verified as a hash, and anything else is decoded by shifting. If libsodium cannot
// start, a hash is refused instead of falling through to the decoding branch.
bool PasswordMatches(const QString& stored, const QString& typed) {
    const QString given = typed.toUpper();
    if (stored.isEmpty()) return given.isEmpty();
    if (IsPasswordHash(stored)) {
        if (!sodiumReady()) return false;
        const QByteArray hash = stored.toLatin1();
        const QByteArray plain = given.toUtf8();
        return crypto_pwhash_str_verify(hash.constData(), plain.constData(),
                                        static_cast<unsigned long long>(plain.size())) == 0;
    }
    return DecodePass(stored).toUpper() == given;
}

QString EncodePass(const QString& password) { return shiftCodeUnits(password, -1); }

QString DecodePass(const QString& stored) { return shiftCodeUnits(stored, 1); }

namespace {

// Digits of |value| with exactly `decimals` places, rounded half away from zero on
// the value's decimal form.
QString fixedDigits(double value, int decimals) {
    const platform::DecimalDigits r = platform::roundDigits(platform::decimalDigits(std::fabs(value)), decimals);
    const QString whole = r.whole.isEmpty() ? QStringLiteral("0") : r.whole;
    return decimals > 0 ? whole + u'.' + r.fraction : whole;
}

// fixedDigits without building decimal strings, for the values where the two
// cannot differ: a grid of a report formats millions of cells. Rounding on the
// 15-digit decimal form and on the binary value agree unless the scaled value
// lies within a hair of half a unit; those (and huge values) take the slow road.
bool fastFixedDigits(double value, int decimals, QString* out) {
    static constexpr double Scale[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    // Callers must pass at least one decimal: the point is written unconditionally, and `decimals`
    // indexes the table. FormatNum sends smaller values elsewhere.
    if (decimals > 9) return false;
    const double scaled = std::fabs(value) * Scale[decimals];
    // The bound keeps the cast to qint64 in range and the digits within the buffer; written as a
    // negation, it turns NaN away too.
    if (!(scaled < 1e12)) return false;
    const double floor = std::floor(scaled);
    // 1.005 to two places scales to just under 100.5 in binary and would round down to 1.00; the
    // slow road rounds its decimal form to 1.01.
    if (std::fabs(scaled - floor - 0.5) < 1e-3) return false;
    auto units = static_cast<qint64>(floor + (scaled - floor > 0.5 ? 1 : 0));
    char16_t buffer[32];
    int at = 32;
    // Filled from the end: 12.3456 to two places scales to 1234.56, rounds to 1235, and gives "5",
    // "3", the point, then "2" and "1", read as "12.35".
    for (int i = 0; i < decimals; ++i, units /= 10) buffer[--at] = char16_t(u'0' + units % 10);
    buffer[--at] = u'.';
    do {
        buffer[--at] = char16_t(u'0' + units % 10);
        units /= 10;
    } while (units > 0);
    *out = QString(reinterpret_cast<const QChar*>(buffer + at), 32 - at);
    return true;
}

// The general text of a whole number: all its digits up to 15 of them, the
// exponent form ("1.5E+20") beyond.
QString wholeNumberText(double value) {
    if (std::fabs(value) < 1e15) {
        // Digit by digit: a report grid shows millions of whole quantities.
        char16_t buffer[20];
        int at = 20;
        auto units = static_cast<qint64>(std::fabs(value));
        do {
            buffer[--at] = char16_t(u'0' + units % 10);
            units /= 10;
        } while (units > 0);
        if (value < 0) buffer[--at] = u'-';
        return QString(reinterpret_cast<const QChar*>(buffer + at), 20 - at);
    }
    // Only exponents of 15 and more get here, so the fixed "E+" below is right. 1e15 prints as
    // "1.00000000000000E+15" and is cut down to "1E+15".
    QString e = QString::number(value, 'E', 14);
    const int ePos = e.indexOf(u'E');
    QString mantissa = e.left(ePos);
    const int exponent = e.mid(ePos + 1).toInt();
    while (mantissa.endsWith(u'0')) mantissa.chop(1);
    if (mantissa.endsWith(u'.')) mantissa.chop(1);
    return mantissa + QStringLiteral("E+") + QStringLiteral("%1").arg(exponent, 2, 10, QChar(u'0'));
}

}  // namespace

// Zero and NaN give an empty text. Whole numbers skip both `decimals` and `pad`: 5 with two places
// stays "5". Infinity has to be caught before that test, because it equals its own floor.
QString FormatNum(double value, int decimals, bool pad) {
    if (value == 0 || std::isnan(value)) return QString();
    if (std::isinf(value)) return QString::number(value);
    if (value == std::floor(value)) return wholeNumberText(value);
    // Goes down to the next whole number instead of rounding: 2.7 gives "2" and -2.5 gives "-3".
    if (decimals <= 0) return wholeNumberText(std::floor(value));
    QString text;
    if (!fastFixedDigits(value, decimals, &text)) text = fixedDigits(value, decimals);
    // The text holds a point here, which stops the stripping before the whole part: 9.999 to two
    // places is "10.00" and ends as "10", not "1".
    if (!pad) {
        while (text.endsWith(u'0')) text.chop(1);
        if (text.endsWith(u'.')) text.chop(1);
    }
    // A rounded-away negative ("-0.0000001" to 6 places) shows without its sign.
    const bool isZero = std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    return (value < 0 && !isZero) ? u'-' + text : text;
}

// The sign of `months` is ignored: from 15 March 2024, both 2 and -2 give 1 January 2024.
QDate FirstDayOfMonth(const QDate& day, int months) {
    return QDate(day.year(), day.month(), 1).addMonths(-std::abs(months));
}

// The year comes first, and a time of day is accepted but dropped. The pattern checks only the
// shape; QDate itself makes 2024-02-30 invalid.
QDate ParseDate(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})(?:\\s+\\d{1,2}:\\d{2}(?::\\d{2})?)?\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) return QDate();
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

// The result starts with " and", so it must follow an existing condition. Both ends are included.
// An unreadable date drops its bound without a message, and two of them give "", so no date filter
// at all. Dates are written out again from the parsed values, so typed text does not reach the
// statement.
QString DateRangeSQL(const QString& field, const QString& from, const QString& to) {
    const QDate d1 = ParseDate(from);
    const QDate d2 = ParseDate(to);
    const QString f1 = d1.toString(QStringLiteral("yyyy/MM/dd"));
    const QString f2 = d2.toString(QStringLiteral("yyyy/MM/dd"));
    if (d1.isValid() && d2.isValid())
        return QStringLiteral(" and %1>=#%2# and %1<=#%3#").arg(field, f1, f2);
    if (d1.isValid()) return QStringLiteral(" and %1>=#%2# ").arg(field, f1);
    if (d2.isValid()) return QStringLiteral(" and %1<=#%2#").arg(field, f2);
    return QString();
}

// Cuts at the first separator: "a-b-c" gives "a" or "b-c". Without one, either side returns the
// whole text.
QString StrPart(const QString& text, const QString& separator, bool before) {
    if (text.isEmpty() || separator.isEmpty()) return text;
    const int at = text.indexOf(separator, 0, Qt::CaseSensitive);
    if (at < 0) return text;
    return before ? text.left(at) : text.mid(at + separator.size());
}

// Shares the remembered InitPath with SelectFile, so each dialog starts where the other last
// ended. Cancelling returns "" and keeps the remembered folder.
QString SelectFolder() {
    const QString start = ModStart::DialogStartFolder(
        platform::getSetting(AppTitle, QStringLiteral("Setting"), QStringLiteral("InitPath")));
    const QString chosen = platform::folderDialog(QStringLiteral("选取文件夹..."), start);
    if (chosen.isEmpty()) return QString();
    const QString folder = QDir::cleanPath(chosen);
    platform::saveSetting(AppTitle, QStringLiteral("Setting"), QStringLiteral("InitPath"), folder);
    return folder;
}

QString SelectFile(const QString& pattern) {
    const QString start = ModStart::DialogStartFolder(
        platform::getSetting(AppTitle, QStringLiteral("Setting"), QStringLiteral("InitPath")));
    const QString chosen = platform::openFileDialog(
        QStringLiteral("选取文件..."), start, QStringLiteral("文件类型") + pattern + u'|' + pattern);
    if (chosen.isEmpty()) return QString();
    // The file's folder is remembered, not the file, because SelectFolder starts from the same
    // setting.
    platform::saveSetting(AppTitle, QStringLiteral("Setting"), QStringLiteral("InitPath"),
                          QFileInfo(chosen).absolutePath());
    return chosen;
}

}  // namespace Module1
