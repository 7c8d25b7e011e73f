#include "platform/PictureRead.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cstring>

namespace platform {

namespace {

// A JPEG is a row of marker segments. The image reader keeps every comment and
// every APP1 and APP2 segment (EXIF, XMP, ICC) in a list that it walks to the end
// for each new one, so their cost grows with the square of their number: a file
// of nothing but short comments holds the window for minutes. A camera, scanner
// or phone writes a handful of APP segments (an ICC profile or XMP split into
// chunks of 64 KB makes a few dozen at the very most), up to four quantisation
// and a few Huffman tables, one frame header and one scan or, progressive, ten
// to twenty. Each further scan of a progressive picture makes the reader pass
// over all its blocks again (a few milliseconds a scan at the pixel bound).
constexpr int kMaxJpegSegments = 1000;
constexpr int kMaxJpegScans = 64;

// The format of the bytes as the image reader tells it from their content,
// whatever the file was named: every format the installed reader knows is
// shown, as before (pictures stored by earlier versions are of any of them).
QByteArray formatOf(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xD8")) return QByteArrayLiteral("jpeg");
    if (bytes.startsWith("\x89PNG\r\n\x1A\n")) return QByteArrayLiteral("png");
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")) return QByteArrayLiteral("gif");
    if (bytes.startsWith("BM")) return QByteArrayLiteral("bmp");
    if (bytes.isEmpty()) return {};
    QByteArray shared = bytes;  // no copy: the buffer only reads
    QBuffer buffer(&shared);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader::imageFormat(&buffer);
}

bool isFrameHeader(uchar marker) {
    // SOF0 to SOF15, but for DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// One pass over the file from marker to marker, as the reader finds them: a
// segment is skipped by its length, scan data up to the next marker that is no
// stuffed zero and no restart marker.
QString jpegRefusal(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype at = 2;  // after the start of image
    int segments = 0;
    int scans = 0;
    bool frame = false;
    while (at < size) {
        const void* ff = std::memchr(data + at, 0xFF, static_cast<size_t>(size - at));
        if (!ff) break;
        at = static_cast<const uchar*>(ff) - data + 1;
        while (at < size && data[at] == 0xFF) ++at;  // fill bytes
        if (at >= size) break;
        const uchar marker = data[at++];
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (marker == 0xD9) break;  // end of image
        if (++segments > kMaxJpegSegments) return QStringLiteral("JPEG文件的标记段过多");
        if (marker == 0xD8) continue;  // a second start: the reader refuses it itself
        if (at + 2 > size) break;
        const int length = data[at] << 8 | data[at + 1];
        if (length < 2) return QStringLiteral("JPEG文件已损坏");
        if (isFrameHeader(marker)) frame = true;
        if (marker == 0xDA) {
            if (!frame) return QStringLiteral("JPEG文件没有帧头");
            if (++scans > kMaxJpegScans) return QStringLiteral("JPEG文件的扫描过多");
        }
        at += length;
    }
    if (!frame) return QStringLiteral("JPEG文件没有帧头");
    if (scans == 0) return QStringLiteral("JPEG文件没有图像数据");
    return {};
}

QString tooManyPixels(const QSize& size) {
    return QStringLiteral("图片过大（%1×%2像素）").arg(size.width()).arg(size.height());
}

bool withinPixels(const QSize& size) {
    return static_cast<qint64>(size.width()) * size.height() <= kMaxPicturePixels;
}

void setReason(QString* reason, const QString& text) {
    if (reason) *reason = text;
}

// Judges the bytes and, when asked, reads them. Returns the picture's size (an
// invalid one when refused) and the picture in `image`.
QSize judgeAndRead(const QByteArray& bytes, QString* reason, QImage* image) {
    if (reason) reason->clear();
    if (const QString why = pictureRefusal(bytes); !why.isEmpty()) {
        setReason(reason, why);
        return {};
    }
    const QByteArray format = formatOf(bytes);
    QByteArray shared = bytes;  // no copy: the buffer only reads
    QBuffer buffer(&shared);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    // A GIF is drawn onto its whole logical screen, whatever the size of its first frame.
    if (format == "gif" && bytes.size() >= 10) {
        const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
        size = size.expandedTo(QSize(data[6] | data[7] << 8, data[8] | data[9] << 8));
    }
    if (size.isValid() && !withinPixels(size)) {
        setReason(reason, tooManyPixels(size));
        return {};
    }
    if (!image) return size;
    QImage read = reader.read();
    if (read.isNull()) {
        setReason(reason, reader.errorString());
        return {};
    }
    if (!withinPixels(read.size())) {  // more than its header said
        setReason(reason, tooManyPixels(read.size()));
        return {};
    }
    *image = std::move(read);
    return image->size();
}

// Judges (and reads) a file's bytes as they are at this moment: the reader gets
// the very bytes that were judged.
QSize judgeFile(const QString& path, QString* reason, QImage* image) {
    if (reason) reason->clear();
    const QFileInfo info(path);
    if (path.trimmed().isEmpty() || !info.isFile()) return {};
    if (info.size() > kMaxPictureFileBytes) {
        setReason(reason, QStringLiteral("图片文件过大"));
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setReason(reason, file.errorString());
        return {};
    }
    const qint64 length = file.size();
    if (length > kMaxPictureFileBytes) {  // grown since it was looked at
        setReason(reason, QStringLiteral("图片文件过大"));
        return {};
    }
    // Copied, not mapped: a file cut short by someone else while it is read
    // must not take the program down (a mapping would fault), nor change
    // between the judging and the reading.
    const QByteArray bytes = file.read(kMaxPictureFileBytes + 1);
    if (bytes.size() > kMaxPictureFileBytes) {
        setReason(reason, QStringLiteral("图片文件过大"));
        return {};
    }
    return judgeAndRead(bytes, reason, image);
}

}  // namespace

QString pictureRefusal(const QByteArray& bytes) {
    if (bytes.size() > kMaxPictureFileBytes) return QStringLiteral("图片文件过大");
    const QByteArray format = formatOf(bytes);
    if (format.isEmpty()) return QStringLiteral("不是可以显示的图片");
    return format == "jpeg" ? jpegRefusal(bytes) : QString();
}

QImage readPicture(const QByteArray& bytes, QString* reason) {
    QImage image;
    judgeAndRead(bytes, reason, &image);
    return image;
}

QImage readPictureFile(const QString& path, QString* reason) {
    QImage image;
    judgeFile(path, reason, &image);
    return image;
}

QSize pictureFileSize(const QString& path) { return judgeFile(path, nullptr, nullptr); }

}  // namespace platform
