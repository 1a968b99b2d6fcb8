#pragma once
#include <cstddef>

// Owns the memory of a large table: zero-filled, aligned to 2 MiB (so also to
// cache lines), backed by huge pages where the system offers them. Memory
// from the system comes zeroed, so neither allocating nor emptying a table
// sweeps it: a table of any size is ready at once.
class TableMemory {
  public:
    static constexpr size_t ALIGNMENT = size_t(2) << 20;

    TableMemory() = default;
    // `bytes` zero bytes, or empty (null data) when the system refuses them.
    explicit TableMemory(size_t bytes);
    ~TableMemory();
    TableMemory(TableMemory&& o) noexcept;
    TableMemory& operator=(TableMemory&& o) noexcept;
    TableMemory(const TableMemory&) = delete;
    TableMemory& operator=(const TableMemory&) = delete;

    void* data() const { return base; }
    size_t size() const { return length; }
    // Every byte zero again: small tables are swept, large ones get fresh
    // pages from the system (handed out zeroed when first touched).
    void zero();

  private:
    void release();
    void* base = nullptr;
    size_t length = 0;
    bool mapped = false;  // from mmap (else from the aligned heap)
};
