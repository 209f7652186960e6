// Claims of memory as the sites planned at once make them: what fits beside the others, waiting for a
// claim that is being worked on, refusing when nothing could free memory; and a table's load, whose
// claim must cover what the load holds, counted by the allocator.

#include "core/memory_claim.h"

#include <gtest/gtest.h>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <new>
#include <string>
#include <thread>

#include "core/table_load.h"
#include "core/tests/memory_calls.h"
#include "test_support/temp_folder.h"

namespace {

constexpr uint64_t kMiB = uint64_t{1} << 20;

// The fake system's memory: what the process may have in all, less what the test says is allocated.
uint64_t g_available = 0;
std::atomic<uint64_t> g_allocated{0};
std::atomic<int> g_asked{0};  // how often the system was asked

class FixedMemory {
  public:
    explicit FixedMemory(uint64_t bytes) {
        g_available = bytes;
        g_allocated = 0;
        g_asked = 0;
        m_calls.Calls().availableMemory = [] {
            ++g_asked;
            return g_available - std::min<uint64_t>(g_available, g_allocated);
        };
    }

  private:
    ScopedMemoryCalls m_calls;
};

// A claim and then the allocation it was for, as the loads make them.
void ClaimAndAllocate(uint64_t bytes) {
    ClaimMemory(bytes);
    g_allocated += bytes;
}

TEST(MemoryClaim, ClaimsCountBesideOneAnotherAndAreGivenBack) {
    const FixedMemory memory(100 * kMiB);
    {
        MemoryClaim claim;
        ClaimAndAllocate(60 * kMiB);
        ClaimMemory(kMiB - 1);  // too small to ask about
        EXPECT_EQ(claim.Bytes(), 60 * kMiB);
        EXPECT_EQ(ClaimedMemory(), 60 * kMiB);
        // Alone, a claim beyond what is left is refused at once: nothing could give memory back.
        EXPECT_THROW(ClaimMemory(41 * kMiB), std::bad_alloc);
        ClaimAndAllocate(40 * kMiB);
        EXPECT_EQ(ClaimedMemory(), 100 * kMiB);
        g_allocated = 0;
    }
    EXPECT_EQ(ClaimedMemory(), 0u);
    // Without a claim on the thread, only RequireMemory checks, and claims nothing.
    EXPECT_NO_THROW(ClaimMemory(200 * kMiB));
    EXPECT_THROW(RequireMemory(101 * kMiB), std::bad_alloc);
    EXPECT_NO_THROW(RequireMemory(100 * kMiB));
    EXPECT_EQ(ClaimedMemory(), 0u);
}

// A site's reserve, claimed before it loads anything, is what its claims use up first: they ask the
// system nothing until it is used up, then only for what it lacks. Alone, a reserve larger than what
// is left takes what is left and refuses nothing; the claims beyond it then decide.
TEST(MemoryClaim, ClaimsUseTheReserveFirst) {
    const FixedMemory memory(100 * kMiB);
    {
        MemoryClaim claim;
        claim.Reserve(60 * kMiB);
        EXPECT_EQ(claim.Bytes(), 60 * kMiB);
        const int asked = g_asked;
        ClaimAndAllocate(30 * kMiB);
        ClaimAndAllocate(30 * kMiB);
        EXPECT_EQ(g_asked, asked);
        EXPECT_EQ(claim.Used(), 60 * kMiB);
        ClaimAndAllocate(10 * kMiB);
        EXPECT_GT(g_asked, asked);
        EXPECT_EQ(claim.Bytes(), 70 * kMiB);
        EXPECT_EQ(ClaimedMemory(), 70 * kMiB);
        g_allocated = 0;
    }
    {
        MemoryClaim claim;
        EXPECT_NO_THROW(claim.Reserve(150 * kMiB));
        EXPECT_EQ(claim.Bytes(), 100 * kMiB);
        ClaimAndAllocate(100 * kMiB);
        EXPECT_THROW(ClaimMemory(kMiB), std::bad_alloc);
        EXPECT_EQ(claim.Used(), 100 * kMiB);
        g_allocated = 0;
    }
    EXPECT_EQ(ClaimedMemory(), 0u);
}

// The second site's claim does not fit beside the first's, which is not allocated yet: it waits, and
// goes on once the first site has finished and given its memory back.
TEST(MemoryClaim, AClaimThatDoesNotFitWaitsForAnotherToFinish) {
    for (const bool reserve : {false, true}) {
        SCOPED_TRACE(reserve ? "a reserve" : "a claim");
        const FixedMemory memory(100 * kMiB);
        std::atomic<int> step{0};
        std::atomic<bool> secondClaimed{false};
        std::thread first([&] {
            MemoryClaim claim;
            ClaimMemory(70 * kMiB);
            step = 1;
            while (step < 2)
                std::this_thread::yield();
            for (int i = 0; i < 100; ++i)
                std::this_thread::yield();
            EXPECT_FALSE(secondClaimed.load());
        });
        std::thread second([&] {
            while (step < 1)
                std::this_thread::yield();
            MemoryClaim claim;
            step = 2;
            if (reserve)
                claim.Reserve(50 * kMiB);
            else
                ClaimMemory(50 * kMiB);
            secondClaimed = true;
            EXPECT_EQ(ClaimedMemory(), 50 * kMiB);
        });
        first.join();
        second.join();
        EXPECT_TRUE(secondClaimed.load());
        EXPECT_EQ(ClaimedMemory(), 0u);
    }
}

// Two sites that each wait for the other would wait for ever: the last one to find no claim at work
// is refused, and the other goes on once the refused one has freed what it held. What a claim holds
// may be allocated already and counted a second time in what the system says is used, so the claims
// err on the side of waiting: 90 MiB does not fit beside the other's 40 MiB in the 120 MiB left.
TEST(MemoryClaim, ClaimsNeverAllWaitOnOneAnother) {
    const FixedMemory memory(200 * kMiB);
    std::atomic<int> ready{0};
    std::atomic<int> refused{0};
    std::atomic<int> claimed{0};
    const auto site = [&] {
        MemoryClaim claim;
        ClaimAndAllocate(40 * kMiB);
        ++ready;
        while (ready < 2)
            std::this_thread::yield();
        try {
            ClaimMemory(90 * kMiB);
            ++claimed;
        } catch (const std::bad_alloc&) {
            ++refused;
        }
        g_allocated -= 40 * kMiB;
    };
    std::thread a(site);
    std::thread b(site);
    a.join();
    b.join();
    EXPECT_EQ(refused.load(), 1);
    EXPECT_EQ(claimed.load(), 1);
}

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
uint64_t BytesInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Whatever a load leaves allocated (the text, the lists, the cells, a UTF-8 table's conversion) was
// claimed first, and the claim is not wildly more than that: the allocator's own count is the judge.
TEST(MemoryClaim, ALoadClaimsWhatItHolds) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string plain = "name,a,b,c\r\n";
    std::string utf8 = "\xEF\xBB\xBFname,a,b,c\r\n";
    for (int row = 0; row < 200000; ++row) {
        plain += "worker" + std::to_string(row) + ",1,2,3\r\n";
        utf8 += "\xE4\xBD\x9C\xE6\xA5\xAD" + std::to_string(row) + ",1,2,3\r\n";
    }
    const Case cases[] = {{"code page 932", plain}, {"UTF-8 with the mark", utf8}};
    const FixedMemory memory(uint64_t{1} << 40);  // nothing refused: only the claims are looked at
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder folder;
        const std::string path = folder.Write("table.csv", c.bytes);
        const uint64_t before = BytesInUse();
        Table table;
        uint64_t claimed = 0;
        {
            MemoryClaim claim;
            ASSERT_EQ(LoadTable(path.c_str(), table), LoadStatus::kLoaded);
            claimed = claim.Bytes();
        }
        const uint64_t held = BytesInUse() - before;
        EXPECT_GE(claimed, held);
        EXPECT_LE(claimed, 4 * held + 4 * kMiB);
        EXPECT_EQ(table.cells.Rows(), 200000u);
    }
}

// A load whose claim does not fit is refused, as the cells that would not fit are, before the text is
// allocated.
TEST(MemoryClaim, ALoadThatDoesNotFitIsRefused) {
    const TempFolder folder;
    const std::string path = folder.Write("table.csv", std::string(4 * kMiB, 'x') + "\r\n1\r\n");
    const FixedMemory memory(2 * kMiB);
    const uint64_t before = BytesInUse();
    MemoryClaim claim;
    Table table;
    EXPECT_THROW(LoadTable(path.c_str(), table), std::bad_alloc);
    EXPECT_LT(BytesInUse() - before, kMiB);
    EXPECT_TRUE(table.header.empty());
}
#endif

}  // namespace
