#include "core/table_memory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#if defined(__unix__)
#include <sys/mman.h>
#endif

namespace {
// Below this a sweep is quicker than giving the pages back and faulting them in.
constexpr size_t SWEEP_LIMIT = size_t(64) << 20;
}  // namespace

TableMemory::TableMemory(size_t bytes) {
    if (bytes == 0) return;
#if defined(__unix__) && defined(MAP_ANONYMOUS)
    // Map enough to cut an aligned block out of it, then return the ends.
    const size_t total = bytes + ALIGNMENT;
    if (total < bytes) return;
    void* raw = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return;
    const auto start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + ALIGNMENT - 1) & ~uintptr_t(ALIGNMENT - 1);
    if (aligned > start) munmap(raw, aligned - start);
    const size_t tail = total - (aligned - start) - bytes;
    if (tail) munmap(reinterpret_cast<void*>(aligned + bytes), tail);
    base = reinterpret_cast<void*>(aligned);
    length = bytes;
    mapped = true;
#if defined(MADV_HUGEPAGE)
    madvise(base, length, MADV_HUGEPAGE);  // a hint: refused, 4 KiB pages serve
#endif
#else
    const size_t rounded = (bytes + ALIGNMENT - 1) / ALIGNMENT * ALIGNMENT;
    if (rounded < bytes) return;
    base = std::aligned_alloc(ALIGNMENT, rounded);
    if (!base) return;
    length = bytes;
    std::memset(base, 0, length);
#endif
}

void TableMemory::release() {
    if (!base) return;
#if defined(__unix__) && defined(MAP_ANONYMOUS)
    if (mapped) munmap(base, length);
#endif
    if (!mapped) std::free(base);
    base = nullptr;
    length = 0;
    mapped = false;
}

TableMemory::~TableMemory() { release(); }

TableMemory::TableMemory(TableMemory&& o) noexcept
    : base(std::exchange(o.base, nullptr)),
      length(std::exchange(o.length, 0)),
      mapped(std::exchange(o.mapped, false)) {}

TableMemory& TableMemory::operator=(TableMemory&& o) noexcept {
    if (this != &o) {
        release();
        base = std::exchange(o.base, nullptr);
        length = std::exchange(o.length, 0);
        mapped = std::exchange(o.mapped, false);
    }
    return *this;
}

void TableMemory::zero() {
    if (!base) return;
#if defined(__unix__) && defined(MADV_DONTNEED)
    // Private anonymous pages read as zero again after MADV_DONTNEED.
    if (mapped && length > SWEEP_LIMIT && madvise(base, length, MADV_DONTNEED) == 0) return;
#endif
    std::memset(base, 0, length);
}
