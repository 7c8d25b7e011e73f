// The .xls records read beside freexl (compound file, formula results, yes/no
// cells, date system). freexl itself is run only in the reader process, where
// its crashes on damaged files are contained (mdb_fuzzer covers that path).
#include "platform/BiffRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    platform::BiffWorkbookExtras extras;
    platform::readBiffExtras(file, &extras);
    return 0;
}
