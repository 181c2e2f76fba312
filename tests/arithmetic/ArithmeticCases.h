#pragma once

#include "Geometry.h"

#include <cstdint>
#include <ostream>
#include <vector>

// Inputs on which a 64-bit significand gives other bits than a 53- or 113-bit
// one, with the results the x87 gives for them, and a reproducible stream of
// random inputs. The same on every processor: the stream is made from integer
// bits alone.

struct ProductCase {
    const char *name;
    TVector v;
    TMatrix m;
    TVector expected; // V * M as the x87 computes it
};

struct MappingCase {
    const char *name;
    double c;
    int size;
    std::int32_t expected; // ((c + 2) * size) / 4 as the x87 computes it
};

// A failing case is named, not dumped.
inline void PrintTo(const ProductCase &c, std::ostream *os)
{
    *os << c.name;
}
inline void PrintTo(const MappingCase &c, std::ostream *os)
{
    *os << c.name;
}

const std::vector<ProductCase> &HardProducts();
const std::vector<MappingCase> &HardMappings();

// splitmix64, seeded the same everywhere.
class RandomInputs
{
public:
    TVector NextVector();
    TMatrix NextMatrix();
    // An image side, then coordinates near its pixel edges.
    int NextSize();
    double NextCoordinate();

private:
    std::uint64_t next();
    double nextDouble();
    std::uint64_t m_state = 0x5EED0FA7E5;
    int m_size = 257;
};

inline constexpr int RandomProducts = 1'000'000;
inline constexpr int RandomMappings = 1'000'000;

// FNV-1a over results' bits; every NaN counts as the same NaN.
class Digest
{
public:
    void Add(double value);
    void Add(std::int32_t value);
    std::uint64_t Value() const { return m_hash; }

private:
    void addBits(std::uint64_t bits, int bytes);
    std::uint64_t m_hash = 0xCBF29CE484222325;
};

// What the x87 gives for the random stream: RandomProducts products, then
// RandomMappings mappings.
inline constexpr std::uint64_t ExpectedRandomDigest = 0xFF332FD1450290B4;
