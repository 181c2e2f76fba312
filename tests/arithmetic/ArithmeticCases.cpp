#include "ArithmeticCases.h"

#include <bit>
#include <limits>

namespace {
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double quietNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t highest = std::numeric_limits<std::int32_t>::max();
} // namespace

// The expected values are what the x87 gives (x87_oracle_test checks them on
// every x86 run); the comments say why a case is hard.
// clang-format off
const std::vector<ProductCase> &HardProducts()
{
    static const std::vector<ProductCase> cases = {
            // The unit points under the identity come back as they are.
            {"XUnderIdentity", {0x1p+0, 0.0, 0.0, 0x1p+0}, IdentityMatrix, {0x1p+0, 0.0, 0.0, 0x1p+0}},
            {"YUnderIdentity", {0.0, 0x1p+0, 0.0, 0x1p+0}, IdentityMatrix, {0.0, 0x1p+0, 0.0, 0x1p+0}},
            {"ZUnderIdentity", {0.0, 0.0, 0x1p+0, 0x1p+0}, IdentityMatrix, {0.0, 0.0, 0x1p+0, 0x1p+0}},
            // Row 3 is the translation: (1 + a, b, c, 1).
            {"TranslatedPoint", {0x1p+0, 0.0, 0.0, 0x1p+0}, {{{0x1p+0, 0.0, 0.0, 0.0}, {0.0, 0x1p+0, 0.0, 0.0}, {0.0, 0.0, 0x1p+0, 0.0}, {0x1.999999999999ap-4, -0x1.999999999999ap-3, 0x1.3333333333333p-2, 0x1p+0}}}, {0x1.199999999999ap+0, -0x1.999999999999ap-3, 0x1.3333333333333p-2, 0x1p+0}},
            // 1 + 2^-53 + 2^-k: the x87 rounds 2^-k away from k = 64 on, and 1 + 2^-53 is then a tie that goes to even, 1; a wider significand keeps it and gives 1 + 2^-52.
            {"TieAfterThirdTerm63", {0x1p+0, 0x1p+0, 0x1p+0, 0.0}, {{{0x1p+0, 0x1p+0, 0x1p+0, 0x1p+0}, {0x1p-53, 0x1p-53, 0x1p-53, 0x1p-53}, {0x1p-63, 0x1p-63, 0x1p-63, 0x1p-63}, {0.0, 0.0, 0.0, 0.0}}}, {0x1.0000000000001p+0, 0x1.0000000000001p+0, 0x1.0000000000001p+0, 0x1.0000000000001p+0}},
            {"TieAfterThirdTerm64", {0x1p+0, 0x1p+0, 0x1p+0, 0.0}, {{{0x1p+0, 0x1p+0, 0x1p+0, 0x1p+0}, {0x1p-53, 0x1p-53, 0x1p-53, 0x1p-53}, {0x1p-64, 0x1p-64, 0x1p-64, 0x1p-64}, {0.0, 0.0, 0.0, 0.0}}}, {0x1p+0, 0x1p+0, 0x1p+0, 0x1p+0}},
            {"TieAfterThirdTerm65", {0x1p+0, 0x1p+0, 0x1p+0, 0.0}, {{{0x1p+0, 0x1p+0, 0x1p+0, 0x1p+0}, {0x1p-53, 0x1p-53, 0x1p-53, 0x1p-53}, {0x1p-65, 0x1p-65, 0x1p-65, 0x1p-65}, {0.0, 0.0, 0.0, 0.0}}}, {0x1p+0, 0x1p+0, 0x1p+0, 0x1p+0}},
            {"TieAfterThirdTerm80", {0x1p+0, 0x1p+0, 0x1p+0, 0.0}, {{{0x1p+0, 0x1p+0, 0x1p+0, 0x1p+0}, {0x1p-53, 0x1p-53, 0x1p-53, 0x1p-53}, {0x1p-80, 0x1p-80, 0x1p-80, 0x1p-80}, {0.0, 0.0, 0.0, 0.0}}}, {0x1p+0, 0x1p+0, 0x1p+0, 0x1p+0}},
            {"TieAfterThirdTerm100", {0x1p+0, 0x1p+0, 0x1p+0, 0.0}, {{{0x1p+0, 0x1p+0, 0x1p+0, 0x1p+0}, {0x1p-53, 0x1p-53, 0x1p-53, 0x1p-53}, {0x1p-100, 0x1p-100, 0x1p-100, 0x1p-100}, {0.0, 0.0, 0.0, 0.0}}}, {0x1p+0, 0x1p+0, 0x1p+0, 0x1p+0}},
            {"TieAfterThirdTerm110", {0x1p+0, 0x1p+0, 0x1p+0, 0.0}, {{{0x1p+0, 0x1p+0, 0x1p+0, 0x1p+0}, {0x1p-53, 0x1p-53, 0x1p-53, 0x1p-53}, {0x1p-110, 0x1p-110, 0x1p-110, 0x1p-110}, {0.0, 0.0, 0.0, 0.0}}}, {0x1p+0, 0x1p+0, 0x1p+0, 0x1p+0}},
            // The same below 1: 1 - 2^-54 - 2^-k.
            {"TieBelowOne64", {0x1p+0, 0x1p+0, 0x1p+0, 0.0}, {{{0x1p+0, 0x1p+0, 0x1p+0, 0x1p+0}, {-0x1p-54, -0x1p-54, -0x1p-54, -0x1p-54}, {-0x1p-64, -0x1p-64, -0x1p-64, -0x1p-64}, {0.0, 0.0, 0.0, 0.0}}}, {0x1.fffffffffffffp-1, 0x1.fffffffffffffp-1, 0x1.fffffffffffffp-1, 0x1.fffffffffffffp-1}},
            {"TieBelowOne90", {0x1p+0, 0x1p+0, 0x1p+0, 0.0}, {{{0x1p+0, 0x1p+0, 0x1p+0, 0x1p+0}, {-0x1p-54, -0x1p-54, -0x1p-54, -0x1p-54}, {-0x1p-90, -0x1p-90, -0x1p-90, -0x1p-90}, {0.0, 0.0, 0.0, 0.0}}}, {0x1p+0, 0x1p+0, 0x1p+0, 0x1p+0}},
            {"TieBelowOne110", {0x1p+0, 0x1p+0, 0x1p+0, 0.0}, {{{0x1p+0, 0x1p+0, 0x1p+0, 0x1p+0}, {-0x1p-54, -0x1p-54, -0x1p-54, -0x1p-54}, {-0x1p-110, -0x1p-110, -0x1p-110, -0x1p-110}, {0.0, 0.0, 0.0, 0.0}}}, {0x1p+0, 0x1p+0, 0x1p+0, 0x1p+0}},
            // Products rounded before they are added: (1 + 2^-52)^2 needs 105 bits.
            {"RoundedProducts", {0x1.0000000000001p+0, -0x1p+0, 0.0, 0.0}, {{{0x1.0000000000001p+0, 0x1.0000000000001p+0, 0x1.0000000000001p+0, 0x1.0000000000001p+0}, {0x1p+0, 0x1p+0, 0x1p+0, 0x1p+0}, {0.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 0.0, 0.0}}}, {0x1p-51, 0x1p-51, 0x1p-51, 0x1p-51}},
            // Products beyond double's range that cancel come back into it.
            {"CancellingOverflow", {0x1.2a05f2p+33, 0x1.2a05f2p+33, 0x1p+0, 0.0}, {{{0x1.7e43c8800759cp+996, 0x1.7e43c8800759cp+996, 0x1.7e43c8800759cp+996, 0x1.7e43c8800759cp+996}, {-0x1.7e43c8800759cp+996, -0x1.7e43c8800759cp+996, -0x1.7e43c8800759cp+996, -0x1.7e43c8800759cp+996}, {0x1.4p+2, 0x1.4p+2, 0x1.4p+2, 0x1.4p+2}, {0.0, 0.0, 0.0, 0.0}}}, {0x1.4p+2, 0x1.4p+2, 0x1.4p+2, 0x1.4p+2}},
            // Results beyond double's range become infinities.
            {"BeyondDoubleRange", {0x1.7e43c8800759cp+996, 0x1.7e43c8800759cp+996, 0.0, 0.0}, {{{0x1.2a05f2p+33, -0x1.2a05f2p+33, 0x1.b7cdfd9d7bdbbp-34, 0.0}, {0x1.2a05f2p+33, -0x1.2a05f2p+33, 0.0, 0.0}, {0.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 0.0, 0.0}}}, {inf, -inf, 0x1.485ce9e7a065fp+963, 0.0}},
            // Below the halfway point above the largest double: rounds back to it.
            {"BelowOverflow", {0x1.fffffffffffffp+1023, 0x1p+969, 0.0, 0.0}, {{{0x1p+0, 0x1p+0, 0x1p+0, 0x1p+0}, {0x1p+0, 0x1p+0, 0x1p+0, 0x1p+0}, {0x1p+0, 0x1p+0, 0x1p+0, 0x1p+0}, {0.0, 0.0, 0.0, 0.0}}}, {0x1.fffffffffffffp+1023, 0x1.fffffffffffffp+1023, 0x1.fffffffffffffp+1023, 0x1.fffffffffffffp+1023}},
            // The largest double + 2^970 - 2^900 is rounded to the halfway point first, which then goes to infinity; a wider significand gives the largest double.
            {"OverflowDoubleRounding", {0x1.fffffffffffffp+1023, 0x1p+970, -0x1p+900, 0.0}, {{{0x1p+0, 0x1p+0, 0x1p+0, 0x1p+0}, {0x1p+0, 0x1p+0, 0x1p+0, 0x1p+0}, {0x1p+0, 0x1p+0, 0x1p+0, 0x1p+0}, {0.0, 0.0, 0.0, 0.0}}}, {inf, inf, inf, inf}},
            // Subnormal results, rounded once at their own precision: 3 * 2^-1075 is a tie that goes to even.
            {"SubnormalTie", {0x1.8p-599, 0x1p-600, 0.0, 0.0}, {{{0x1p-475, 0x1p-475, 0x1p-475, 0x1p-475}, {0x1p-476, 0x1p-476, 0x1p-476, 0x1p-476}, {0.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 0.0, 0.0}}}, {0x0.0000000000002p-1022, 0x0.0000000000002p-1022, 0x0.0000000000002p-1022, 0x0.0000000000002p-1022}},
            // 2^-1075 + 2^-1140 is rounded to 2^-1075 first, which then ties down to 0.
            {"SubnormalDoubleRounding", {0x1p-600, 0x1p-600, 0.0, 0.0}, {{{0x1p-475, 0x1p-475, 0x1p-475, 0x1p-475}, {0x1p-540, 0x1p-540, 0x1p-540, 0x1p-540}, {0.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 0.0, 0.0}}}, {0.0, 0.0, 0.0, 0.0}},
            // The least subnormal and products far below it.
            {"LeastSubnormal", {0x0.0000000000001p-1022, 0x1p-1000, 0.0, 0.0}, {{{0x1p+0, 0x1p+0, 0x1p+0, 0x1p+0}, {0x1p-200, 0x1p-200, 0x1p-200, 0x1p-200}, {0.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 0.0, 0.0}}}, {0x0.0000000000001p-1022, 0x0.0000000000001p-1022, 0x0.0000000000001p-1022, 0x0.0000000000001p-1022}},
            // Signed zeros: -0 only where every term is -0.
            {"SignedZeros", {-0.0, -0.0, -0.0, -0.0}, IdentityMatrix, {-0.0, -0.0, -0.0, -0.0}},
            {"NegativeTimesZero", {-0x1p+0, 0.0, 0.0, 0.0}, IdentityMatrix, {-0x1p+0, 0.0, 0.0, 0.0}},
            // Cancellation to zero gives +0.
            {"ExactCancellation", {0x1p+0, -0x1p+0, 0.0, 0.0}, {{{0x1.999999999999ap-4, 0x1.999999999999ap-4, 0x1.999999999999ap-4, 0x1.999999999999ap-4}, {0x1.999999999999ap-4, 0x1.999999999999ap-4, 0x1.999999999999ap-4, 0x1.999999999999ap-4}, {0.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 0.0, 0.0}}}, {0.0, 0.0, 0.0, 0.0}},
            // Infinity times 0 and infinity minus infinity are NaN.
            {"Infinities", {inf, 0.0, 0.0, 0x1p+0}, IdentityMatrix, {inf, quietNaN, quietNaN, quietNaN}},
            {"InfinityMinusInfinity", {inf, -inf, 0.0, 0.0}, {{{0x1p+0, 0x1p+0, 0x1p+0, 0x1p+0}, {0x1p+0, 0x1p+0, 0x1p+0, 0x1p+0}, {0.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 0.0, 0.0}}}, {quietNaN, quietNaN, quietNaN, quietNaN}},
            {"NaNSpreads", {quietNaN, 0x1p+0, 0x1p+0, 0x1p+0}, IdentityMatrix, {quietNaN, quietNaN, quietNaN, quietNaN}},
    };
    return cases;
}

