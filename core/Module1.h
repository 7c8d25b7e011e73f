#pragma once
#include <QDate>
#include <QString>
#include <QVariantList>

namespace Module1 {

// Rights tests on CurUserQx. A rights string is tokens ("m4s1-X") joined by tabs;
// a token is granted only when it stands whole in the string, case ignored, so an
// empty token or one with an empty menu id ("-X") grants nothing.
bool HasQx(const QString& token);
bool HasAnyQx(const QString& token1, const QString& token2, const QString& token3 = QString());
// HasQx, telling the user when the right is missing.
bool DemandQx(const QString& token);
// True for the string of all rights: the view tokens of m1 to m9, in order, joined by tabs.
bool IsAllQx(const QString& rights);
// The all-rights string itself.
QString AllQxString();

// A text as an SQL literal: between single quotes, every quote inside doubled.
// The one way a typed or stored text value is written into SQL text.
QString SqlStr(const QString& text);

// The condition that a text field holds `value` as the column compares texts
// (its collation: the shop's text columns ignore case), a field without a value
// (Null) counting as empty. The value is bound, appended to `params`; without
// `params` it is written in as a literal (SqlStr).
QString TextIs(const QString& field, const QString& value, QVariantList* params = nullptr);

// A value typed into a find box without its control characters: they never
// belong to a stored text, and a NUL would cut the statement's text short.
QString TypedFindText(const QString& text);

// A file size for people: "512 Byte", "1.5 KB", "3.00 MB".
QString FileSizeText(qint64 bytes);

// The standard error box: "无法完成操作：", a blank line, "原因：" and the reason.
void ShowErr(const QString& reason);

// Reads the company presets into their globals and opens RsMaterial; throws
// platform::DbError when they cannot be read.
void LoadSysSet();

// Sets the shop name the program prints: `stored` (the presets' name, kept in
// CoName) into ShopTitle and ShopName; while it is blank, the settings file's
// Setting/ShopTitle and Setting/ShopName, else the built-in name.
void SetShopName(const QString& stored);
// The shop title printed while the presets hold no name.
QString SettingsShopTitle();

// Writes the server keys of section Setting. Passwords are never written in the clear.
void SaveSettings();

// Stored passwords. A password is kept as a salted slow hash of the text the login
// compares (trimmed and upper-cased). Older databases hold the reversible form of
// EncodePass; such a value still logs in and is replaced by a hash at that login.
QString PasswordHash(const QString& password);
// True when the stored value is a hash made by PasswordHash.
bool IsPasswordHash(const QString& stored);
// True when the typed password (upper-cased, not trimmed) opens the stored value:
// a hash, the older reversible form, or "" for no password.
bool PasswordMatches(const QString& stored, const QString& typed);
// The older reversible form, kept only to read and upgrade it: every UTF-16 code
// unit one lower (EncodePass) or one higher (DecodePass), modulo 65536.
QString EncodePass(const QString& password);
QString DecodePass(const QString& stored);

// A number for display. 0 gives ""; a whole number its digits; decimals 0 the
// whole part rounded down; otherwise the value rounded (half away from zero) to
// that many places, trailing zeros kept when pad is true and dropped (with the
// point of a whole result) when it is false. Works on the double value itself.
QString FormatNum(double value, int decimals, bool pad = false);

// The first day of the month lying |months| months before the month of `day`.
QDate FirstDayOfMonth(const QDate& day, int months);
// " and F>=#from# and F<=#to#" for the valid ones of the two date texts; "" for neither.
QString DateRangeSQL(const QString& field, const QString& from, const QString& to);
// A date typed or stored as text ("2024/5/1", "2024-05-01"); invalid when it is none.
QDate ParseDate(const QString& text);

// The part of `text` before (before = true) or after the first `separator`;
// the text unchanged when either is empty or the separator does not occur.
QString StrPart(const QString& text, const QString& separator, bool before);

// Folder picker: starts in the folder last chosen (per-user value Setting/InitPath),
// remembers the chosen one; "" when cancelled.
QString SelectFolder();
// File picker for one pattern ("*.xls;*.mdb"); remembers the chosen file's folder;
// "" when cancelled.
QString SelectFile(const QString& pattern);

}  // namespace Module1
