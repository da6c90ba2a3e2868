/*
 * Reads the size or the pixels of a PNG and writes one through stb, reporting failure by an empty
 * optional or false.
 */
#include "PngInfo.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace MapGen {

std::optional<PngInfo> PngInfo::Read(const std::filesystem::path& path) {
    PngInfo info;
    int channels = 0;
    // Only the header is read, so rgba stays empty.
    if (!stbi_info(path.string().c_str(), &info.width, &info.height, &channels)) return std::nullopt;
    return info;
}

std::optional<PngInfo> PngInfo::Load(const std::filesystem::path& path) {
    PngInfo info;
    int channels = 0;
    // The final 4 asks for RGBA whatever channels the file has.
    unsigned char* px = stbi_load(path.string().c_str(), &info.width, &info.height, &channels, 4);
    if (!px) return std::nullopt;
    // The size_t cast keeps the product from overflowing int.
    info.rgba.assign(px, px + std::size_t(info.width) * info.height * 4);
    stbi_image_free(px);
    return info;
}

bool PngInfo::Write(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    // A directory error is not reported here; the write then fails.
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    return stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace MapGen
