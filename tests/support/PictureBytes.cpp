/*
 * Builds picture files in memory: Qt encodes an ordinary picture, and the JPEG helpers then splice
 * segments into those bytes or overwrite a few of them, without decoding anything. Insertions go
 * right after the two-byte start marker or right before the last end marker, so what the encoder
 * wrote keeps its order. hostile() picks one such recipe for each kind.
 */
#include "tests/support/PictureBytes.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

namespace picture_bytes {

namespace {

// Searched for from the back. Scan data cannot hold this pair, because an FF there is followed by
// a zero byte.
const QByteArray kEnd("\xFF\xD9", 2);

// The length 00 04 counts itself and the two bytes of text, but not the marker, so a segment takes
// six bytes. The explicit 6 is needed because the literal holds a zero byte.
QByteArray comments(int count) {
    QByteArray out;
    out.reserve(count * 6);
    for (int i = 0; i < count; ++i) out.append("\xFF\xFE\x00\x04xy", 6);
    return out;
}

// The bits of one scan's data, with a zero byte stuffed after every 0xFF.
class BitWriter {
public:
    // Bits fill a byte from the highest down.
    void put(int bit) {
        byte_ = (byte_ << 1) | bit;
        if (++count_ == 8) flush();
    }
    // Pads the last byte with 1 bits, as JPEG asks; flush() resets count_, which ends the loop.
    QByteArray finish() {
        while (count_ != 0) put(1);
        return out_;
    }

private:
    void flush() {
        out_.append(static_cast<char>(byte_));
        // Without the zero, a reader would take FF and the next byte for a marker.
        if ((byte_ & 0xFF) == 0xFF) out_.append('\0');
        byte_ = 0;
        count_ = 0;
    }
    QByteArray out_;
    int byte_ = 0;
    int count_ = 0;
};

}  // namespace

QByteArray picture(const char* format, QSize size, QColor color, bool progressive) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QPainter painter(&image);
    // For a height of 30 the band covers rows 12 to 17.
    painter.fillRect(QRect(0, size.height() * 2 / 5, size.width(), size.height() / 5), QColor(20, 20, 90));
    painter.end();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return buffer.data();
}

QByteArray jpeg(QSize size, QColor color, bool progressive) { return picture("jpeg", size, color, progressive); }

QByteArray gif() {
    // Header, screen 1 x 1 with a two-entry colour table, one image, end.
    static const unsigned char bytes[] = {'G',  'I',  'F',  '8',  '9',  'a',  0x01, 0x00, 0x01, 0x00, 0x80,
                                          0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04,
                                          0x00, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01,
                                          0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

QByteArray withComments(QByteArray jpeg, int count, Where where) {
    jpeg.insert(where == Where::AfterStart ? 2 : jpeg.lastIndexOf(kEnd), comments(count));
    return jpeg;
}

QByteArray commentFlood(int bytes) {
    QByteArray out("\xFF\xD8", 2);
    // Rounds down to whole segments: 12288 gives 2047 of them, 12284 bytes with the start marker.
    out += comments((bytes - 2) / 6);
    return out;
}

QByteArray withEmptyScans(QByteArray progressiveJpeg, QSize size, int count) {
    // An AC Huffman table of one code, "0", for the symbol of a run of 2^14 and more
    // empty blocks (its fourteen extra bits say how many more).
    QByteArray extra("\xFF\xC4\x00\x14\x13\x01", 6);
    // The other fifteen code lengths have no codes; the symbol E0 follows.
    extra += QByteArray(15, '\0');
    extra += '\xE0';
    // The first component alone, coefficients 1 to 63, with that table.
    const QByteArray header("\xFF\xDA\x00\x08\x01\x01\x03\x01\x3F\x00", 10);
    BitWriter bits;
    // Blocks are 8 x 8 pixels, and a partial one at an edge counts as whole.
    const long blocks = long((size.width() + 7) / 8) * ((size.height() + 7) / 8);
    // A run may reach past the last block. 64 x 64 pixels make 64 blocks, so one run is enough: 15
    // bits and one of padding give 7F FF, stuffed to 7F FF 00, and the scan is 13 bytes long.
    for (long left = blocks; left > 0; left -= 32767) {
        bits.put(0);
        for (int i = 0; i < 14; ++i) bits.put(1);  // 2^14 + 16383 = 32767 blocks
    }
    const QByteArray scan = header + bits.finish();
    // The table is defined once, ahead of the first added scan, and stays in force for the rest.
    for (int i = 0; i < count; ++i) extra += scan;
    progressiveJpeg.insert(progressiveJpeg.lastIndexOf(kEnd), extra);
    return progressiveJpeg;
}

QByteArray withFrameSize(QByteArray jpeg, QSize size) {
    // Segment by segment from the start to the frame header (FF C0 or FF C2):
    // marker, length (2), precision (1), height (2), width (2).
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && static_cast<uchar>(jpeg[at]) == 0xFF) {
        const uchar marker = static_cast<uchar>(jpeg[at + 1]);
        if (marker == 0xC0 || marker == 0xC2) {
            jpeg[at + 5] = static_cast<char>(size.height() >> 8);
            jpeg[at + 6] = static_cast<char>(size.height() & 0xFF);
            jpeg[at + 7] = static_cast<char>(size.width() >> 8);
            jpeg[at + 8] = static_cast<char>(size.width() & 0xFF);
            break;
        }
        // The length leaves out the two marker bytes, hence the 2.
        at += 2 + (static_cast<uchar>(jpeg[at + 2]) << 8 | static_cast<uchar>(jpeg[at + 3]));
    }
    return jpeg;
}

QByteArray hostile(Hostile kind, QColor color) {
    switch (kind) {
        case Hostile::CommentsAfterStart: return withComments(jpeg(QSize(40, 30), color), 1200);
        case Hostile::CommentsBeforeEnd: return withComments(jpeg(QSize(40, 30), color), 1200, Where::BeforeEnd);
        // Both sizes must agree, since the run is worked out from the second, and the JPEG must be
        // progressive, as only such scans have runs of empty blocks.
        case Hostile::EmptyScans: return withEmptyScans(jpeg(QSize(64, 64), color, true), QSize(64, 64), 150);
        case Hostile::HugeFrame: return withFrameSize(jpeg(QSize(40, 30), color), QSize(5000, 4000));
        case Hostile::CommentFlood: return commentFlood(12 * 1024);
    }
    return {};
}

const char* nameOf(Hostile kind) {
    switch (kind) {
        case Hostile::CommentsAfterStart: return "CommentsAfterStart";
        case Hostile::CommentsBeforeEnd: return "CommentsBeforeEnd";
        case Hostile::EmptyScans: return "EmptyScans";
        case Hostile::HugeFrame: return "HugeFrame";
        case Hostile::CommentFlood: return "CommentFlood";
    }
    return "";
}

}  // namespace picture_bytes
