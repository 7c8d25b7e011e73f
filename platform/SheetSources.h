#pragma once
// The readers behind openSheetSource, one per file format.

#include "platform/SheetReader.h"

namespace platform {

std::unique_ptr<SheetSource> openXlsWorkbook(const QString& path);
std::unique_ptr<SheetSource> openXlsxWorkbook(const QString& path);
std::unique_ptr<SheetSource> openAccessFile(const QString& path);

// Opens a file by its suffix with the readers above, in this process: what the
// reader process runs, and the fuzzing harnesses.
std::unique_ptr<SheetSource> openInThisProcess(const QString& path);

}  // namespace platform
