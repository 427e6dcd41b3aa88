/*
 * Makes and checks random identifiers. make_uuid_v4() gathers sixteen bytes and hands them to
 * format_uuid_v4(), the one place that sets the fixed bits, so both byte sources give the same
 * form. is_uuid_v4() works on text alone.
 */
#include "core/services/uuid.hpp"

#include <chrono>
#include <random>
#include <span>

#include "engine/console.hpp"
#include "engine/random.hpp"

namespace game {

std::string format_uuid_v4(std::array<std::uint8_t, 16> bytes) {
    // The low four bits stay random: 0xFF becomes 0x4F, and the 4 lands at text index 14.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // variant 10xx
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Hyphens go before these bytes, which puts them at text indexes 8, 13, 18 and 23.
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(HEX[bytes[i] >> 4]);
        out.push_back(HEX[bytes[i] & 0x0F]);
    }
    return out;
}

std::string make_uuid_v4() {
    std::array<std::uint8_t, 16> bytes{};
    if (!eng::secure_random_bytes(std::span<std::uint8_t>(bytes))) {
        eng::log_warn("Scribe", "no secure random source; identifiers come from a weaker one");
        std::random_device device;
        std::seed_seq seq{device(), device(),
                          static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()),
                          static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count())};
        std::array<std::uint32_t, 4> words{};
        seq.generate(words.begin(), words.end());
        // Unpacks each word lowest byte first: byte 5 is word 1 shifted right by 8.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(words[i / 4] >> (8 * (i % 4)));
    }
    return format_uuid_v4(bytes);
}

bool is_uuid_v4(std::string_view text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    // The length check above makes these indexes valid. Top bits 10 leave only the digits 8, 9, a
    // and b.
    const char variant = text[19];
    return text[14] == '4' && (variant == '8' || variant == '9' || variant == 'a' || variant == 'b');
}

}  // namespace game
