// The warm first print of the fine-code delivery note in Noto Serif CJK SC,
// which prints from copies of its regular and bold faces kept in the cache
// folder: each copy found there is read once, checked and loaded from the bytes
// read. The floor is the release before the check: each copy planned (the
// face's character map read through), found by its name and loaded from the
// file, nothing checked. Every timed print is a first print: the copies the
// one before loaded are unloaded and the families it resolved forgotten; the
// copies stay in the cache folder and the files in the system's caches.
//
// A second pair times that step alone: both copies found and loaded.
//
// Needs Noto Serif CJK SC (fonts-noto-cjk) as the face 宋体 prints in; without
// it nothing is run. Folders named in FABRIC_EXTRA_FONT_DIRS (':' between
// them) add faces, e.g. a font package unpacked with dpkg -x.
#include "bench/BenchSupport.h"

#include "core/Globals.h"
#include "platform/Connection.h"
#include "platform/ModalDialogs.h"
#include "platform/PrintEngine.h"
#include "platform/PrintFaceCopy.h"
#include "printing/FrmPreview.h"
#include "printing/FrmPrintCol.h"
#include "stock/DeliveryNotePrint.h"
#include "stock/FrmOutStockPrint.h"
#include "stock/FrmOutStockPrintSel.h"

#include <QCheckBox>
#include <QDate>
#include <QDirIterator>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QRawFont>
#include <QTemporaryDir>

namespace {

const QString Face = QStringLiteral("Noto Serif CJK SC");
const QString CopyFamily = Face + QStringLiteral(" PDF");

QTemporaryDir& outDir() {
    static QTemporaryDir dir;
    return dir;
}

// The first delivery of a day of the shop's deliveries: four lines of five
// fine codes each.
constexpr qint64 DeliveryId = 1;

// The fine-code note of the delivery, every dialog answered as a user would,
// written as a PDF from the preview.
bool printFineCodeNote() {
    platform::ScriptedDialogs dialogs;
    bool written = false;
    dialogs.on("FrmOutStockPrintSel", [](QDialog& d) {
        auto& choice = static_cast<stock::FrmOutStockPrintSel&>(d);
        choice.Option1_Click(1);
        choice.Command1_Click();
    });
    dialogs.on("FrmOutStockPrint", [](QDialog& d) { static_cast<stock::FrmOutStockPrint&>(d).Command1_Click(); });
    dialogs.on("FrmPrintCol", [](QDialog& d) {
        auto& chooser = static_cast<printing::FrmPrintCol&>(d);
        if (!chooser.SelectAllBox()->isChecked()) chooser.SelectAllBox()->click();
        chooser.Command1_Click();
    });
    dialogs.on("FrmPreview", [&written](QDialog& d) {
        const QString pdf = outDir().filePath(QStringLiteral("note.pdf"));
        written = static_cast<printing::FrmPreview&>(d).VsView().writePdf(pdf).isEmpty();
    });
    return stock::PrintDeliveryNote(nullptr, DeliveryId, false) && written;
}

// The release before the check: the copy planned, found by its name and
// loaded from the file.
int loadByName(const QRawFont& face, const QString& family) {
    const QString path = platform::faceCopyPath(face, family, platform::faceCopyFolder());
    if (path.isEmpty() || !QFile::exists(path)) return -1;
    const int id = QFontDatabase::addApplicationFont(path);
    return id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(family, Qt::CaseInsensitive) ? id : -1;
}

// Ours: the copy found, read once, checked and loaded from what was read.
int loadChecked(const QRawFont& face, const QString& family) {
    const auto copy = platform::faceCopy(face, family, platform::faceCopyFolder());
    return copy && !copy->made ? platform::loadFaceCopy(*copy, family) : -1;
}

// What is missing for the benchmark; "" when it can run. Makes the copies
// (a first print that finds none) and the shop's deliveries.
std::string prepare() {
    for (const QString& dir : qEnvironmentVariable("FABRIC_EXTRA_FONT_DIRS").split(':', Qt::SkipEmptyParts)) {
        QDirIterator it(dir, {"*.ttf", "*.ttc", "*.otf"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) QFontDatabase::addApplicationFont(it.next());
    }
    if (!QFontDatabase::hasFamily(Face) ||
        platform::PrintEngine::resolveFamily(QStringLiteral("宋体")) != Face)
        return "Noto Serif CJK SC is not installed (fonts-noto-cjk), or 宋体 does not print in it";
    bench::openScratchDatabase();
    {
        platform::Transaction t(Conn);
        bench::fillFineCodeDeliveries(QDate(2026, 12, 1), 1);
        t.commit();
    }
    ShopTitle = QStringLiteral("泓岚布料店");
    if (!outDir().isValid() || !printFineCodeNote()) return "the fine-code note could not be printed";
    if (platform::readableFamily(Face) != CopyFamily) return "the face's copies could not be made in the cache folder";
    return {};
}

void firstPrints(benchmark::State& state, const platform::FaceCopyLoader& loader) {
    for (auto _ : state) {
        state.PauseTiming();
        platform::restartReadableFamilies(loader);
        state.ResumeTiming();
        if (!printFineCodeNote()) state.SkipWithError("the fine-code note was not printed");
    }
    if (platform::readableFamily(Face) != CopyFamily) state.SkipWithError("the note was not printed from the copy");
}

void FirstPrint(benchmark::State& state) { firstPrints(state, {}); }
void FirstPrintFloor(benchmark::State& state) { firstPrints(state, loadByName); }

void loads(benchmark::State& state, int (*load)(const QRawFont&, const QString&)) {
    platform::restartReadableFamilies();
    QFont font(Face);
    font.setStyleStrategy(QFont::PreferOutline);
    const QRawFont regular = QRawFont::fromFont(font);
    font.setBold(true);
    const QRawFont bold = QRawFont::fromFont(font);
    for (auto _ : state) {
        const int ids[] = {load(regular, CopyFamily), load(bold, CopyFamily)};
        state.PauseTiming();
        for (const int id : ids) {
            if (id < 0) state.SkipWithError("a copy was not found and loaded");
            else platform::unloadFaceCopy(id);
        }
        state.ResumeTiming();
    }
}

void LoadCopies(benchmark::State& state) { loads(state, loadChecked); }
void LoadCopiesByName(benchmark::State& state) { loads(state, loadByName); }

}  // namespace

BENCHMARK(FirstPrint)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(FirstPrintFloor)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(LoadCopies)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LoadCopiesByName)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    // The copies are made into a cache folder of the benchmark's own.
    static QTemporaryDir cache;
    if (cache.isValid()) qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    return bench::runAndCompare(argc, argv,
                                {{"FirstPrint", "FirstPrintFloor", 1.2}, {"LoadCopies", "LoadCopiesByName"}},
                                [] { platform::restartReadableFamilies(); }, prepare);
}
