#pragma once
// Bit-flag tests on 8-, 16-, 32- and 64-bit integers.

#include <concepts>
#include <cstdint>

namespace tarnel {

class FlagExtensions {
public:
    // True when every bit set in valToCheck is set in val; a valToCheck of 0 gives true.
    static bool HasFlag(int8_t val, int8_t valToCheck) { return Test<uint8_t>(val, valToCheck); }
    static bool HasFlag(int16_t val, int16_t valToCheck) { return Test<uint16_t>(val, valToCheck); }
    static bool HasFlag(int32_t val, int32_t valToCheck) { return Test<uint32_t>(val, valToCheck); }
    static bool HasFlag(int64_t val, int64_t valToCheck) { return Test<uint64_t>(val, valToCheck); }

private:
    // Truncated to the operand width: integer promotion must not widen the NOT.
    template <std::unsigned_integral U, class S>
    static bool Test(S val, S valToCheck) {
        return static_cast<U>(static_cast<U>(valToCheck) & static_cast<U>(~static_cast<U>(val))) == 0;
    }
};

}  // namespace tarnel