const std::vector<MappingCase> &HardMappings()
{
    static const std::vector<MappingCase> cases = {
            // The picture's own points.
            {"XOfOne", 0x1p+0, 257, 192},
            {"XOfZero", 0.0, 257, 128},
            {"YOfZero", 0.0, 185, 92},
            {"YOfOne", 0x1p+0, 185, 138},
            // Toward zero, not down.
            {"MinusThree", -0x1.8p+1, 257, -64},
            {"MinusTwoAndAHalf", -0x1.4p+1, 4, 0},
            // 2 + 2^-70 rounds to 2 in 64 bits; 2 - 2^-60 does not.
            {"Size4PlusTwoToMinus70", 0x1p-70, 4, 2},
            {"Size4MinusTwoToMinus70", -0x1p-70, 4, 2},
            {"Size4PlusTwoToMinus60", 0x1p-60, 4, 2},
            {"Size4MinusTwoToMinus60", -0x1p-60, 4, 1},
            {"Size257PlusTwoToMinus70", 0x1p-70, 257, 128},
            {"Size257MinusTwoToMinus70", -0x1p-70, 257, 128},
            {"Size257PlusTwoToMinus60", 0x1p-60, 257, 128},
            {"Size257MinusTwoToMinus60", -0x1p-60, 257, 128},
            // The pixel edges 4k / size - 2 and one unit either side.
            {"Size4Edge1Below", -0x1.0000000000001p+0, 4, 0},
            {"Size4Edge1", -0x1p+0, 4, 1},
            {"Size4Edge1Above", -0x1.fffffffffffffp-1, 4, 1},
            {"Size4Edge3Below", 0x1.fffffffffffffp-1, 4, 2},
            {"Size4Edge3", 0x1p+0, 4, 3},
            {"Size4Edge3Above", 0x1.0000000000001p+0, 4, 3},
            {"Size257Edge1Below", -0x1.fc03fc03fc041p+0, 257, 0},
            {"Size257Edge1", -0x1.fc03fc03fc04p+0, 257, 0},
            {"Size257Edge1Above", -0x1.fc03fc03fc03fp+0, 257, 1},
            {"Size257Edge3Below", -0x1.f40bf40bf40cp+0, 257, 2},
            {"Size257Edge3", -0x1.f40bf40bf40bfp+0, 257, 3},
            {"Size257Edge3Above", -0x1.f40bf40bf40bep+0, 257, 3},
            {"Size257Edge129Below", 0x1.fe01fe01fdfffp-8, 257, 128},
            {"Size257Edge129", 0x1.fe01fe01fep-8, 257, 128},
            {"Size257Edge129Above", 0x1.fe01fe01fe001p-8, 257, 128},
            {"Size257Edge192Below", 0x1.fa05fa05fa05fp-1, 257, 191},
            {"Size257Edge192", 0x1.fa05fa05fa06p-1, 257, 192},
            {"Size257Edge192Above", 0x1.fa05fa05fa061p-1, 257, 192},
            // Saturation and NaN.
            {"Huge", 0x1.7e43c8800759cp+996, 257, highest},
            {"HugeNegative", -0x1.7e43c8800759cp+996, 185, lowest},
            {"Infinity", inf, 257, highest},
            {"NaN", quietNaN, 185, 0},
            {"JustBelowTheTop", 0x1.fffffffcp+30, 4, highest},
    };
    return cases;
}
// clang-format on

