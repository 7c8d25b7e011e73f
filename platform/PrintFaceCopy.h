#pragma once
// Faces whose texts read back from a PDF. A PDF's text map names each glyph by
// the lowest code point the face maps to it; a face that gives the Kangxi
// radicals or the CJK radicals supplement (U+2E80-U+2FDF) the glyphs of the
// ideographs themselves (the Noto CJK faces do) makes 户 read back as ⼾ when
// a PDF is copied from, searched or turned into text. Such a face prints from
// a copy of itself without those radical code points, made once into the
// user's cache folder (held in memory when that cannot be written): the same
// glyphs, metrics and layout rules under a family name of its own.

#include <QByteArray>
#include <QString>

#include <optional>

class QRawFont;

namespace platform {

// The family that draws the texts of `family`: the family itself, or its copy
// without the radicals that share an ideograph's glyph. The family itself
// when its face needs no copy or a copy cannot be made.
QString readableFamily(const QString& family);

// The copy of one face (a weight of a family) under `family`, in `folder`
// (the cache folder for printing). A copy found there is used only when it is
// the copy this face makes, checked by the hash recorded beside it when it was
// written; any other file under its name is made again. No value when the face
// needs no copy.
struct FaceCopy {
    QString path;       // the copy's file; "" when the folder cannot be written
    QByteArray data;    // the copy itself when it could not be written
    bool made = false;  // made (again) now rather than found
};
std::optional<FaceCopy> faceCopy(const QRawFont& face, const QString& family, const QString& folder);

}  // namespace platform
