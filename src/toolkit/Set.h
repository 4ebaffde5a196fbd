/*
 * Packs a set of enumeration values into one 32-bit word, so that union, difference and
 * intersection are single bit operations and sets are cheap to pass by value.
 */
#pragma once

#include <cstdint>
#include <initializer_list>

// The platform's small sets of enumeration values (shift state, control style, component state,
// button sets, ...): one bit per value, at most 32 values.
template <typename E> class TSet
{
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> values)
    {
        for (E v : values) {
            m_bits |= Bit(v);
        }
    }
    // Takes the word as it is, including bits that match no enumerator.
    static constexpr TSet FromBits(std::uint32_t bits)
    {
        TSet s;
        s.m_bits = bits;
        return s;
    }

    constexpr bool Contains(E v) const { return (m_bits & Bit(v)) != 0; }
    constexpr TSet& Include(E v)
    {
        m_bits |= Bit(v);
        return *this;
    }
    constexpr TSet& Exclude(E v)
    {
        // Clearing a bit that is not set changes nothing, so excluding an absent value is
        // harmless.
        m_bits &= ~Bit(v);
        return *this;
    }
    constexpr TSet& Set(E v, bool on) { return on ? Include(v) : Exclude(v); }
    constexpr bool Empty() const { return m_bits == 0; }
    constexpr std::uint32_t Bits() const { return m_bits; }

    friend constexpr TSet operator+(TSet a, TSet b) { return FromBits(a.m_bits | b.m_bits); }
    friend constexpr TSet operator-(TSet a, TSet b) { return FromBits(a.m_bits & ~b.m_bits); }
    friend constexpr TSet operator*(TSet a, TSet b) { return FromBits(a.m_bits & b.m_bits); }
    friend constexpr bool operator==(TSet, TSet) = default;

private:
    // The enumerator's number is the bit position: values 0 and 3 together give 1 | 8 = 9. Numbers
    // must lie in 0 to 31, since a shift by 32 or more is undefined.
    static constexpr std::uint32_t Bit(E v) { return std::uint32_t{1} << static_cast<unsigned>(v); }
    std::uint32_t m_bits{0};
};