std::uint64_t RandomInputs::next()
{
    m_state += 0x9E3779B97F4A7C15;
    std::uint64_t z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
}

// Mostly numbers near 1 with all 53 bits in use, some of every exponent, some
// just above or below the rounding points of a sum with 1, and now and then a
// zero, an infinity, a NaN or a subnormal.
double RandomInputs::nextDouble()
{
    const std::uint64_t r = next();
    const std::uint64_t sign = r & (std::uint64_t{1} << 63);
    const std::uint64_t fraction = next() & ((std::uint64_t{1} << 52) - 1);
    const auto pick = [](std::uint64_t bits) { return std::bit_cast<double>(bits); };
    const auto withExponent = [&](std::uint64_t exponent, std::uint64_t f) {
        return pick(sign | (exponent << 52) | f);
    };
    switch ((r >> 8) % 64) {
    case 0:
        return pick(sign);
    case 1:
        return pick(sign | 0x7FF0000000000000);
    case 2:
        return quietNaN;
    case 3:
        return pick(sign | fraction); // subnormal
    case 4:
    case 5:
    case 6:
    case 7:
        return pick(sign | (next() & 0x7FEFFFFFFFFFFFFF)); // any exponent
    case 8:
    case 9:
    case 10:
    case 11:
        // A power of two from 2^-53 down to 2^-116, as the terms beyond the
        // last bit of a sum near 1.
        return withExponent(1023 - 53 - (r >> 16) % 64, 0);
    case 12:
    case 13:
    case 14:
    case 15:
        // One to three units in the last place of 1, either side.
        return withExponent(1023 - 52 - (r >> 16) % 3, 0);
    case 16:
    case 17:
    case 18:
    case 19:
        return withExponent(1023, (r >> 16) % 4); // 1 and the next three doubles
    default:
        return withExponent(1023 - 30 + (r >> 16) % 60, fraction); // near 1
    }
}

