#include "Extended.h"

#include <bit>
#include <limits>

namespace {

constexpr std::uint64_t topBit = std::uint64_t{1} << 63;
constexpr std::uint64_t infinityBits = 0x7FF0000000000000;

// A double as sign, kind and magnitude * 2^scale, the magnitude not normalised.
struct Unpacked {
    bool negative;
    bool finite; // and not zero
    bool zero;
    bool infinite;
    int scale;
    std::uint64_t magnitude;
};

Unpacked unpack(double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const auto field = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (field == 0x7FF)
        return {negative, false, false, fraction == 0, 0, fraction};
    if (field == 0)
        return {negative, fraction != 0, fraction == 0, false, -1074, fraction};
    return {negative, true, false, false, field - 1075, fraction | (std::uint64_t{1} << 52)};
}

// Whether the bits dropped from a number round its kept part up: more than
// half a unit, or exactly half with the kept part odd. The dropped bits are
// given at the top of `dropped`, the rest of it zero.
bool roundsUp(std::uint64_t dropped, bool keptOdd)
{
    return dropped > topBit || (dropped == topBit && keptOdd);
}

} // namespace

Extended::Extended(Kind kind, bool negative, int exponent, std::uint64_t significand)
    : m_kind(kind)
    , m_negative(negative)
    , m_exponent(exponent)
    , m_significand(significand)
{ }

Extended Extended::rounded(bool negative, int scale, Wide magnitude)
{
    const int lead = magnitude.LeadingBit();
    if (lead < 0)
        return {Kind::Zero, negative};
    if (lead <= 63)
        return {Kind::Finite, negative, scale + lead, magnitude.low << (63 - lead)};
    // 1 to 64 bits to drop, all of them in the low word.
    const int shift = lead - 63;
    std::uint64_t significand = (magnitude >> shift).low;
    int exponent = scale + lead;
    if (roundsUp(magnitude.low << (64 - shift), (significand & 1) != 0)) {
        ++significand;
        if (significand == 0) { // carried out of the top bit
            significand = topBit;
            ++exponent;
        }
    }
    return {Kind::Finite, negative, exponent, significand};
}

Extended::Extended(double value)
    : Extended(Kind::Zero, false)
{
    const Unpacked u = unpack(value);
    m_negative = u.negative;
    if (u.finite)
        *this = rounded(u.negative, u.scale, Wide{0, u.magnitude});
    else if (u.infinite)
        m_kind = Kind::Infinite;
    else if (!u.zero)
        m_kind = Kind::NaN;
}

Extended Extended::Product(double a, double b)
{
    const Unpacked x = unpack(a);
    const Unpacked y = unpack(b);
    const bool negative = x.negative != y.negative;
    if (x.finite && y.finite)
        return rounded(negative, x.scale + y.scale, Wide::Product(x.magnitude, y.magnitude));
    const bool xNaN = !x.finite && !x.zero && !x.infinite;
    const bool yNaN = !y.finite && !y.zero && !y.infinite;
    if (xNaN || yNaN || (x.infinite && y.zero) || (x.zero && y.infinite))
        return nan();
    if (x.infinite || y.infinite)
        return {Kind::Infinite, negative};
    return {Kind::Zero, negative};
}

Extended Extended::operator+(const Extended &other) const
{
    if (m_kind == Kind::Finite && other.m_kind == Kind::Finite) {
        // a is the larger in magnitude; b is aligned to it. 62 spare bits
        // below the significand keep every bit of b that can matter; what
        // falls off further down is kept as a sticky bit, which is all the
        // rounding needs of it.
        const bool otherLarger = other.m_exponent > m_exponent
                || (other.m_exponent == m_exponent && other.m_significand > m_significand);
        const Extended &a = otherLarger ? other : *this;
        const Extended &b = otherLarger ? *this : other;
        const Wide alignedA = Wide{a.m_significand, 0} >> 2;
        const Wide fullB = Wide{b.m_significand, 0} >> 2;
        const int distance = a.m_exponent - b.m_exponent;
        Wide alignedB{0, 1};
        if (distance < 126) {
            alignedB = fullB >> distance;
            if ((alignedB << distance) != fullB)
                alignedB.low |= 1;
        }
        const int scale = a.m_exponent - 125;
        if (a.m_negative == b.m_negative)
            return rounded(a.m_negative, scale, alignedA + alignedB);
        if (alignedA == alignedB)
            return {Kind::Zero, false}; // exact cancellation gives +0
        return rounded(a.m_negative, scale, alignedA - alignedB);
    }
    if (m_kind == Kind::NaN || other.m_kind == Kind::NaN)
        return nan();
    if (m_kind == Kind::Infinite && other.m_kind == Kind::Infinite)
        return m_negative == other.m_negative ? *this : nan();
    if (m_kind == Kind::Infinite || other.m_kind == Kind::Zero)
        return m_kind == Kind::Zero ? Extended(Kind::Zero, m_negative && other.m_negative) : *this;
    return other;
}

