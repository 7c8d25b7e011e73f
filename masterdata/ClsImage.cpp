/*
 * Moves picture bytes between a database column, files on disk and picture boxes. The free helpers
 * build the query and do the writing, and signal trouble by throwing; the class methods catch
 * that, keep it as error number and text, and for writes also show it. Reading and writing choose
 * their row with the same ID-ordered query, so they meet the same picture. The reading and saving
 * methods clear the error state first, so it describes the latest call. A box is marked as stored
 * only after its save has succeeded.
 */
#include "masterdata/ClsImage.h"

#include "core/Globals.h"
#include "core/Module1.h"
#include "core/PictureBoxBinding.h"
#include "platform/Connection.h"
#include "platform/DbError.h"
#include "platform/PictureRead.h"
#include "platform/Recordset.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

// Carries one of ClsImage's error numbers and its text from the helpers up to the public methods.
// Thrown within a transaction, it leaves the scope before the commit.
struct PictureFailure {
    int number;
    QString text;
};

// Table and column names go into the statement text, so they must be plain names.
void checkName(const QString& name) {
    // "Img" and "BS_MaterialImage" pass; a name with a space, a dot or brackets does not, so a
    // schema-qualified table name is refused too.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(name).hasMatch())
        throw PictureFailure{ClsImage::BadName, QStringLiteral("“%1”不是有效的表名或字段名。").arg(name)};
}

// The rows of one owner's picture, oldest first, so reads and writes agree on
// which row is the picture.
QString pictureQuery(const QString& columns, const QString& table, const QString& where) {
    // The condition is joined in as it stands, so values belong in "?" and the parameters.
    // "Img,ID", "BS_MaterialImage" and "RsID=?" give "SELECT Img,ID FROM BS_MaterialImage WHERE
    // RsID=? ORDER BY ID".
    QString sql = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + table;
    if (!where.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    return sql + QStringLiteral(" ORDER BY ID");
}

QByteArray readWholeFile(const QString& fileName) {
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile())
        throw PictureFailure{ClsImage::FileError, QStringLiteral("找不到图片文件“%1”。").arg(fileName)};
    if (!file.open(QIODevice::ReadOnly))
        throw PictureFailure{ClsImage::FileError,
                             QStringLiteral("无法读取图片文件“%1”：%2").arg(fileName, file.errorString())};
    const QByteArray bytes = file.readAll();
    // readAll returns what it got even after a read error, so only the size shows a short read,
    // which would otherwise be stored as a cut-off picture.
    if (bytes.size() != file.size())
        throw PictureFailure{ClsImage::FileError, QStringLiteral("无法读取图片文件“%1”。").arg(fileName)};
    // An empty column means "no picture", so storing an empty file would silently clear the
    // picture.
    if (bytes.isEmpty())
        throw PictureFailure{ClsImage::FileError, QStringLiteral("图片文件“%1”是空文件。").arg(fileName)};
    return bytes;
}

// Puts the file's bytes (none for an empty name) into the owner's picture row
// and removes the owner's further rows, in one transaction. Throws on failure,
// which rolls everything back.
void writePicture(platform::Connection& conn, const QString& table, const QString& column,
                  const QString& where, const QVariantList& params, const QString& fileName) {
    checkName(table);
    checkName(column);
    const bool clear = fileName.trimmed().isEmpty();
    // Read before this function's transaction opens, so a bad file fails before the picture row is
    // touched.
    const QByteArray bytes = clear ? QByteArray() : readWholeFile(fileName);

    platform::Transaction transaction(conn);
    platform::Recordset rs;
    rs.open(pictureQuery(column + QStringLiteral(",ID"), table, where), conn, params);
    if (rs.eof()) throw PictureFailure{ClsImage::RecordNotFound, QStringLiteral("没有找到记录!")};
    const QByteArray stored = rs.value(0).toByteArray();
    // Null and zero-length data both count as no picture, so clearing an already empty column
    // writes nothing.
    const bool unchanged = clear ? stored.isEmpty() : stored == bytes;
    if (!unchanged) {
        rs.setValue(0, clear ? QVariant() : QVariant(bytes));
        rs.update();
    }
    // Runs even when the picture itself was unchanged. With rows 3, 8 and 9 for one owner, row 3
    // keeps the picture and rows 8 and 9 go.
    rs.moveNext();
    while (!rs.eof()) {
        rs.deleteCurrent();
        rs.moveNext();
    }
    transaction.commit();
}

}  // namespace

void ClsImage::ErrClear() {
    errNumber_ = NoError;
    errDesc_.clear();
}

void ClsImage::fail(int number, const QString& text) {
    errNumber_ = number;
    errDesc_ = text;
}

// Returns false so that a failing save can end with "return report()".
bool ClsImage::report() {
    Module1::ShowErr(errDesc_);
    return false;
}

