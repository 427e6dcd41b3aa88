#pragma once
// What a sprite sheet becomes in res/: an RGBA picture and, for animations, a JSON sidecar.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assetmaker/sprite_sheet.hpp"

namespace assetmaker {

// The whole sheet as 8-bit RGBA, frames left to right, each source pixel a scale x scale block.
std::vector<std::uint8_t> sheet_rgba(const SpriteSheet& sheet);

// The sidecar: {"frames": [{"frame": {x, y, w, h}, "duration": ms}...],
// "meta": {"image", "size": {w, h}, "frameTags": [{name, from, to, direction}...]}}. Ends in a newline.
std::string sheet_sidecar_json(const SpriteSheet& sheet, std::string_view image_name);

// PNG bytes of an RGBA picture; empty with `error` set when the encoder fails.
std::vector<std::uint8_t> encode_png(const std::vector<std::uint8_t>& rgba, int width, int height, std::string* error);

}  // namespace assetmaker
