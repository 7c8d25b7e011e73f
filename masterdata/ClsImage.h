#pragma once
// Pictures kept in the database: a long binary column holds exactly the bytes of
// the picture file that was stored (JPEG, BMP, GIF or PNG; no header, no
// conversion), one row per owner. Reading writes those bytes back to a file;
// writing reads a file whole.
//
// Reads never show anything: a missing row or picture is recorded in
// ErrNumber/ErrDesc and the picture box simply shows no picture. Writes run in
// one transaction, write nothing when the stored bytes are already the ones to
// store, and report a failure with the standard error box, leaving the stored
// picture as it was.

#include <QImage>
#include <QString>
#include <QVariantList>

class PictureBoxBinding;

namespace platform {
class Connection;
}

class ClsImage {
public:
    // The class's own error numbers; database and file failures use the others.
    enum Error {
        NoError = 0,
        RecordNotFound = 1000,  // no row meets the condition
        FieldIsNull = 1001,     // the row holds no picture
        FileError = 1003,       // a picture file cannot be read or written
        DatabaseError = 1004,   // the database refused the read or write
        NotAPicture = 1005,     // the stored bytes are no picture
        BadName = 1006,         // a table or column name that is no plain name
    };

    int ErrNumber() const { return errNumber_; }
    const QString& ErrDesc() const { return errDesc_; }
    void ErrClear();

    // Reads the picture column of the first row (by ID) of the table that meets
    // the condition ("" = no condition; "?" in it bind to `params`) into
    // `fileName`, replacing that file, and returns the picture. An empty file name
    // writes no file at all. No row: 1000 "Record not found!"; no picture: 1001
    // "Field is null"; in both cases no file is written. Bytes that are no
    // picture: the file is removed again and the result is a null image.
    QImage GetImage2(platform::Connection& conn, const QString& table, const QString& column,
                     const QString& where, const QString& fileName, const QVariantList& params = {});

    // Stores the file's bytes in the picture column of the first row (by ID) that
    // meets the condition; further rows that meet it are removed, so an owner
    // keeps one picture row. An empty file name removes the stored picture (the
    // column becomes Null). Nothing is written when the column already holds
    // those bytes. No row: 1000 "没有找到记录!". A missing, empty or unreadable
    // file and any database failure are reported with the standard error box and
    // leave the stored picture as it was. Returns false on failure.
    bool SaveImage2(platform::Connection& conn, const QString& table, const QString& column,
                    const QString& where, const QString& fileName, const QVariantList& params = {});
    // The same for a picture box's picture (its ImageSourcePath): a picture that
    // has not changed since it was read or stored causes no database access at
    // all; a stored picture becomes the box's stored one, a failed one does not.
    bool SaveImage2(platform::Connection& conn, const QString& table, const QString& column,
                    const QString& where, PictureBoxBinding& box, const QVariantList& params = {});

    // A fabric's picture (BS_MaterialImage, RsID = the fabric's ID): makes sure the
    // fabric has its one picture row, then stores the box's picture as
    // SaveImage2 does, all in one transaction.
    bool SaveMaterialImage(platform::Connection& conn, qint64 materialId, PictureBoxBinding& box);
    // Shows a fabric's picture in the box (an empty box when it has none).
    void ShowMaterialImage(PictureBoxBinding& box, qint64 materialId);

    // The box's own file for a picture read from the database, named after its
    // form and field; an earlier file of that path is removed.
    static QString GetImageName(PictureBoxBinding& box);

    // Reads the picture column (as GetImage2, on Conn) into the box's own file and
    // shows it there. With no row or no picture the box shows no picture, and its
    // ImagePath names a file that does not exist.
    void ShowImage(PictureBoxBinding& box, const QString& table, const QString& field, const QString& where,
                   const QVariantList& params = {});

private:
    void fail(int number, const QString& text);
    bool report();

    int errNumber_ = 0;
    QString errDesc_;
};
