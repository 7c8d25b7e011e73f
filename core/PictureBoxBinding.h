#pragma once
// What the record binding needs of a picture box. The picture box itself lives
// with the master data; forms hold it among their controls, and the binding finds
// it there with qobject_cast<PictureBoxBinding*>(control) without knowing its class.

#include <QObject>
#include <QString>

class PictureBoxBinding {
public:
    virtual ~PictureBoxBinding() = default;

    // The binary field the box is bound to; "" (the default) means not bound.
    virtual QString FName() const = 0;
    // False keeps the box's picture out of a saved record (default true).
    virtual bool IsSave() const = 0;
    // A folder word for pictures kept as files (default "").
    virtual QString SaveDir() const = 0;

    // The picture file to be stored with the record; "" means no picture.
    // Setting a path shows that file; setting "" clears the picture.
    virtual QString ImageSourcePath() const = 0;
    virtual void setImageSourcePath(const QString& path) = 0;
    // The file shown. Setting it also makes it the source and shows it fitted
    // into the box; a path that names no file shows no picture.
    virtual QString ImagePath() const = 0;
    virtual void setImagePath(const QString& path) = 0;

    // A file of the box's own to receive a picture read from the database: it
    // sits in a temporary folder that is removed with the box, and an earlier
    // file of that path is removed first.
    virtual QString temporaryPicturePath() = 0;
    // Shows a picture just read from the database (the path may name no file
    // when none is stored) and remembers it as the stored picture.
    virtual void showStoredPicture(const QString& path) = 0;
    // True once the source no longer is the stored picture (a pick or a clear
    // since the last load or save), so an unchanged picture is never written again.
    virtual bool isPictureChanged() const = 0;
    // The source picture is now what the database holds.
    virtual void markPictureStored() = 0;
};

Q_DECLARE_INTERFACE(PictureBoxBinding, "FabricShop.PictureBoxBinding")
