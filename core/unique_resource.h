#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

// Move-only owner of one resource (a handle, a descriptor, a stream), given back on destruction unless
// it holds the value that owns nothing. Each resource type is one line:
//   using UniqueDescriptor = UniqueResource<ClosedBy<int, &::close, -1>>;
//   const UniqueDescriptor file(open(path, O_RDONLY));
//   if (!file) return false;
// Spelled like the standard library's owners (get, release, reset), so a unique_ptr it replaces keeps
// its callers.
template <typename Traits>
class UniqueResource {
  public:
    using Value = typename Traits::Value;

    UniqueResource() = default;
    explicit UniqueResource(Value value) : m_value(value) {}
    UniqueResource(UniqueResource&& other) noexcept : m_value(other.release()) {}
    UniqueResource& operator=(UniqueResource&& other) noexcept {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    UniqueResource(const UniqueResource&) = delete;
    UniqueResource& operator=(const UniqueResource&) = delete;
    ~UniqueResource() { reset(); }

    Value get() const { return m_value; }
    explicit operator bool() const { return m_value != Traits::Invalid(); }

    // Hands the resource to the caller, who gives it back itself.
    Value release() { return std::exchange(m_value, Traits::Invalid()); }

    void reset(Value value = Traits::Invalid()) {
        const Value previous = std::exchange(m_value, value);
        if (previous != Traits::Invalid())
            Traits::Close(previous);
    }

  private:
    Value m_value = Traits::Invalid();
};

// The traits of a resource that one call gives back. `InvalidBits`, converted to the value type, owns
// nothing: null for most handles, -1 for descriptors and the handles of opened files.
template <typename T, auto CloseCall, std::intptr_t InvalidBits = 0>
struct ClosedBy {
    using Value = T;

    // A function rather than a constant: a pointer made from -1 is no constant expression.
    static Value Invalid() {
        if constexpr (InvalidBits == 0)
            return Value{};
        else if constexpr (std::is_pointer_v<Value>)
            return PointerWithBits();
        else
            return static_cast<Value>(InvalidBits);
    }

    // The bits copied rather than an integer cast to a pointer, which would lose the optimiser's
    // knowledge of where pointers come from.
    static Value PointerWithBits() {
        const std::intptr_t bits = InvalidBits;
        static_assert(sizeof(Value) == sizeof bits);
        Value value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    // What the call reports is of no use here: the resource is gone either way.
    static void Close(Value value) { static_cast<void>(CloseCall(value)); }
};
