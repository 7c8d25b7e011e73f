// The Access import as the program runs it: the file is read by the reader
// process (libmdb crashes there on some damaged files) and the results come back
// over its stream. Whatever the file does to the reader process, this process
// must get rows or SheetError, never crash or hang. Run with -fork or not: each
// input starts one reader process.
#include "FuzzInput.h"
#include "platform/SheetReaderProcess.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzzInputFile(data, size, "mdb");
    // Shorter than the program's limits, so a hanging reader costs seconds.
    const platform::ReaderLimits limits{5000, 512LL * 1024 * 1024};
    try {
        const auto source = platform::openInReaderProcess(path, platform::SheetSource::Kind::Access, limits);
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
