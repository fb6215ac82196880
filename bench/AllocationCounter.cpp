/*
 * Replaces the global allocation operators of the program it is linked into, so that allocations
 * made through new can be counted. The throwing forms of new go through AllocateOrThrow and the
 * nothrow forms call Allocate directly, so both reach the one shared counter. Every form of delete
 * ends in std::free. Callers read the running total before and after a piece of work and subtract.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Relaxed order is enough for a plain tally: no other data is published through it.
std::atomic<std::int64_t> allocations{0};

void* Allocate(std::size_t size, std::size_t alignment) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which AllocateOrThrow would take for exhausted memory.
    if (size == 0)
        size = 1;
    // aligned_alloc is given a size rounded up to a multiple of the alignment: 100 bytes at 64
    // become 163 / 64 * 64 = 128.
    void* p = alignment > alignof(std::max_align_t)
                  ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                  : std::malloc(size);
    return p;
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
    if (void* p = Allocate(size, alignment))
        return p;
    throw std::bad_alloc();
}

}  // namespace

namespace Tamberlo::Bench {

std::int64_t AllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

}  // namespace Tamberlo::Bench

void* operator new(std::size_t size) {
    return AllocateOrThrow(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size) {
    return AllocateOrThrow(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
// free accepts null and blocks from both malloc and aligned_alloc, so the size and alignment
// overloads can ignore their extra arguments.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
