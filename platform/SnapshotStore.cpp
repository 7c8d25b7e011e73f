/*
 * Hands out and takes back the memory behind snapshots, and implements the byte store for their
 * texts. Blocks are taken from a mutex-guarded pool or mapped on a miss; the first-block helpers
 * choose between that pool and malloc by a flag the owner must remember. ByteArena appends into
 * its last chunk and turns a position into an offset through its slot table. Only the pool is
 * locked here, not an arena.
 */
#include "platform/SnapshotStore.h"

#include "platform/DbError.h"

#include <sys/mman.h>

#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

namespace platform::snapshot {

namespace {

// Idle blocks kept for the next snapshot: enough for a list of 100,000 lines,
// small beside what a desktop has, and given back to the system beyond that.
constexpr size_t PoolLimit = 64;

struct PooledBlock {
    void* block;
    size_t bytes;
};
std::mutex poolMutex;
// Call only with poolMutex held, and keep no reference past the lock.
std::vector<PooledBlock>& pool() {
    static std::vector<PooledBlock> blocks;
    return blocks;
}

void* mapBlock(size_t bytes) {
    // One call maps and populates the whole block, rather than a fault per page.
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return p;
}

}  // namespace

// A reused block still holds its former bytes, so callers must write before they read. The lock
// ends before mapBlock, so a slow mapping does not hold up other threads.
void* takeBlock(size_t bytes) {
    {
        std::lock_guard lock(poolMutex);
        // The latest block of the size asked for: the likeliest still in the caches.
        for (size_t i = pool().size(); i-- > 0;) {
            if (pool()[i].bytes != bytes) continue;
            void* b = pool()[i].block;
            pool().erase(pool().begin() + static_cast<std::ptrdiff_t>(i));
            return b;
        }
    }
    return mapBlock(bytes);
}

// `bytes` must be the size the block was taken with: it is the key for reuse and the length
// unmapped.
void giveBlock(void* block, size_t bytes) {
    {
        std::lock_guard lock(poolMutex);
        if (pool().size() < PoolLimit) {
            pool().push_back({block, bytes});
            return;
        }
    }
    ::munmap(block, bytes);
}

int pooledBlocks() {
    std::lock_guard lock(poolMutex);
    return static_cast<int>(pool().size());
}

// The new block is obtained before the old one is released, so a failed allocation leaves the old
// block intact. `used` must fit in `bytes`.
char* growFirstBlock(char* old, size_t oldBytes, bool oldPooled, size_t used, size_t bytes, bool pooled) {
    char* block = pooled ? static_cast<char*>(takeBlock(bytes)) : static_cast<char*>(std::malloc(bytes));
    if (!block) throw std::bad_alloc();
    if (old) {
        std::memcpy(block, old, used);
        releaseFirstBlock(old, oldBytes, oldPooled);
    }
    return block;
}

void releaseFirstBlock(char* block, size_t bytes, bool pooled) {
    if (pooled) giveBlock(block, bytes);
    else std::free(block);
}

void ByteArena::clear() {
    for (const Chunk& c : chunks_) {
        if (c.pooled) giveBlock(c.base, BlockBytes);
        else std::free(c.base);
    }
    chunks_.clear();
    slots_.clear();
    used_ = capacity_ = 0;
    // Pointers taken from at() are now dangling, so the count must change here too.
    ++moves_;
}

quint32 ByteArena::append(const char* data, size_t length) {
    if (length == 0) return 0;
    // The first chunk starts small and grows (offsets into it stay valid) until it is a full block.
    const bool firstGrows = chunks_.empty() ? length <= FirstBlockLimit
                                            : chunks_.size() == 1 && !chunks_[0].pooled && capacity_ < BlockBytes &&
                                                  used_ + length <= BlockBytes;
    if (firstGrows && (chunks_.empty() || capacity_ - used_ < length)) {
        // Capacities run 4096, 16384, 65536; the next step, 262144, is past FirstBlockLimit and
        // becomes a full block.
        size_t bytes = std::max<size_t>({capacity_ * 4, used_ + length, 4096});
        if (bytes > FirstBlockLimit) bytes = BlockBytes;
        char* old = chunks_.empty() ? nullptr : chunks_[0].base;
        ++moves_;
        char* block = growFirstBlock(old, capacity_, chunks_.empty() ? false : chunks_[0].pooled, used_, bytes,
                                     bytes == BlockBytes);
        if (chunks_.empty()) {
            chunks_.push_back({block, 0, false});
            slots_.push_back(0);
        } else {
            chunks_[0].base = block;
        }
        chunks_[0].pooled = bytes == BlockBytes;
        capacity_ = bytes;
    } else if (chunks_.empty() || capacity_ - used_ < length) {
        const bool pooled = length <= BlockBytes;
        // Offset space is handed out in whole BlockBytes: a piece of 2.5 MiB takes 3 slots, all
        // naming the same chunk, and the next chunk starts at a fresh slot.
        const size_t spans = pooled ? 1 : (length + BlockBytes - 1) >> BlockShift;
        // At most 4096 slots, since 4096 times 1 MiB is all a 32-bit offset can reach. Checked
        // before allocating, so the throw leaks nothing.
        if (slots_.size() + spans > (size_t{1} << (32 - BlockShift)))
            throw DbError(QStringLiteral("记录集太大，无法读入内存。"));
        char* base = pooled ? static_cast<char*>(takeBlock(BlockBytes)) : static_cast<char*>(std::malloc(length));
        if (!base) throw std::bad_alloc();
        const quint32 start = static_cast<quint32>(slots_.size() << BlockShift);
        chunks_.push_back({base, start, pooled});
        slots_.insert(slots_.end(), spans, static_cast<quint32>(chunks_.size() - 1));
        used_ = 0;
        capacity_ = pooled ? BlockBytes : length;
    }
    const Chunk& c = chunks_.back();
    std::memcpy(c.base + used_, data, length);
    const quint32 offset = c.start + static_cast<quint32>(used_);
    used_ += length;
    return offset;
}

}  // namespace platform::snapshot
