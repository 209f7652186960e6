#include "core/memory_claim.h"

#include <condition_variable>
#include <mutex>
#include <new>

#include "core/memory_limits.h"

namespace {

constexpr uint64_t kWorthAsking = uint64_t{1} << 20;

struct Claims {
    std::mutex mutex;
    std::condition_variable released;
    uint64_t bytes = 0;    // of every claim
    uint32_t holders = 0;  // claims in the process
    uint32_t waiting = 0;  // of them, waiting for another's memory
};

Claims& AllClaims() {
    static Claims claims;
    return claims;
}

thread_local MemoryClaim* t_claim = nullptr;

}  // namespace

MemoryClaim::MemoryClaim() {
    Claims& claims = AllClaims();
    const std::lock_guard<std::mutex> lock(claims.mutex);
    ++claims.holders;
    t_claim = this;
}

MemoryClaim::~MemoryClaim() {
    Claims& claims = AllClaims();
    {
        const std::lock_guard<std::mutex> lock(claims.mutex);
        claims.bytes -= m_bytes;
        --claims.holders;
        t_claim = nullptr;
    }
    claims.released.notify_all();
}

// What the others have claimed may be allocated already, and so counted twice with what the system
// says is used: the check errs on the side of waiting. A claim waits only while some other claim is
// not waiting too, so that the claims never all wait on one another.
void MemoryClaim::Claim(uint64_t bytes) {
    Claims& claims = AllClaims();
    std::unique_lock<std::mutex> lock(claims.mutex);
    for (;;) {
        const uint64_t others = claims.bytes - m_bytes;
        const uint64_t available = MemoryCalls().availableMemory();
        if (others <= available && bytes <= available - others) {
            m_bytes += bytes;
            claims.bytes += bytes;
            return;
        }
        if (claims.holders <= claims.waiting + 1)
            throw std::bad_alloc();
        ++claims.waiting;
        claims.released.wait(lock);
        --claims.waiting;
    }
}

void ClaimMemory(uint64_t bytes) {
    if (t_claim != nullptr && bytes >= kWorthAsking)
        t_claim->Claim(bytes);
}

void RequireMemory(uint64_t bytes) {
    if (bytes < kWorthAsking)
        return;
    if (t_claim != nullptr)
        t_claim->Claim(bytes);
    else if (bytes > MemoryCalls().availableMemory())
        throw std::bad_alloc();
}

uint64_t ClaimedMemory() {
    Claims& claims = AllClaims();
    const std::lock_guard<std::mutex> lock(claims.mutex);
    return claims.bytes;
}
