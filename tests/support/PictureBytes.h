#pragma once
// Picture files made on the spot for the picture-reading tests: ordinary JPEGs and
// the hostile ones built from them, whose headers cost the image reader time that
// grows faster than their size.

#include <QByteArray>
#include <QColor>
#include <QSize>

namespace picture_bytes {

// A picture in `format` ("jpeg", "PNG", "BMP", ...) of one colour with a dark
// band across its middle; a progressive JPEG on request (the usual ten scans).
QByteArray picture(const char* format, QSize size, QColor color, bool progressive = false);
QByteArray jpeg(QSize size = QSize(40, 30), QColor color = QColor(220, 30, 30), bool progressive = false);

// A GIF of one red pixel (Qt writes no GIF).
QByteArray gif();

// Comment segments of two bytes each (FF FE 00 04 and two bytes), put just after
// the start of a JPEG or just before its end.
enum class Where { AfterStart, BeforeEnd };
QByteArray withComments(QByteArray jpeg, int count, Where where = Where::AfterStart);

// The start of a JPEG followed by nothing but two-byte comment segments, `bytes`
// long in all: no picture at all, only a header that takes long to read.
QByteArray commentFlood(int bytes);

// A progressive JPEG with `count` more scans before its end that bring no data
// (one run of empty blocks over its first component), each a few bytes long.
QByteArray withEmptyScans(QByteArray progressiveJpeg, QSize size, int count);

// The JPEG with other dimensions written into its frame header; the reader then
// makes a picture of that size from the little data there is.
QByteArray withFrameSize(QByteArray jpeg, QSize size);

// JPEGs whose headers are no camera's, each small enough for a reader without a
// check to finish on it and make a picture (all but the comment flood). A reader
// with the check refuses every one.
enum class Hostile {
    CommentsAfterStart,  // 1200 comment segments before the frame
    CommentsBeforeEnd,   // 1200 comment segments after the scans
    EmptyScans,          // a progressive picture with 150 more scans of no data
    HugeFrame,           // a frame header of 5000 x 4000 pixels over a few bytes of data
    CommentFlood,        // the start of a JPEG and 12 KB of comment segments
};
inline constexpr Hostile kHostile[] = {Hostile::CommentsAfterStart, Hostile::CommentsBeforeEnd,
                                       Hostile::EmptyScans, Hostile::HugeFrame, Hostile::CommentFlood};
// The file's bytes; those of a picture show `color` above the middle.
QByteArray hostile(Hostile kind, QColor color = QColor(220, 30, 30));
const char* nameOf(Hostile kind);

}  // namespace picture_bytes
