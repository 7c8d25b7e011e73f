#pragma once
// The rules of the picture picker, apart from its window.

#include <QString>

namespace masterdata {

enum class PickVerdict {
    Accepted,     // an existing picture within the size limit
    NoFile,       // nothing chosen, or the path names no file: the picker closes empty-handed
    TooLarge,     // over kMaxPictureBytes: refused, the picker stays open
    NotAPicture,  // a file that cannot be shown as a picture: refused, the picker stays open
};

PickVerdict checkPickedFile(const QString& path);

// The message for a refused file, with the title it is shown under.
QString refusalText(PickVerdict verdict);
QString refusalTitle(PickVerdict verdict);

// The note under the preview: the file's size and the limit.
QString pickSizeNote(qint64 bytes);

}  // namespace masterdata
