/*
 * Keeps returned blocks in linked free lists, one per rounded size, with the link stored inside
 * the free block itself. Allocate and Release round the byte count alike, so a block returns to
 * the list that serves its size. Only Release creates lists; Allocate turns to the heap when its
 * list is missing or empty.
 */
#include "engine/core/BlockPool.h"

#include <new>

namespace Tamberlo::Engine {

BlockPool::~BlockPool() {
    for (SizeClass& c : classes_)
        while (FreeBlock* block = c.head) {
            // The link lies in the block, so it is read before the block is freed.
            c.head = block->next;
            ::operator delete(block);
        }
}

std::size_t BlockPool::Rounded(std::size_t bytes) {
    // A free block holds the link to the next one; and nearby sizes share one list.
    constexpr std::size_t kGrain = alignof(std::max_align_t);
    const std::size_t atLeast = bytes < sizeof(FreeBlock) ? sizeof(FreeBlock) : bytes;
    // Rounds up to a whole grain: with a grain of 16, both 20 and 24 become 32.
    return (atLeast + kGrain - 1) / kGrain * kGrain;
}

BlockPool::SizeClass* BlockPool::ClassOf(std::size_t bytes) {
    for (SizeClass& c : classes_)
        if (c.bytes == bytes)
            return &c;
    return nullptr;
}

void* BlockPool::Allocate(std::size_t bytes) {
    const std::size_t size = Rounded(bytes);
    if (SizeClass* c = ClassOf(size); c && c->head) {
        FreeBlock* block = c->head;
        c->head = block->next;
        --c->count;
        return block;
    }
    return ::operator new(size);
}

void BlockPool::Release(void* block, std::size_t bytes) noexcept {
    if (!block)
        return;
    const std::size_t size = Rounded(bytes);
    SizeClass* c = ClassOf(size);
    if (!c) {
        try {
            // Growing the vector can throw, and this function is noexcept, so on failure the block
            // goes back to the heap.
            classes_.push_back({size, nullptr, 0});
        } catch (...) {
            ::operator delete(block);
            return;
        }
        c = &classes_.back();
    }
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = c->head;
    c->head = freed;
    ++c->count;
}

std::size_t BlockPool::freeBlockCount() const {
    std::size_t total = 0;
    for (const SizeClass& c : classes_) total += c.count;
    return total;
}

}  // namespace Tamberlo::Engine
