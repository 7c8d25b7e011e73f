#pragma once
// Faces whose texts read back from a PDF. A PDF's text map names each glyph by
// the lowest code point the face maps to it; a face that gives the Kangxi
// radicals or the CJK radicals supplement (U+2E80-U+2FDF) the glyphs of the
// ideographs themselves (the Noto CJK faces do) makes 户 read back as ⼾ when
// a PDF is copied from, searched or turned into text. Such a face prints from
// a copy of itself without those radical code points, made once into the
// user's cache folder (held in memory when that cannot be written): the same
// glyphs, metrics and layout rules under a family name of its own.

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QRawFont;

namespace platform {

// The family that draws the texts of `family`: the family itself, or its copy
// without the radicals that share an ideograph's glyph. The family itself
// when its face needs no copy or a copy cannot be made.
QString readableFamily(const QString& family);

// The folder the copies for printing are kept in: the user's cache folder.
QString faceCopyFolder();

// The copy of one face (a weight of a family) under `family`, in `folder`.
// A copy found there is used only when it is the copy this face makes: it is
// read once, checked against what was recorded beside it when it was written,
// and its bytes as checked are kept in memory that nothing else can change or
// shorten; that is what loadFaceCopy loads. Anything else under its name (a
// damaged file, another face's copy, a link, a folder) is replaced by the
// copy made again. No value when the face needs no copy.
struct FaceBytes;
struct FaceCopy {
    QString path;                             // the copy's file; "" when the folder cannot be written
    bool made = false;                        // made (again) now rather than found
    std::shared_ptr<const FaceBytes> bytes;  // the copy as checked (or made)
};
std::optional<FaceCopy> faceCopy(const QRawFont& face, const QString& family, const QString& folder);

// The name the copy of `face` under `family` has in `folder`; "" when the face
// needs no copy.
QString faceCopyPath(const QRawFont& face, const QString& family, const QString& folder);

// Loads the bytes a FaceCopy holds as an application font of `family`; its id,
// or -1 when they do not load as that family. The bytes stay held while the
// font is loaded.
int loadFaceCopy(const FaceCopy& copy, const QString& family);
// Unloads an application font loaded for printing and lets its bytes go.
void unloadFaceCopy(int id);

// For benchmarks of a first print: unloads the copies readableFamily loaded,
// forgets the families it resolved and from now on loads a face's copy with
// `loader` (its application font id, or -1), or as it does by default when
// there is none.
using FaceCopyLoader = std::function<int(const QRawFont& face, const QString& family)>;
void restartReadableFamilies(FaceCopyLoader loader = {});

}  // namespace platform
