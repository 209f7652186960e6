#include "core/position_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>

TEST(PositionList, ReserveGivesExactlyTheCapacityAskedFor) {
    PositionList list;
    EXPECT_EQ(list.Capacity(), 0u);
    list.Reserve(4096);
    EXPECT_EQ(list.Capacity(), 4096u);
    list.Reserve(100);
    EXPECT_EQ(list.Capacity(), 4096u);
}

TEST(PositionList, GrowingKeepsEveryEntryInOrder) {
    PositionList list;
    list.Reserve(3);
    for (int32_t i = 0; i < 100000; ++i)
        list.PushBack(i * 7);
    ASSERT_EQ(list.Size(), 100000u);
    for (int32_t i = 0; i < 100000; ++i)
        ASSERT_EQ(list[static_cast<size_t>(i)], i * 7) << i;
    list.Clear();
    EXPECT_EQ(list.Size(), 0u);
    EXPECT_GE(list.Capacity(), 100000u);
}

TEST(PositionList, MakeRoomLeavesSpareRoomAfterTheEntries) {
    PositionList list;
    list.PushBack(1);
    list.MakeRoom(1000);
    EXPECT_GE(list.Capacity() - list.Size(), 1000u);
    EXPECT_EQ(list[0], 1);
}

TEST(PositionList, ImpossibleSizeFailsAsOutOfMemoryAndKeepsTheList) {
    PositionList list;
    list.PushBack(5);
    EXPECT_THROW(list.Reserve(SIZE_MAX / 2), std::bad_alloc);
    EXPECT_EQ(list.Size(), 1u);
    EXPECT_EQ(list[0], 5);
}

// Row starts index the field list with signed 32-bit values, so 2^31 entries cannot be addressed:
// a row of that many fields fails as out of memory instead of counting as a negative width.
TEST(PositionList, MoreEntriesThanSigned32BitIndexesReachFailAsOutOfMemory) {
    PositionList list;
    list.PushBack(5);
    EXPECT_THROW(list.Reserve(size_t{1} << 31), std::bad_alloc);
    EXPECT_EQ(list.Size(), 1u);
    EXPECT_EQ(list[0], 5);
}
