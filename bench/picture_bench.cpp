// Reading pictures to show them: hostile JPEGs (nothing but two-byte comment
// segments after the start, 96 KB, 300 KB and 1.2 MB) are refused in less time
// than an ordinary picture of the picker's size takes to read, in the routine and
// in the picker's preview; the image reader's own time on the 96 KB file is shown
// beside it. After the runs, the slowest pictures still read (the pixel bound, a
// progressive one with the most scans allowed) are judged against a second.
#include "bench/BenchSupport.h"

#include "masterdata/FrmSelImage.h"
#include "masterdata/PictureView.h"
#include "platform/MessageService.h"
#include "platform/PictureRead.h"
#include "tests/support/PictureBytes.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// A photograph-like picture: smooth shading with grain, as a camera gives.
QByteArray photoJpeg(QSize size, int quality, bool progressive = false) {
    QImage image(size, QImage::Format_RGB32);
    quint32 grain = 12345;
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            grain = grain * 1103515245u + 12345u;
            const int g = static_cast<int>((grain >> 16) % 24);
            line[x] = qRgb((x * 255 / size.width() + g) % 256, (y * 255 / size.height() + g) % 256, (128 + g) % 256);
        }
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return buffer.data();
}

struct Files {
    QTemporaryDir dir;
    QByteArray ordinary = photoJpeg(QSize(640, 480), 85);
    QByteArray flood96 = picture_bytes::commentFlood(96 * 1024);
    QByteArray flood300 = picture_bytes::commentFlood(300 * 1024);
    QByteArray flood1200 = picture_bytes::commentFlood(1200 * 1024);
    QByteArray atBound = photoJpeg(QSize(4096, 4096), 75);
    QByteArray progressive = photoJpeg(QSize(4096, 4096), 75, true);
    QByteArray mostScans = picture_bytes::withEmptyScans(progressive, QSize(4096, 4096), 54);
    QString ordinaryFile = write("ordinary.jpg", ordinary);
    QString flood1200File = write("flood.jpg", flood1200);

    QString write(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) std::abort();
        return file.fileName();
    }
};

Files& files() {
    static Files f;
    return f;
}

void readAndExpect(benchmark::State& state, const QByteArray& bytes, bool picture) {
    for (auto _ : state) {
        const QImage image = platform::readPicture(bytes);
        if (image.isNull() == picture) state.SkipWithError(picture ? "no picture was read" : "it was not refused");
        benchmark::DoNotOptimize(image);
    }
    state.counters["KB"] = static_cast<double>(bytes.size()) / 1024;
}

void ReadOrdinaryJpeg(benchmark::State& state) { readAndExpect(state, files().ordinary, true); }
void RefuseCommentFlood96K(benchmark::State& state) { readAndExpect(state, files().flood96, false); }
void RefuseCommentFlood300K(benchmark::State& state) { readAndExpect(state, files().flood300, false); }
void RefuseCommentFlood1200K(benchmark::State& state) { readAndExpect(state, files().flood1200, false); }

// What the image reader does with the 96 KB file when nothing judges it first.
void ReaderAloneOnCommentFlood96K(benchmark::State& state) {
    for (auto _ : state) {
        QByteArray copy = files().flood96;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        benchmark::DoNotOptimize(reader.read());
    }
}

// The picker's preview of a file clicked in its list; the error box is answered.
void preview(benchmark::State& state, const QString& file, bool picture) {
    platform::ScriptedMessages messages;
    FrmSelImage picker;
    for (auto _ : state) {
        picker.PreviewFile(file);
        if (picker.previewArea()->hasPicture() != picture)
            state.SkipWithError(picture ? "no picture was shown" : "it was shown");
    }
}

void PreviewOrdinaryJpeg(benchmark::State& state) { preview(state, files().ordinaryFile, true); }
void PreviewCommentFlood1200K(benchmark::State& state) { preview(state, files().flood1200File, false); }

// The median of five reads, in milliseconds; a refusal counts as a miss.
double medianReadMs(const char* what, const QByteArray& bytes) {
    std::vector<double> ms;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QImage image = platform::readPicture(bytes);
        ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        if (image.isNull()) bench::missTarget(std::string(what) + " was refused");
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

}  // namespace

BENCHMARK(ReadOrdinaryJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(RefuseCommentFlood96K)->Unit(benchmark::kMillisecond);
BENCHMARK(RefuseCommentFlood300K)->Unit(benchmark::kMillisecond);
BENCHMARK(RefuseCommentFlood1200K)->Unit(benchmark::kMillisecond);
BENCHMARK(ReaderAloneOnCommentFlood96K)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PreviewOrdinaryJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(PreviewCommentFlood1200K)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::runAndCompare(
        argc, argv,
        {{"RefuseCommentFlood1200K", "ReadOrdinaryJpeg", 1.0},
         {"PreviewCommentFlood1200K", "PreviewOrdinaryJpeg", 1.0},
         {"RefuseCommentFlood96K", "ReaderAloneOnCommentFlood96K"}},
        [] {
            std::printf("ordinary JPEG %lld KB; at the pixel bound %lld KB; progressive with 64 scans %lld KB\n",
                        static_cast<long long>(files().ordinary.size() / 1024),
                        static_cast<long long>(files().atBound.size() / 1024),
                        static_cast<long long>(files().mostScans.size() / 1024));
            bench::judge("median ms of a JPEG of 4096 x 4096 pixels", medianReadMs("the bound", files().atBound),
                         1000);
            std::printf("median ms of a progressive JPEG of 4096 x 4096 pixels and 10 scans = %.3g\n",
                        medianReadMs("the progressive", files().progressive));
            bench::judge("median ms of a progressive JPEG of 4096 x 4096 pixels and 64 scans",
                         medianReadMs("the most scans", files().mostScans), 1000);
        });
}
