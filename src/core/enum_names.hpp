#pragma once
// Names for the game's enumerations. Each enumeration is written once as a list of
// (NAME, number) pairs; the same list makes the enum and its name table, so the two cannot drift.
// Numbers are explicit because several enumerations are stored (save file, authored records).
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

namespace game {

template <class E>
struct EnumEntry {
    E value;
    std::string_view name;
};

// Specialised beside each named enumeration with `static constexpr std::array ENTRIES`.
template <class E>
struct EnumTraits;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    { EnumTraits<E>::ENTRIES.size() } -> std::convertible_to<std::size_t>;
};

namespace detail {
template <class E, std::size_t N>
constexpr bool enum_entries_contiguous(const std::array<EnumEntry<E>, N>& entries) {
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<long long>(entries[i].value) !=
            static_cast<long long>(entries[0].value) + static_cast<long long>(i))
            return false;
    }
    return N > 0;
}
}  // namespace detail

// Every declared value with its name, in declaration order.
template <NamedEnum E>
constexpr std::span<const EnumEntry<E>> enum_entries() {
    return EnumTraits<E>::ENTRIES;
}

template <NamedEnum E>
constexpr std::size_t enum_count() {
    return EnumTraits<E>::ENTRIES.size();
}

// The value's name; empty for a number the enumeration does not declare.
template <NamedEnum E>
constexpr std::string_view to_string(E value) {
    constexpr auto& entries = EnumTraits<E>::ENTRIES;
    const long long index = static_cast<long long>(value) - static_cast<long long>(entries[0].value);
    if (index < 0 || index >= static_cast<long long>(entries.size())) return {};
    return entries[static_cast<std::size_t>(index)].name;
}

// Exact, case-sensitive match on the declared name.
template <NamedEnum E>
constexpr std::optional<E> from_string(std::string_view name) {
    for (const auto& e : EnumTraits<E>::ENTRIES)
        if (e.name == name) return e.value;
    return std::nullopt;
}

// For numbers read from save files and authored records: only declared values come back.
template <NamedEnum E>
constexpr std::optional<E> from_int(long long number) {
    constexpr auto& entries = EnumTraits<E>::ENTRIES;
    const long long first = static_cast<long long>(entries[0].value);
    if (number < first || number >= first + static_cast<long long>(entries.size())) return std::nullopt;
    return static_cast<E>(number);
}

template <NamedEnum E>
constexpr int to_int(E value) {
    return static_cast<int>(value);
}

}  // namespace game

// Helpers for writing a named enumeration from a list macro LIST(X) whose entries are X(NAME, number).
#define EMBER_ENUM_MEMBER(name, number) name = number,
#define EMBER_ENUM_ENTRY(name, number) ::game::EnumEntry<E>{E::name, #name},

// Declares `enum class Type : int` from LIST (inside whatever scope it is used in).
#define EMBER_DECLARE_ENUM(Type, LIST) enum class Type : int { LIST(EMBER_ENUM_MEMBER) }

// Specialises EnumTraits for the (fully qualified) enum type; use at namespace scope inside `game`.
// Fails to compile when the numbers are not consecutive, since names are looked up by offset.
#define EMBER_ENUM_TRAITS(QualifiedType, LIST)                                                               \
    template <>                                                                                              \
    struct EnumTraits<QualifiedType> {                                                                       \
        using E = QualifiedType;                                                                             \
        static constexpr std::array ENTRIES = std::to_array<::game::EnumEntry<E>>({LIST(EMBER_ENUM_ENTRY)}); \
        static_assert(::game::detail::enum_entries_contiguous(ENTRIES),                                      \
                      #QualifiedType " numbers must be consecutive in declaration order");                   \
    }
