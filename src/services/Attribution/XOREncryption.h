#pragma once
// Repeating-key XOR under Base64: an obfuscation of the stored attribution records, not
// encryption (anyone holding the binary can read them back).
//   Encode(data, key) XORs in place    Encrypt(text, key) -> Base64    Decrypt(text, key)
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TQ::SDK {

class XOREncryption {
public:
    static void Encode(std::vector<std::uint8_t>& data, const std::vector<std::uint8_t>& key);
    static std::string Encrypt(std::string_view text, std::string_view key);
    // Nullopt when the text is not Base64.
    static std::optional<std::string> Decrypt(std::string_view text, std::string_view key);

    static std::string ToBase64(const std::vector<std::uint8_t>& bytes);
    static std::optional<std::vector<std::uint8_t>> FromBase64(std::string_view text);
};

}  // namespace TQ::SDK
