#pragma once

#include <bit>
#include <cstdint>

// An unsigned 128-bit integer as two 64-bit words, with only what the 64-bit
// significand's arithmetic needs. Plain C++, so that every processor, 32-bit
// ones too, builds it and gives the same bits.
struct Wide {
    std::uint64_t high = 0;
    std::uint64_t low = 0;

    // The full product of two 64-bit numbers, from four 32 x 32-bit ones.
    static constexpr Wide Product(std::uint64_t a, std::uint64_t b)
    {
        constexpr std::uint64_t lowHalf = 0xFFFFFFFF;
        const std::uint64_t lowLow = (a & lowHalf) * (b & lowHalf);
        const std::uint64_t highLow = (a >> 32) * (b & lowHalf);
        const std::uint64_t lowHigh = (a & lowHalf) * (b >> 32);
        const std::uint64_t highHigh = (a >> 32) * (b >> 32);
        // Three numbers below 2^32 each: no carry is lost.
        const std::uint64_t middle = (lowLow >> 32) + (highLow & lowHalf) + (lowHigh & lowHalf);
        return {highHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32),
                (middle << 32) | (lowLow & lowHalf)};
    }

    // (numerator * 2^33) / divisor for a divisor from 1 to 2^31, the last
    // bit set where there is a remainder. A 64-bit numerator gives at least
    // 65 bits of quotient: a rounding bit, and the remainder's sticky bit
    // below it. The second step's dividend stays below 2^64.
    static constexpr Wide QuotientWithSticky(std::uint64_t numerator, std::uint32_t divisor)
    {
        const std::uint64_t upper = numerator / divisor;
        const std::uint64_t rest = (numerator % divisor) << 33;
        const std::uint64_t lower = rest / divisor | (rest % divisor != 0 ? 1U : 0U);
        return {upper >> 31, (upper << 33) | lower};
    }

    // Shifts by 0 to 127 bits.
    constexpr Wide operator<<(int shift) const
    {
        if (shift >= 64)
            return {low << (shift - 64), 0};
        if (shift == 0)
            return *this;
        return {(high << shift) | (low >> (64 - shift)), low << shift};
    }
    constexpr Wide operator>>(int shift) const
    {
        if (shift >= 64)
            return {0, high >> (shift - 64)};
        if (shift == 0)
            return *this;
        return {high >> shift, (low >> shift) | (high << (64 - shift))};
    }

    constexpr Wide operator+(const Wide &other) const
    {
        const std::uint64_t sum = low + other.low;
        return {high + other.high + (sum < low ? 1U : 0U), sum};
    }
    constexpr Wide operator-(const Wide &other) const
    {
        return {high - other.high - (low < other.low ? 1U : 0U), low - other.low};
    }
    constexpr bool operator==(const Wide &) const = default;

    // The place of the highest set bit, -1 for zero.
    constexpr int LeadingBit() const
    {
        return high != 0 ? 127 - std::countl_zero(high) : 63 - std::countl_zero(low);
    }
};
