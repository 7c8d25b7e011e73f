// The first print's look for the copy of a face in the cache folder: finding
// the copy (its character map read, the file checked against the hash kept
// beside it) against the check's own share, hashing the copy's file. Needs a
// face whose radicals share glyphs (Noto Serif or Sans CJK SC); folders named
// in FABRIC_EXTRA_FONT_DIRS (':' between them) add faces, e.g. a font package
// unpacked with dpkg -x.
#include "bench/BenchSupport.h"

#include "platform/PrintFaceCopy.h"

#include <QDirIterator>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QRawFont>
#include <QTemporaryDir>

#include <sodium.h>

namespace {

struct Face {
    QRawFont raw;
    QString copyPath;
    qint64 copySize = 0;
};

// The first Noto CJK face installed, its copy made once into a folder of its own.
const Face* face() {
    static QTemporaryDir folder;
    static const Face found = [] {
        for (const QString& dir : qEnvironmentVariable("FABRIC_EXTRA_FONT_DIRS").split(':', Qt::SkipEmptyParts)) {
            QDirIterator it(dir, {"*.ttf", "*.ttc", "*.otf"}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) QFontDatabase::addApplicationFont(it.next());
        }
        Face f;
        for (const char* family : {"Noto Serif CJK SC", "Noto Sans CJK SC"}) {
            if (!QFontDatabase::hasFamily(QString::fromLatin1(family))) continue;
            QFont font(QString::fromLatin1(family));
            font.setStyleStrategy(QFont::PreferOutline);
            f.raw = QRawFont::fromFont(font);
            const auto copy = platform::faceCopy(f.raw, QStringLiteral("Bench PDF"), folder.path());
            if (!copy || copy->path.isEmpty()) continue;
            f.copyPath = copy->path;
            f.copySize = QFile(copy->path).size();
            break;
        }
        return f;
    }();
    return found.copyPath.isEmpty() ? nullptr : &found;
}

void FindTheCopy(benchmark::State& state) {
    const Face* f = face();
    if (!f) {
        state.SkipWithError("no Noto CJK face is installed");
        return;
    }
    for (auto _ : state) {
        const auto copy = platform::faceCopy(f->raw, QStringLiteral("Bench PDF"), QFileInfo(f->copyPath).path());
        if (!copy || copy->made) state.SkipWithError("the copy was made again");
    }
    state.counters["copy MB"] = static_cast<double>(f->copySize) / 1e6;
}

void HashTheCopy(benchmark::State& state) {
    const Face* f = face();
    if (!f || sodium_init() < 0) {
        state.SkipWithError("no Noto CJK face is installed");
        return;
    }
    for (auto _ : state) {
        QFile file(f->copyPath);
        if (!file.open(QIODevice::ReadOnly)) state.SkipWithError("the copy cannot be read");
        const uchar* data = file.map(0, file.size());
        unsigned char out[crypto_generichash_BYTES];
        crypto_generichash(out, sizeof out, data, static_cast<unsigned long long>(file.size()), nullptr, 0);
        benchmark::DoNotOptimize(out);
    }
    state.counters["copy MB"] = static_cast<double>(f->copySize) / 1e6;
}

}  // namespace

BENCHMARK(FindTheCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(HashTheCopy)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench::runAndCompare(argc, argv, {{"FindTheCopy", "HashTheCopy"}}); }
