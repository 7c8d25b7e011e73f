#pragma once
// Storage of a recordset's snapshot: rows of cells and the bytes of their texts.
// A small snapshot lives in one small first block that grows fourfold as needed;
// past FirstBlockLimit the first block becomes a full block and further blocks are
// added whole, never moved or copied. A full block of rows holds a power of two of
// them in just the pages they need (at most 1 MiB), so no part of it stays unused.
// Full blocks come from and go back to a small process-wide pool, kept by size, so
// opening the same large query again reuses memory whose pages are already mapped
// instead of faulting in fresh pages one by one.
#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace platform::snapshot {

constexpr int BlockShift = 20;
constexpr size_t BlockBytes = size_t{1} << BlockShift;
// Up to this size the first block is an ordinary allocation of just the room needed.
constexpr size_t FirstBlockLimit = 64 * 1024;

// A block of `bytes` (a multiple of the page size, at most BlockBytes) from the
// pool, or newly mapped with its pages populated.
void* takeBlock(size_t bytes);
// Back to the pool; beyond the pool's limit the block is unmapped.
void giveBlock(void* block, size_t bytes);
// How many blocks the pool holds now (for tests).
int pooledBlocks();

// A first block of `bytes` (a full block of `fullBytes` from the pool when it is
// that large), holding the `used` bytes of `old`, which is released.
char* growFirstBlock(char* old, size_t oldBytes, bool oldPooled, size_t used, size_t bytes, bool pooled);
void releaseFirstBlock(char* block, size_t bytes, bool pooled);
// `bytes` rounded up to whole pages.
constexpr size_t pageRounded(size_t bytes) { return (bytes + 4095) & ~size_t{4095}; }

// Fixed-width rows of trivially copyable cells, a power-of-two number of rows
// per block so that finding a cell is a shift and a mask.
template <class T>
class RowBlocks {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    RowBlocks() = default;
    RowBlocks(const RowBlocks&) = delete;
    RowBlocks& operator=(const RowBlocks&) = delete;
    ~RowBlocks() { clear(); }

    // Empties the store and sets the row width.
    void reset(int columns) {
        clear();
        columns_ = columns > 0 ? columns : 1;
        const size_t rowsFit = BlockBytes / rowBytes();
        shift_ = 0;
        while ((size_t{2} << shift_) <= rowsFit) ++shift_;
        mask_ = (size_t{1} << shift_) - 1;
        blockBytes_ = pageRounded((mask_ + 1) * rowBytes());
    }
    void clear() {
        for (size_t i = 0; i < blocks_.size(); ++i) {
            if (i == 0) releaseFirstBlock(static_cast<char*>(blocks_[0]), firstBytes_, firstPooled_);
            else giveBlock(blocks_[i], blockBytes_);
        }
        blocks_.clear();
        rows_ = 0;
        firstRows_ = 0;
        firstBytes_ = 0;
        firstPooled_ = false;
    }
    size_t rows() const { return rows_; }
    // Room for one more row at the end; the caller writes every cell of it.
    T* appendRow() {
        if (rows_ <= mask_) {
            if (rows_ == firstRows_) growFirst();
        } else if ((rows_ & mask_) == 0) {
            blocks_.push_back(takeBlock(blockBytes_));
        }
        T* row = rowAt(rows_);
        ++rows_;
        return row;
    }
    T* rowAt(size_t row) {
        return static_cast<T*>(blocks_[row >> shift_]) + (row & mask_) * static_cast<size_t>(columns_);
    }
    const T* rowAt(size_t row) const {
        return static_cast<const T*>(blocks_[row >> shift_]) + (row & mask_) * static_cast<size_t>(columns_);
    }

private:
    size_t rowBytes() const { return sizeof(T) * static_cast<size_t>(columns_); }
    void growFirst() {
        const size_t fullRows = mask_ + 1;
        size_t rows = std::max<size_t>(firstRows_ * 4, std::max<size_t>(1, 4096 / rowBytes()));
        if (rows >= fullRows || rows * rowBytes() > FirstBlockLimit) rows = fullRows;
        const bool pooled = rows == fullRows;
        const size_t bytes = pooled ? blockBytes_ : rows * rowBytes();
        char* old = blocks_.empty() ? nullptr : static_cast<char*>(blocks_[0]);
        char* block = growFirstBlock(old, firstBytes_, firstPooled_, rows_ * rowBytes(), bytes, pooled);
        if (blocks_.empty()) blocks_.push_back(block);
        else blocks_[0] = block;
        firstRows_ = rows;
        firstBytes_ = bytes;
        firstPooled_ = pooled;
    }

    std::vector<void*> blocks_;
    size_t rows_ = 0;
    size_t firstRows_ = 0;  // rows the first block has room for
    size_t firstBytes_ = 0;
    bool firstPooled_ = false;
    size_t blockBytes_ = 0;  // of a full block
    int columns_ = 1;
    int shift_ = 0;
    size_t mask_ = 0;
};

// Bytes appended one after another and found again by a 32-bit offset. Each
// piece stays whole inside one chunk: small pieces share pooled blocks, a piece
// larger than a block (a picture) gets a chunk of its own.
class ByteArena {
public:
    ByteArena() = default;
    ByteArena(const ByteArena&) = delete;
    ByteArena& operator=(const ByteArena&) = delete;
    ~ByteArena() { clear(); }

    void clear();
    // The offset of the copy; throws DbError when a snapshot outgrows 4 GiB.
    quint32 append(const char* data, size_t length);
    // Changes whenever bytes already appended move (the small first chunk growing):
    // a pointer taken from at() stays good while this stays the same.
    quint32 moves() const { return moves_; }
    const char* at(quint32 offset, quint32 length) const {
        if (length == 0) return "";
        const Chunk& c = chunks_[slots_[offset >> BlockShift]];
        return c.base + (offset - c.start);
    }

private:
    struct Chunk {
        char* base;
        quint32 start;  // offset of the chunk's first byte
        bool pooled;
    };
    std::vector<Chunk> chunks_;
    std::vector<quint32> slots_;  // chunk of each BlockBytes of the offset space
    size_t used_ = 0;             // bytes used in the last chunk
    size_t capacity_ = 0;         // bytes in the last chunk
    quint32 moves_ = 0;
};

}  // namespace platform::snapshot
