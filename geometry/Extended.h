#pragma once

#include "Wide.h"

#include <cstdint>

// A real number with a 64-bit significand: the x87's extended format at its
// "extended" precision control, done in integers so that every processor
// gives the same bits. Each operation rounds its exact result once, to nearest
// with ties to even. The exponent is not bounded: no sum or product of
// doubles the program makes comes near the x87's own limits, so nothing
// overflows or underflows before the conversion back to double.
class Extended
{
public:
    explicit Extended(double value);
    static Extended Product(double a, double b);

    Extended operator+(const Extended &other) const;
    Extended operator*(int factor) const;
    Extended operator/(int divisor) const;

    // Rounded once, as the x87 stores to a double: into the subnormal range
    // where the value is that small, to infinity beyond the largest double.
    double ToDouble() const;
    // Toward zero; beyond the 32-bit range the result saturates, and NaN,
    // which has no integer, gives 0.
    std::int32_t TruncateToInt32() const;

    // The value in the x87's 80-bit layout, to compare with the hardware.
    struct X87Bits {
        std::uint16_t signAndExponent;
        std::uint64_t significand;
        bool operator==(const X87Bits &) const = default;
    };
    X87Bits Bits() const;

private:
    enum class Kind : std::uint8_t { Zero, Finite, Infinite, NaN };

    // Finite values are significand * 2^(exponent - 63), the significand's
    // top bit set.
    Extended(Kind kind, bool negative, int exponent = 0, std::uint64_t significand = 0);
    static Extended nan() { return {Kind::NaN, true}; }
    // magnitude * 2^scale rounded to 64 significant bits.
    static Extended rounded(bool negative, int scale, Wide magnitude);

    Kind m_kind;
    bool m_negative;
    int m_exponent;
    std::uint64_t m_significand;
};
