#pragma once

#include <cstddef>
#include <vector>

namespace Tamberlo::Engine {

/// Memory blocks kept for reuse, by size: a block given back is handed out again for the next
/// request of the same size instead of going back to the heap, so a container that keeps
/// inserting and erasing nodes (a map of touching pairs) stops allocating once it has been as
/// large as it gets. Every block is freed with the pool. Not thread-safe.
class BlockPool {
public:
    BlockPool() = default;
    /// Frees every block given back; blocks still handed out must not be used afterwards.
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    /// A block of at least bytes bytes (bytes > 0), aligned for any ordinary type.
    void* Allocate(std::size_t bytes);
    /// Takes back a block that Allocate(bytes) handed out, with the same size.
    void Release(void* block, std::size_t bytes) noexcept;
    /// Blocks given back and waiting for reuse.
    std::size_t freeBlockCount() const;

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    struct SizeClass {
        std::size_t bytes;
        FreeBlock* head;
        std::size_t count;
    };
    static std::size_t Rounded(std::size_t bytes);
    SizeClass* ClassOf(std::size_t bytes);

    std::vector<SizeClass> classes_;  // few sizes: searched in order
};

}  // namespace Tamberlo::Engine
