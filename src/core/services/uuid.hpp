#pragma once
// Random identifiers in the version-4 UUID form: 36 characters, 32 lower-case hexadecimal digits in
// groups of 8, 4, 4, 4 and 12 joined by hyphens, the version nibble 4 and the variant bits 10.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// Writes 16 bytes in the version-4 form, after setting the version and variant bits in them.
std::string format_uuid_v4(std::array<std::uint8_t, 16> bytes);
// A new identifier from 16 bytes of the operating system's secure source. Should that source fail, a
// mix of std::random_device and the clock stands in (with a warning) rather than a fixed value that
// would merge every session.
std::string make_uuid_v4();
// The form above, checked character by character.
bool is_uuid_v4(std::string_view text);

}  // namespace game
