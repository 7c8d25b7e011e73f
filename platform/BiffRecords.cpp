/*
 * Unpacks a workbook stream from its compound file and walks its records for formula results,
 * yes/no cells and the date system. CompoundFile::open must succeed before stream is called,
 * because it builds the tables that chain follows. RecordStream then runs through the globals,
 * which supply the cell formats and sheet offsets, and is moved to each sheet in turn. Damage is
 * reported by returning false, and the output may then be partly filled.
 */
#include "platform/BiffRecords.h"

#include "platform/SheetSources.h"

#include <cmath>
#include <cstring>

namespace platform {
namespace {

quint16 le16(const char* p) { return static_cast<quint16>(quint8(p[0]) | quint8(p[1]) << 8); }
quint32 le32(const char* p) { return quint32(le16(p)) | quint32(le16(p + 2)) << 16; }

// ---------------------------------------------------------------- compound file

constexpr quint32 kEndOfChain = 0xFFFFFFFEu;
// Larger numbers are markers such as free or end of chain, not sectors that can be read.
constexpr quint32 kMaxSector = 0xFFFFFFFAu;

class CompoundFile {
public:
    explicit CompoundFile(const QByteArray& file) : file_(file) {}

    bool open() {
        if (file_.size() < 512 || std::memcmp(file_.constData(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) != 0)
            return false;
        // Some writers cut the last sector short: it reads as if padded.
        const qsizetype whole = (file_.size() + 4095) / 4096 * 4096;
        // 4096 is a multiple of both sector sizes accepted below, so the padding can be done
        // before the size is known: 5000 bytes become 8192. The append works on this object's own
        // array, not the caller's.
        if (whole != file_.size()) file_.append(QByteArray(whole - file_.size(), '\0'));
        const char* h = file_.constData();
        const quint16 shift = le16(h + 0x1E);
        const quint16 miniShift = le16(h + 0x20);
        // Sectors of 512 or 4096 bytes are accepted. The mini shift must be 6 because stream()
        // reads the mini stream in fixed units of 64 bytes.
        if ((shift != 9 && shift != 12) || miniShift != 6) return false;
        sectorSize_ = 1 << shift;
        // The header takes the place of one sector and is not counted: 8192 bytes in sectors of
        // 512 give 15, numbered 0 to 14.
        sectorCount_ = static_cast<quint32>((file_.size() - sectorSize_) / sectorSize_);
        miniCutoff_ = le32(h + 0x38);
        // The allocation table: its sectors listed in the header, then in the chain of list sectors.
        const quint32 fatSectors = le32(h + 0x2C);
        // Keeps a damaged count from growing the list beyond what the file could hold.
        if (fatSectors > sectorCount_) return false;
        std::vector<quint32> fatList;
        for (int i = 0; i < 109 && fatList.size() < fatSectors; ++i) fatList.push_back(le32(h + 0x4C + 4 * i));
        quint32 list = le32(h + 0x44);
        for (quint32 steps = 0; fatList.size() < fatSectors; ++steps) {
            if (list > kMaxSector || list >= sectorCount_ || steps > sectorCount_) return false;
            const char* s = sector(list);
            // The last slot of a list sector links to the next one: with 512 bytes, 127 entries
            // and then the link at byte 508.
            const int perSector = sectorSize_ / 4 - 1;
            for (int i = 0; i < perSector && fatList.size() < fatSectors; ++i) fatList.push_back(le32(s + 4 * i));
            list = le32(s + 4 * perSector);
        }
        for (quint32 at : fatList) {
            if (at >= sectorCount_) return false;
            const char* s = sector(at);
            for (int i = 0; i < sectorSize_ / 4; ++i) fat_.push_back(le32(s + 4 * i));
        }
        // The directory is read with no known size, so it runs to the end marker.
        if (!chain(fat_, le32(h + 0x30), sectorSize_, -1, &directory_, false)) return false;
        // The mini stream (the root entry's stream) and its table.
        if (directory_.size() < 128) return false;
        const char* root = directory_.constData();
        QByteArray miniFat;
        if (!chain(fat_, le32(h + 0x3C), sectorSize_, -1, &miniFat, false)) return false;
        for (qsizetype i = 0; i + 4 <= miniFat.size(); i += 4) miniFatTable_.push_back(le32(miniFat.constData() + i));
        // The root entry comes first in the directory and holds the mini stream's start and size.
        // This step needs fat_ filled, and a size of 0 gives an empty mini stream without failing.
        return chain(fat_, le32(root + 0x74), sectorSize_, le32(root + 0x78), &miniStream_, false);
    }

    bool stream(const QString& wanted, QByteArray* out) const {
        for (qsizetype at = 0; at + 128 <= directory_.size(); at += 128) {
            const char* e = directory_.constData() + at;
            const quint16 nameBytes = le16(e + 0x40);
            // Type 2 marks a stream. The name length counts bytes including the closing zero
            // character, so "Workbook" has 18 and the loop below takes 8 characters.
            if (e[0x42] != 2 || nameBytes < 2 || nameBytes > 64) continue;
            QString name;
            for (int i = 0; i + 2 < nameBytes; i += 2) name += QChar(le16(e + i));
            if (name.compare(wanted, Qt::CaseInsensitive) != 0) continue;
            const quint32 size = le32(e + 0x78);
            const quint32 start = le32(e + 0x74);
            // Small streams are packed into the mini stream: with a cutoff of 4096, one of 4095
            // bytes is read there and one of 4096 from ordinary sectors.
            if (size < miniCutoff_) return chain(miniFatTable_, start, 64, size, out, true);
            return chain(fat_, start, sectorSize_, size, out, false);
        }
        return false;
    }

private:
    // The added 1 steps over the header, and the 64-bit product keeps large files from
    // overflowing. Callers check n against sectorCount_ first.
    const char* sector(quint32 n) const { return file_.constData() + (qint64(n) + 1) * sectorSize_; }

    // Follows a chain of sectors (of the file, or of the mini stream); `size` -1
    // reads to the chain's end. A loop, a sector outside the file or a chain
    // short of `size` is damage.
    bool chain(const std::vector<quint32>& table, quint32 start, int unit, qint64 size, QByteArray* out,
               bool mini) const {
        out->clear();
        const qint64 available = mini ? miniStream_.size() / unit : sectorCount_;
        // An impossible size is refused before anything is copied.
        if (size > qint64(available) * unit) return false;
        quint32 at = start;
        for (qint64 steps = 0; at != kEndOfChain; ++steps) {
            if (size >= 0 && out->size() >= size) break;
            // A chain without repeats cannot take more steps than there are units, so the step
            // count ends a loop.
            if (at > kMaxSector || at >= table.size() || qint64(at) >= available || steps > available) return false;
            if (mini) out->append(miniStream_.constData() + qint64(at) * unit, unit);
            else out->append(sector(at), unit);
            at = table[at];
        }
        // Whole units were appended: 100 bytes in units of 64 arrive as 128 and are cut back here.
        if (size >= 0) {
            if (out->size() < size) return false;
            out->truncate(size);
        }
        return true;
    }

    QByteArray file_;
    int sectorSize_ = 512;
    quint32 sectorCount_ = 0;
    quint32 miniCutoff_ = 4096;
    std::vector<quint32> fat_;
    std::vector<quint32> miniFatTable_;
    QByteArray directory_;
    QByteArray miniStream_;
};

// ---------------------------------------------------------------- records

constexpr quint16 kFormula = 0x0006, kEof = 0x000A, kDateMode = 0x0022, kContinue = 0x003C, kXf = 0x00E0,
                  kBoundSheet = 0x0085, kBoolErr = 0x0205, kString = 0x0207, kFormat = 0x041E, kBof = 0x0809;

struct Record {
    quint16 type = 0;
    QByteArray body;
};

class RecordStream {
public:
    explicit RecordStream(const QByteArray& stream) : s_(stream) {}
    void seek(qint64 at) { at_ = at; }
    bool next(Record* r) {
        // On failure the position stays where it was. Both the four-byte head and the body it
        // announces must fit.
        if (at_ + 4 > s_.size()) return false;
        r->type = le16(s_.constData() + at_);
        const quint16 length = le16(s_.constData() + at_ + 2);
        if (at_ + 4 + length > s_.size()) return false;
        r->body = QByteArray(s_.constData() + at_ + 4, length);
        at_ += 4 + length;
        return true;
    }
    // The type of the record that comes next, 0 at the end.
    quint16 peek() const { return at_ + 4 <= s_.size() ? le16(s_.constData() + at_) : 0; }

private:
    // Only a reference, so the array must outlive this reader.
    const QByteArray& s_;
    qint64 at_ = 0;
};

// A BIFF8 text: `count` characters from `at`, one or two bytes each by its flags
// byte, the rich-text runs and phonetic data skipped. Continues across CONTINUE
// bodies in `more`, each of which starts with its own flags byte.
bool unicodeText(const QByteArray& body, qsizetype at, quint32 count, const std::vector<QByteArray>& more,
                 QString* out) {
    out->clear();
    if (at >= body.size()) return count == 0;
    const quint8 flags = quint8(body[at++]);
    // Only the size fields are stepped over here; the runs and phonetic data follow the characters
    // and are never reached.
    if (flags & 0x08) at += 2;  // rich-text run count
    if (flags & 0x04) at += 4;  // phonetic size
    bool wide = flags & 0x01;
    const QByteArray* part = &body;
    std::size_t next = 0;
    while (static_cast<quint32>(out->size()) < count) {
        if (at >= part->size()) {
            if (next >= more.size()) return false;
            part = &more[next++];
            if (part->isEmpty()) return false;
            wide = quint8((*part)[0]) & 0x01;
            at = 1;
            continue;
        }
        if (wide) {
            // A two-byte character split between two bodies counts as damage.
            if (at + 2 > part->size()) return false;
            *out += QChar(le16(part->constData() + at));
            at += 2;
        } else {
            *out += QChar(quint8((*part)[at]));
            at += 1;
        }
    }
    return true;
}

}  // namespace

bool compoundFileStream(const QByteArray& file, const QString& streamName, QByteArray* stream) {
    CompoundFile cf(file);
    return cf.open() && cf.stream(streamName, stream);
}

bool readBiffExtras(const QByteArray& file, BiffWorkbookExtras* extras) {
    *extras = BiffWorkbookExtras();
    QByteArray stream;
    if (!compoundFileStream(file, QStringLiteral("Workbook"), &stream)) return false;
    RecordStream records(stream);
    Record r;
    // The stream has to open with a BOF record of version 0x0600, which is BIFF8.
    if (!records.next(&r) || r.type != kBof || r.body.size() < 4 || le16(r.body.constData()) != 0x0600) return false;

    // The globals: date system, number formats, cell formats, sheets.
    QHash<int, QString> formatCodes;
    // A cell names its format by the position of the XF record, so the order of this list matters.
    std::vector<FormatKind> xfKinds;
    std::vector<std::pair<QString, quint32>> sheets;
    while (records.next(&r) && r.type != kEof) {
        const char* b = r.body.constData();
        if (r.type == kDateMode && r.body.size() >= 2) {
            extras->date1904 = le16(b) == 1;
        } else if (r.type == kFormat && r.body.size() >= 5) {
            QString code;
            if (unicodeText(r.body, 4, le16(b + 2), {}, &code)) formatCodes.insert(le16(b), code);
        } else if (r.type == kXf && r.body.size() >= 4) {
            const int id = le16(b + 2);
            // The code is found only if its FORMAT record came earlier; otherwise formatKind gets
            // the number with an empty code.
            xfKinds.push_back(formatKind(id, formatCodes.value(id)));
        } else if (r.type == kBoundSheet && r.body.size() >= 8) {
            QString name;
            // Type 0 is a worksheet; chart and macro sheets are left out. The first four bytes
            // give the offset of the sheet's own BOF.
            if (quint8(b[5]) == 0 && unicodeText(r.body, 7, quint8(b[6]), {}, &name))
                sheets.emplace_back(name, le32(b));
        }
    }

    for (const auto& [name, offset] : sheets) {
        // Created before reading, so a sheet without such cells still gets an entry with an empty
        // list.
        std::vector<BiffCell>& cells = extras->sheets[name];
        // The offset comes from the file; one past the end makes next() fail, and with it the
        // whole read.
        records.seek(offset);
        if (!records.next(&r) || r.type != kBof) return false;
        int depth = 1;  // charts and other sub-streams nest their own BOF and EOF
        while (depth > 0 && records.next(&r)) {
            const char* b = r.body.constData();
            if (r.type == kBof) ++depth;
            else if (r.type == kEof) --depth;
            // Cells inside a nested chart do not belong to the sheet and are passed over.
            if (depth != 1) continue;
            if (r.type == kBoolErr && r.body.size() >= 8) {
                BiffCell cell{le16(b), le16(b + 2), {}, false};
                if (b[7] == 0) cell.value = b[6] != 0;  // an error value stays empty
                cells.push_back(cell);
            } else if (r.type == kFormula && r.body.size() >= 20) {
                BiffCell cell{le16(b), le16(b + 2), {}, false};
                const quint16 xf = le16(b + 4);
                const char* result = b + 6;
                // The eight result bytes are a double unless the last two are 0xFFFF, a pattern no
                // finite number has. In that case the first byte tells the kind of result.
                if (le16(result + 6) != 0xFFFF) {
                    double number;
                    std::memcpy(&number, result, sizeof number);
                    // A format position outside the list is treated as a plain number.
                    const FormatKind kind = xf < xfKinds.size() ? xfKinds[xf] : NotDate;
                    if (!std::isfinite(number)) cell.unreadable = true;
                    else cell.value = kind == NotDate ? QVariant(number) : serialValue(number, kind, extras->date1904);
                } else if (result[0] == 0) {
                    // Text: in the STRING record that follows (after a shared or array formula, if any).
                    while (records.peek() == 0x04BC || records.peek() == 0x0221 || records.peek() == 0x0236)
                        records.next(&r);
                    Record text;
                    std::vector<QByteArray> more;
                    // peek() comes first so that a record of another type is left for the main
                    // loop, which would otherwise miss a cell.
                    if (records.peek() == kString && records.next(&text) && text.body.size() >= 3) {
                        Record c;
                        while (records.peek() == kContinue && records.next(&c)) more.push_back(c.body);
                        QString value;
                        if (unicodeText(text.body, 2, le16(text.body.constData()), more, &value)) cell.value = value;
                        else cell.unreadable = true;
                    } else {
                        cell.unreadable = true;
                    }
                } else if (result[0] == 1) {
                    cell.value = result[2] != 0;
                } else if (result[0] != 2 && result[0] != 3) {
                    cell.unreadable = true;  // 2 an error and 3 an empty text stay empty
                }
                // Added even when empty or unreadable, so the caller can tell a failed result from
                // a cell that is not listed.
                cells.push_back(cell);
            }
        }
        // The records ran out before the sheet's closing EOF, so the stream is cut short.
        if (depth > 0) return false;
    }
    return true;
}

}  // namespace platform
