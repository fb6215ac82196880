#pragma once

#include <cstddef>
#include <new>

#include "engine/core/BlockPool.h"

namespace Tamberlo::Engine {

/// A standard allocator that takes single objects from a BlockPool (node containers: std::map,
/// std::set, std::list) and larger arrays from the heap. Copies share the pool, which must outlive
/// the container.
template <class T>
class PoolAllocator {
public:
    using value_type = T;

    /// Allocates from pool.
    explicit PoolAllocator(BlockPool& pool) noexcept : pool_(&pool) {}
    /// The same pool, for another type (containers rebind to their node type).
    template <class U>
    PoolAllocator(const PoolAllocator<U>& other) noexcept : pool_(other.pool()) {}

    /// Room for n objects of T.
    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= alignof(std::max_align_t), "pool blocks have ordinary alignment");
        if (n == 1)
            return static_cast<T*>(pool_->Allocate(sizeof(T)));
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    /// Gives back what allocate(n) returned.
    void deallocate(T* p, std::size_t n) noexcept {
        if (n == 1)
            pool_->Release(p, sizeof(T));
        else
            ::operator delete(p);
    }
    /// The pool the objects come from.
    BlockPool* pool() const noexcept { return pool_; }

    /// Allocators of one pool are interchangeable.
    template <class U>
    bool operator==(const PoolAllocator<U>& other) const noexcept {
        return pool_ == other.pool();
    }

private:
    BlockPool* pool_;
};

}  // namespace Tamberlo::Engine
