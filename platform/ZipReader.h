#pragma once
// Reads the members of a zip archive (the container of .xlsx workbooks) into
// memory: stored and deflated members, the plain zip format without zip64,
// encryption or multi-part archives.

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace platform {

class ZipReader {
public:
    // Reads the archive's directory. False, with errorString(), for a missing
    // file or one that is no zip archive.
    bool open(const QString& path);
    QStringList names() const { return order_; }
    bool contains(const QString& name) const { return entries_.contains(name); }
    // The member's content. False, with errorString(), for a missing member, an
    // unsupported method, a damaged member or one larger than the limit.
    bool read(const QString& name, QByteArray* content) const;
    QString errorString() const { return error_; }
    // Bytes unpacked by every reader of this process so far: a member refused by
    // its declared size adds nothing, which is how a test sees that a zip bomb
    // was refused before it was inflated.
    static qint64 unpackedTotal();

    // Limits that keep a damaged or hostile archive (a zip bomb) from exhausting
    // time and memory: the archive file, one member's inflated size (its declared
    // size is checked before anything is inflated, and inflating stops at it),
    // and all members read from one archive together (members may overlap).
    static constexpr qint64 MaxArchiveSize = 256LL * 1024 * 1024;
    static constexpr qint64 MaxMemberSize = 64LL * 1024 * 1024;
    static constexpr qint64 MaxInflatedTotal = 3 * MaxMemberSize;
    // A member that inflates to more than MaxRatio times its packed size, past
    // a few megabytes, is a zip bomb: deflate packs real workbook XML far less
    // (about 1000 times is deflate's limit, reached only by repeated bytes).
    static constexpr qint64 RatioCheckedFrom = 4LL * 1024 * 1024;
    static constexpr qint64 MaxRatio = 250;

private:
    struct Entry {
        quint16 method = 0;
        quint16 flags = 0;
        quint32 crc = 0;
        quint32 compressedSize = 0;
        quint32 size = 0;
        quint32 localOffset = 0;
    };
    bool fail(const QString& text) const;

    QByteArray data_;
    QHash<QString, Entry> entries_;
    QStringList order_;
    mutable QString error_;
    mutable qint64 inflated_ = 0;
    mutable QSet<QString> inflatedNames_;
};

}  // namespace platform
