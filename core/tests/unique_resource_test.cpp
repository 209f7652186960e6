/*
 * Tests the owner template with plain integers as resources: its close call appends each value to
 * a shared list, so the tests can compare what was closed and in which order. ScopeExit is checked
 * by counting its runs.
 */
#include "core/unique_resource.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "core/scope_exit.h"

namespace {

std::vector<int> g_closed;

void RecordClose(int value) {
    g_closed.push_back(value);
}

// Serves only as a template argument for a pointer type; the test never closes anything through
// it.
void ForgetPointer(char*) {}

using Owned = UniqueResource<ClosedBy<int, &RecordClose, -1>>;

class UniqueResourceTest : public testing::Test {
  protected:
    // The list outlives each test, so it is emptied before the next one.
    void SetUp() override { g_closed.clear(); }
};

}  // namespace

TEST_F(UniqueResourceTest, ClosesWhatItHoldsOnceAndNothingElse) {
    {
        const Owned empty;
        const Owned invalid(-1);
        // Zero is an ordinary value here, because this owner's invalid value is -1.
        const Owned zero(0);
        EXPECT_FALSE(empty);
        EXPECT_FALSE(invalid);
        EXPECT_TRUE(zero);
    }
    EXPECT_EQ(g_closed, std::vector<int>{0});
}

TEST_F(UniqueResourceTest, MoveHandsOverWithoutClosing) {
    {
        Owned first(3);
        Owned second(std::move(first));
        EXPECT_FALSE(first);
        EXPECT_EQ(second.get(), 3);
        EXPECT_TRUE(g_closed.empty());
        Owned third(4);
        // The 4 that third held is closed at once, and 3 moves in without being closed.
        third = std::move(second);
        EXPECT_EQ(g_closed, std::vector<int>{4});
        EXPECT_EQ(third.get(), 3);
    }
    EXPECT_EQ(g_closed, (std::vector<int>{4, 3}));
}

TEST_F(UniqueResourceTest, ReleaseGivesUpAndResetClosesThePrevious) {
    Owned owned(5);
    EXPECT_EQ(owned.release(), 5);
    EXPECT_FALSE(owned);
    owned.reset(6);
    owned.reset(7);
    // 5 is missing because release gave it up; resetting to 7 closed 6.
    EXPECT_EQ(g_closed, std::vector<int>{6});
    owned.reset();
    EXPECT_EQ(g_closed, (std::vector<int>{6, 7}));
    EXPECT_EQ(owned.get(), -1);
}

TEST(ClosedBy, PointerOwnsNothingWhenNullOrAllBitsSet) {
    EXPECT_EQ((ClosedBy<char*, &ForgetPointer>::Invalid()), nullptr);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(ClosedBy<char*, &ForgetPointer, -1>::Invalid()), -1);
}

TEST(ScopeExit, RunsOnceWhenTheScopeEnds) {
    int runs = 0;
    {
        const ScopeExit count([&runs] { ++runs; });
        EXPECT_EQ(runs, 0);
    }
    EXPECT_EQ(runs, 1);
}