Extended Extended::operator*(int factor) const
{
    const bool negative = m_negative != (factor < 0);
    const std::uint64_t magnitude = factor < 0 ? 0 - static_cast<std::uint64_t>(factor)
                                               : static_cast<std::uint64_t>(factor);
    switch (m_kind) {
    case Kind::Finite:
        if (magnitude == 0)
            return {Kind::Zero, m_negative}; // the integer 0 is +0
        return rounded(negative, m_exponent - 63, Wide::Product(m_significand, magnitude));
    case Kind::Infinite:
        return magnitude == 0 ? nan() : Extended(Kind::Infinite, negative);
    case Kind::Zero:
        return {Kind::Zero, negative};
    case Kind::NaN:
        break;
    }
    return nan();
}

Extended Extended::operator/(int divisor) const
{
    const bool negative = m_negative != (divisor < 0);
    const std::uint64_t magnitude = divisor < 0 ? 0 - static_cast<std::uint64_t>(divisor)
                                                : static_cast<std::uint64_t>(divisor);
    switch (m_kind) {
    case Kind::Finite: {
        if (magnitude == 0)
            return {Kind::Infinite, m_negative};
        return rounded(
                negative, m_exponent - 96,
                Wide::QuotientWithSticky(m_significand, static_cast<std::uint32_t>(magnitude)));
    }
    case Kind::Infinite:
        return {Kind::Infinite, magnitude == 0 ? m_negative : negative};
    case Kind::Zero:
        return magnitude == 0 ? nan() : Extended(Kind::Zero, negative);
    case Kind::NaN:
        break;
    }
    return nan();
}

double Extended::ToDouble() const
{
    const std::uint64_t sign = m_negative ? topBit : 0;
    switch (m_kind) {
    case Kind::Zero:
        return std::bit_cast<double>(sign);
    case Kind::Infinite:
        return std::bit_cast<double>(sign | infinityBits);
    case Kind::NaN:
        return std::numeric_limits<double>::quiet_NaN();
    case Kind::Finite:
        break;
    }
    if (m_exponent > 1023)
        return std::bit_cast<double>(sign | infinityBits);
    if (m_exponent >= -1022) {
        // 53 of the 64 bits; a carry out of them moves the exponent up.
        std::uint64_t kept = m_significand >> 11;
        if (roundsUp(m_significand << 53, (kept & 1) != 0))
            ++kept;
        const auto field = static_cast<std::uint64_t>(m_exponent) + 1022;
        // kept's top bit adds 1 to the exponent field, and its carry one more.
        const std::uint64_t bits = (field << 52) + kept;
        return std::bit_cast<double>(sign | (bits >= infinityBits ? infinityBits : bits));
    }
    // Subnormal: a multiple of 2^-1074, which may round up to the least
    // normal double; the bit pattern carries into the exponent field by itself.
    const int shift = -1011 - m_exponent;
    if (shift > 64)
        return std::bit_cast<double>(sign);
    std::uint64_t kept = shift == 64 ? 0 : m_significand >> shift;
    if (roundsUp(m_significand << (64 - shift), (kept & 1) != 0))
        ++kept;
    return std::bit_cast<double>(sign | kept);
}

std::int32_t Extended::TruncateToInt32() const
{
    constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
    constexpr auto highest = std::numeric_limits<std::int32_t>::max();
    switch (m_kind) {
    case Kind::Zero:
    case Kind::NaN:
        return 0;
    case Kind::Infinite:
        return m_negative ? lowest : highest;
    case Kind::Finite:
        break;
    }
    if (m_exponent < 0)
        return 0;
    if (m_exponent >= 31)
        return m_negative ? lowest : highest;
    const auto whole = static_cast<std::int32_t>(m_significand >> (63 - m_exponent));
    return m_negative ? -whole : whole;
}

Extended::X87Bits Extended::Bits() const
{
    const std::uint16_t sign = m_negative ? 0x8000 : 0;
    switch (m_kind) {
    case Kind::Zero:
        return {sign, 0};
    case Kind::Infinite:
        return {static_cast<std::uint16_t>(sign | 0x7FFF), topBit};
    case Kind::NaN:
        return {static_cast<std::uint16_t>(sign | 0x7FFF), topBit | (topBit >> 1)};
    case Kind::Finite:
        break;
    }
    return {static_cast<std::uint16_t>(sign | (m_exponent + 16383)), m_significand};
}