TVector RandomInputs::NextVector()
{
    // Half the vectors are made of small integers, as points usually are,
    // so that sums of the matrix's entries come out near ties.
    if (next() % 2)
        return {static_cast<double>(next() % 5) - 2, static_cast<double>(next() % 5) - 2,
                static_cast<double>(next() % 5) - 2, static_cast<double>(next() % 3)};
    return {nextDouble(), nextDouble(), nextDouble(), nextDouble()};
}

TMatrix RandomInputs::NextMatrix()
{
    TMatrix m;
    // A quarter are views as programs make them: multiples of 2^-12 or 2^-13
    // up to 2^13, either side of where the product can be done in doubles.
    const bool view = next() % 4 == 0;
    for (TVector &row : m)
        for (double &entry : row) {
            if (!view) {
                entry = nextDouble();
                continue;
            }
            const std::uint64_t r = next();
            const auto steps
                    = static_cast<double>(static_cast<std::int64_t>(r % (1 << 26)) - (1 << 25));
            entry = steps * ((r >> 32) % 2 ? 0x1p-12 : 0x1p-13);
        }
    return m;
}

// Pixel edges 4k / size - 2 and the doubles a few units either side, and
// small offsets from 0.
double RandomInputs::NextCoordinate()
{
    const std::uint64_t r = next();
    if (r % 8 == 0) {
        const auto power = std::bit_cast<double>((1023 - 50 - (r >> 8) % 30) << 52);
        return (r >> 40) % 2 ? power : -power;
    }
    if (r % 8 == 1)
        return nextDouble();
    const auto size = static_cast<double>(m_size);
    const auto k = static_cast<double>((r >> 8) % (4 * static_cast<std::uint64_t>(m_size) + 1));
    const double side = static_cast<double>((r >> 40) % 2); // the negative pixels too
    const double edge = 4 * k / size - 2 - 2 * side;
    const auto units = static_cast<std::int64_t>((r >> 48) % 7) - 3;
    return std::bit_cast<double>(std::bit_cast<std::int64_t>(edge) + units);
}

int RandomInputs::NextSize()
{
    const std::uint64_t r = next();
    static constexpr int usual[] = {4, 257, 185, 1, 0};
    m_size = r % 2 ? usual[(r >> 8) % 5] : static_cast<int>((r >> 8) % 5000);
    return m_size;
}

void Digest::addBits(std::uint64_t bits, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        m_hash ^= (bits >> (8 * i)) & 0xFF;
        m_hash *= 0x100000001B3;
    }
}

void Digest::Add(double value)
{
    addBits(value != value ? 0x7FF8000000000000 : std::bit_cast<std::uint64_t>(value), 8);
}

void Digest::Add(std::int32_t value)
{
    addBits(static_cast<std::uint32_t>(value), 4);
}
