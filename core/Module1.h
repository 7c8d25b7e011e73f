#pragma once
#include <QString>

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

// A file size for people: "512 Byte", "1.5 KB", "3.00 MB".
QString FileSizeText(qint64 bytes);

// The standard error box: "无法完成操作：", a blank line, "原因：" and the reason.
void ShowErr(const QString& reason);

// Reads the company presets into their globals and opens RsMaterial; throws
// platform::DbError when they cannot be read.
void LoadSysSet();

// Writes the server keys of section Setting. Passwords are never written in the clear.
void SaveSettings();

}  // namespace Module1