QImage ClsImage::GetImage2(platform::Connection& conn, const QString& table, const QString& column,
                           const QString& where, const QString& fileName, const QVariantList& params) {
    ErrClear();
    QByteArray bytes;
    try {
        checkName(table);
        checkName(column);
        platform::Recordset rs;
        rs.open(pictureQuery(column, table, where), conn, params);
        if (rs.eof()) {
            fail(RecordNotFound, QStringLiteral("Record not found!"));
            return {};
        }
        // Copied out so that decoding and file writing happen after the recordset has gone out of
        // scope.
        bytes = rs.value(0).toByteArray();
    } catch (const PictureFailure& f) {
        fail(f.number, f.text);
        return {};
    } catch (const platform::DbError& e) {
        fail(DatabaseError, e.message());
        return {};
    }
    if (bytes.isEmpty()) {
        fail(FieldIsNull, QStringLiteral("Field is null"));
        return {};
    }
    // Decoded before any file is written, so bytes that cannot be shown never reach the disk.
    const QImage picture = platform::readPicture(bytes);
    const bool toFile = !fileName.trimmed().isEmpty();
    if (picture.isNull()) {
        // A file that would not show is no use to the caller, who tests the file.
        if (toFile) QFile::remove(fileName);
        fail(NotAPicture, QStringLiteral("保存的数据不是可以显示的图片。"));
        return {};
    }
    if (toFile) {
        // The file holds exactly the stored bytes; a failed write keeps the old file.
        QSaveFile file(fileName);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            // The result is a null image although the bytes decoded, because the caller asked for
            // a file it did not get.
            fail(FileError, QStringLiteral("无法写入图片文件“%1”：%2").arg(fileName, file.errorString()));
            return {};
        }
    }
    return picture;
}

bool ClsImage::SaveImage2(platform::Connection& conn, const QString& table, const QString& column,
                          const QString& where, const QString& fileName, const QVariantList& params) {
    ErrClear();
    try {
        writePicture(conn, table, column, where, params, fileName);
        return true;
    } catch (const PictureFailure& f) {
        fail(f.number, f.text);
    } catch (const platform::DbError& e) {
        fail(DatabaseError, e.message());
    }
    // Both handlers end up here, after unwinding has ended the transaction, so no transaction of
    // writePicture stays open while the error box waits for the user.
    return report();
}

bool ClsImage::SaveImage2(platform::Connection& conn, const QString& table, const QString& column,
                          const QString& where, PictureBoxBinding& box, const QVariantList& params) {
    ErrClear();
    // The error state was cleared above, so this early success also reads as NoError.
    if (!box.isPictureChanged()) return true;
    if (!SaveImage2(conn, table, column, where, box.ImageSourcePath(), params)) return false;
    box.markPictureStored();
    return true;
}

bool ClsImage::SaveMaterialImage(platform::Connection& conn, qint64 materialId, PictureBoxBinding& box) {
    ErrClear();
    // Asked once, so the write and the mark at the end follow the same answer.
    const bool changed = box.isPictureChanged();
    const QVariantList owner{materialId};
    try {
        platform::Transaction transaction(conn);
        // The row is created even when the box is unchanged. It must exist before writePicture,
        // which throws RecordNotFound when the query finds none.
        if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM BS_MaterialImage WHERE RsID=?"), owner)
                .toLongLong() == 0)
            conn.execute(QStringLiteral("INSERT INTO BS_MaterialImage (RsID) VALUES (?)"), owner);
        if (changed)
            writePicture(conn, QStringLiteral("BS_MaterialImage"), QStringLiteral("Img"),
                         QStringLiteral("RsID=?"), owner, box.ImageSourcePath());
        transaction.commit();
    } catch (const PictureFailure& f) {
        fail(f.number, f.text);
        return report();
    } catch (const platform::DbError& e) {
        fail(DatabaseError, e.message());
        return report();
    }
    // Comes after the commit: marking earlier would make a picture whose save was rolled back look
    // stored, and the next save would skip it.
    if (changed) box.markPictureStored();
    return true;
}

void ClsImage::ShowMaterialImage(PictureBoxBinding& box, qint64 materialId) {
    ShowImage(box, QStringLiteral("BS_MaterialImage"), QStringLiteral("Img"), QStringLiteral("RsID=?"),
              {materialId});
}

QString ClsImage::GetImageName(PictureBoxBinding& box) { return box.temporaryPicturePath(); }

void ClsImage::ShowImage(PictureBoxBinding& box, const QString& table, const QString& field,
                         const QString& where, const QVariantList& params) {
    // Fetching the name also removes an earlier file there, so a failed read cannot leave an old
    // picture for the box to show. GetImage2's result is ignored because the box goes by the file,
    // and the reason for a failure stays in ErrNumber and ErrDesc.
    const QString path = GetImageName(box);
    GetImage2(Conn, table, field, where, path, params);
    box.showStoredPicture(path);
}
