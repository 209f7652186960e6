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
// not waiting too, so that the claims never all wait on one another. `fitting` is what would fit now.
bool MemoryClaim::WaitToFit(uint64_t bytes, uint64_t& fitting) {
    Claims& claims = AllClaims();
    std::unique_lock<std::mutex> lock(claims.mutex);
    for (;;) {
        const uint64_t others = claims.bytes - m_bytes;
        const uint64_t available = MemoryCalls().availableMemory();
        fitting = others < available ? available - others : 0;
        if (bytes <= fitting || claims.holders <= claims.waiting + 1) {
            const uint64_t taken = bytes <= fitting ? bytes : 0;
            m_bytes += taken;
            claims.bytes += taken;
            return taken == bytes;
        }
        ++claims.waiting;
        claims.released.wait(lock);
        --claims.waiting;
    }
}

void MemoryClaim::Reserve(uint64_t bytes) {
    uint64_t fitting = 0;
    if (bytes < kWorthAsking || WaitToFit(bytes, fitting))
        return;
    Claims& claims = AllClaims();
    const std::lock_guard<std::mutex> lock(claims.mutex);
    m_bytes += fitting;
    claims.bytes += fitting;
}

// Out of the reserve while it lasts; beyond it, only what the reserve lacks is asked for.
void MemoryClaim::Use(uint64_t bytes) {
    const uint64_t used = m_used + bytes;
    if (used > m_bytes) {
        uint64_t fitting = 0;
        if (!WaitToFit(used - m_bytes, fitting))
            throw std::bad_alloc();
    }
    m_used = used;
}

void ClaimMemory(uint64_t bytes) {
    if (t_claim != nullptr && bytes >= kWorthAsking)
        t_claim->Use(bytes);
}

void RequireMemory(uint64_t bytes) {
    if (bytes < kWorthAsking)
        return;
    if (t_claim != nullptr)
        t_claim->Use(bytes);
    else if (bytes > MemoryCalls().availableMemory())
        throw std::bad_alloc();
}

uint64_t ClaimedMemory() {
    Claims& claims = AllClaims();
    const std::lock_guard<std::mutex> lock(claims.mutex);
    return claims.bytes;
}
