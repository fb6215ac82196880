/*
 * Checks a pool that hands released blocks out again by size, first directly and then through the
 * allocator that lets standard containers take their nodes from it. freeBlockCount() is the main
 * probe: a release raises it and a reuse lowers it. Pointer comparisons show which block came
 * back.
 */
#include "engine/core/BlockPool.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/core/PoolAllocator.h"

namespace Tamberlo::Engine::Testing {
namespace {

TEST(BlockPoolTest, AGivenBackBlockServesTheNextRequestOfItsSize) {
    BlockPool pool;
    void* first = pool.Allocate(40);
    void* other = pool.Allocate(200);
    pool.Release(first, 40);
    EXPECT_EQ(pool.freeBlockCount(), 1u);
    void* large = pool.Allocate(200);
    EXPECT_NE(large, first) << "another size has its own list";
    EXPECT_EQ(pool.Allocate(40), first);
    EXPECT_EQ(pool.freeBlockCount(), 0u);
    pool.Release(other, 200);
    pool.Release(first, 40);
    pool.Release(large, 200);
    EXPECT_EQ(pool.freeBlockCount(), 3u);
    // Releasing null is allowed and adds nothing to the free blocks.
    pool.Release(nullptr, 40);
    EXPECT_EQ(pool.freeBlockCount(), 3u);
}

TEST(BlockPoolTest, TinyBlocksStillHoldTheirLink) {
    BlockPool pool;
    // A spare block of one byte must still carry the link to the next spare one, so two of them
    // are released to form a chain.
    auto* one = static_cast<char*>(pool.Allocate(1));
    auto* two = static_cast<char*>(pool.Allocate(1));
    one[0] = 'a';
    two[0] = 'b';
    pool.Release(one, 1);
    pool.Release(two, 1);
    void* again = pool.Allocate(1);
    void* last = pool.Allocate(1);
    // The block released last comes out first.
    EXPECT_EQ(again, two);
    EXPECT_EQ(last, one);
    pool.Release(again, 1);
    pool.Release(last, 1);
}

// A map that keeps gaining and losing entries: after the first round every node comes from the
// pool, and the map stays correct.
TEST(BlockPoolTest, MapNodesAreReusedAcrossInsertAndEraseRounds) {
    // Declared before the map, so it is destroyed after the map and its nodes.
    BlockPool pool;
    using Alloc = PoolAllocator<std::pair<const int, std::string>>;
    std::map<int, std::string, std::less<int>, Alloc> map{Alloc(pool)};
    for (int round = 0; round < 4; ++round) {
        // Since 7 and 10 share no factor, the keys 0, 7, 4, 1, 8, 5, 2, 9, 6, 3 come out of order
        // but without duplicates.
        for (int i = 0; i < 10; ++i) map.emplace(i * 7 % 10, std::to_string(round));
        ASSERT_EQ(map.size(), 10u);
        EXPECT_EQ(pool.freeBlockCount(), 0u) << "round " << round << " took every spare node";
        int expected = 0;
        for (const auto& [key, value] : map) {
            EXPECT_EQ(key, expected++);
            EXPECT_EQ(value, std::to_string(round));
        }
        // Even keys go first, so the nodes return in a different order than they were taken.
        for (int i = 0; i < 10; i += 2) map.erase(i);
        for (auto it = map.begin(); it != map.end();) it = map.erase(it);
        EXPECT_EQ(pool.freeBlockCount(), 10u);
    }
}

TEST(BlockPoolTest, ArraysComeFromTheHeapAndAllocatorsOfOnePoolCompareEqual) {
    BlockPool pool;
    PoolAllocator<int> ints(pool);
    int* many = ints.allocate(8);
    for (int i = 0; i < 8; ++i) many[i] = i;
    ints.deallocate(many, 8);
    // Eight ints were requested in one call, and such an array bypasses the free lists.
    EXPECT_EQ(pool.freeBlockCount(), 0u);
    PoolAllocator<double> doubles(ints);
    EXPECT_TRUE(ints == doubles);
    BlockPool otherPool;
    EXPECT_FALSE(ints == PoolAllocator<int>(otherPool));
    std::set<int, std::less<int>, PoolAllocator<int>> set{PoolAllocator<int>(pool)};
    set.insert({3, 1, 2});
    set.clear();
    // A set allocates one node at a time, so its three nodes do land in the pool.
    EXPECT_EQ(pool.freeBlockCount(), 3u);
}

}  // namespace
}  // namespace Tamberlo::Engine::Testing
