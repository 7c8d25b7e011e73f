#pragma once
// The shared state of the whole program: one connection, the current user, the
// company presets, the settings paths and the values modal dialogs hand back.

#include "platform/Connection.h"
#include "platform/Recordset.h"

#include <QString>

// The application title: per-user settings live under it and messages begin with it.
inline const QString AppTitle = QStringLiteral("泓岚布料店进销存");

inline platform::Connection Conn;
inline platform::Recordset RsMaterial;

// The program folder (the executable's folder unless a test points it elsewhere).
inline QString AppPath;
inline QString IniFile;
inline QString DBPath;
inline QString LogoFile;
inline QString ImageRoot;
inline QString PathForUpdate, NetUser, NetPass;
inline QString SQLServer, SQLUser, SQLPass, SQLDBName;
inline bool SqlServerMode = false;
inline bool SqlQuoteDates = false;

inline QString CurUserID, CurUserName, CurUserNo, CurUserBM, CurUserQx;

inline QString DpSkInfo, CoAddress, CoTel, CoFax;
inline bool SMIsTotal = false;
inline bool IsSPJg = false;
inline QString ShopTitle, ShopName;
// The shop name stored in the presets; empty while the shop has set none.
inline QString CoName;

inline QString DlgResult, DlgResultCode, DlgResultTotal, FindSQL;
inline int DlgResultNo = 0;
inline bool DlgCancel = false;
inline bool IsFind = false;

// The print choices of the print-column chooser (FrmPrintCol), read by the table
// printers: grid columns to print, their chooser rows, one alignment code per
// chooser row (0 左, 1 中, 2 右), the table's font size (points) and row height (mm).
inline QString PrintSelCols, PrintSelRows, PrintColAligns;
inline double PrintFontSize = 9;
inline double PrintTableHeight = 6;
