// The .xlsx reader, in the program's own process: any input must end in rows
// or in SheetError, within the reader's time and memory limits. Any other
// exception escapes and counts as a crash.
#include "FuzzInput.h"
#include "platform/SheetSources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzzInputFile(data, size, "xlsx");
    try {
        const auto source = platform::openXlsxWorkbook(path);
        for (const QString& name : source->tableNames()) {
            try {
                source->readTable(name);
            } catch (const platform::SheetError&) {
            }
        }
    } catch (const platform::SheetError&) {
    }
    return 0;
}
