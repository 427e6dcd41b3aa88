/*
 * Turns a parsed sheet into output bytes held in memory. sheet_rgba paints the tones into a pixel
 * buffer, encode_png compresses such a buffer through SDL_image, and sheet_sidecar_json records
 * where each frame sits and how long it shows. The picture and the JSON both place frame f at f
 * times the output frame width, so a change of layout has to be made in both. encode_png takes the
 * width and height as given, so they must describe the buffer it gets.
 */
#include "assetmaker/sprite_output.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <nlohmann/json.hpp>

namespace assetmaker {

std::vector<std::uint8_t> sheet_rgba(const SpriteSheet& sheet) {
    const int width = sheet.out_width();
    const int height = sheet.out_height();
    // Zero filled, so pixels skipped below as CLEAR are already black with alpha 0.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 0);
    for (int f = 0; f < static_cast<int>(sheet.frames.size()); ++f) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < sheet.out_frame_width(); ++x) {
                // Integer division repeats source pixels: at scale 2, output columns 0 and 1 both
                // read source column 0.
                Tone tone = sheet.at(f, x / sheet.scale, y / sheet.scale);
                if (tone == Tone::CLEAR) continue;
                std::uint8_t grey = TONE_GREY[static_cast<int>(tone)];
                // Rows span the whole sheet, not one frame. With two frames 4 wide (width 8), f 1,
                // y 2, x 3 gives (16 + 4 + 3) * 4 = byte 92.
                std::size_t at = (static_cast<std::size_t>(y) * width + f * sheet.out_frame_width() + x) * 4;
                rgba[at + 0] = grey;
                rgba[at + 1] = grey;
                rgba[at + 2] = grey;
                rgba[at + 3] = 255;
            }
        }
    }
    return rgba;
}

std::string sheet_sidecar_json(const SpriteSheet& sheet, std::string_view image_name) {
    using nlohmann::ordered_json;
    // ordered_json keeps keys in the order written here; the default json type would sort them.
    ordered_json frames = ordered_json::array();
    for (int f = 0; f < static_cast<int>(sheet.frames.size()); ++f) {
        frames.push_back({{"frame",
                           {{"x", f * sheet.out_frame_width()},
                            {"y", 0},
                            {"w", sheet.out_frame_width()},
                            {"h", sheet.out_frame_height()}}},
                          {"duration", sheet.frames[f].duration_ms}});
    }
    ordered_json tags = ordered_json::array();
    for (const FrameTag& tag : sheet.tags) {
        tags.push_back(
            {{"name", tag.name}, {"from", tag.from}, {"to", tag.to}, {"direction", direction_name(tag.direction)}});
    }
    ordered_json doc = {{"frames", std::move(frames)},
                        {"meta",
                         {{"image", std::string(image_name)},
                          {"size", {{"w", sheet.out_width()}, {"h", sheet.out_height()}}},
                          {"frameTags", std::move(tags)}}}};
    return doc.dump(2) + "\n";
}

namespace {

// An SDL write stream that appends to a byte vector, so the PNG never touches a temp file.
Sint64 vector_size(SDL_RWops* rw) {
    return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1)->size());
}
// Ignores the requested offset and reports the end, because the stream can only append.
Sint64 vector_seek(SDL_RWops* rw, Sint64, int) {
    return vector_size(rw);
}
size_t vector_read(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}
// SDL counts objects, not bytes: size 4 and count 3 append 12 bytes and return 3.
size_t vector_write(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size * count);
    return count;
}
// Frees only the stream; the vector behind data1 belongs to encode_png.
int vector_close(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

std::vector<std::uint8_t> encode_png(const std::vector<std::uint8_t>& rgba, int width, int height, std::string* error) {
    std::vector<std::uint8_t> png;
    // SDL reads the pixels through a non-const pointer but does not write them when saving.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        if (error) *error = std::string("cannot make a surface: ") + SDL_GetError();
        return {};
    }
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) {
        SDL_FreeSurface(surface);
        if (error) *error = std::string("cannot make a stream: ") + SDL_GetError();
        return {};
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = vector_size;
    rw->seek = vector_seek;
    rw->read = vector_read;
    rw->write = vector_write;
    rw->close = vector_close;
    rw->hidden.unknown.data1 = &png;
    // The final 1 makes SDL_image close the stream, which ends in vector_close, so rw must not be
    // freed again here.
    int result = IMG_SavePNG_RW(surface, rw, 1);
    // The surface only borrowed the pixels, so this leaves the caller's rgba intact.
    SDL_FreeSurface(surface);
    // A failed encode may have left bytes in png; returning an empty vector drops them.
    if (result != 0) {
        if (error) *error = std::string("PNG encoding failed: ") + IMG_GetError();
        return {};
    }
    return png;
}

}  // namespace assetmaker
