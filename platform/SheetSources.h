#pragma once
// The readers behind openSheetSource, one per file format.

#include "platform/SheetReader.h"

namespace platform {

std::unique_ptr<SheetSource> openXlsWorkbook(const QString& path);
std::unique_ptr<SheetSource> openXlsxWorkbook(const QString& path);
std::unique_ptr<SheetSource> openAccessFile(const QString& path);

}  // namespace platform
