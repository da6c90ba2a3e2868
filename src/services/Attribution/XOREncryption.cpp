/*
 * Turns text into the Base64 form of its bytes XORed with a repeating key, and back. Encrypt XORs
 * first and then encodes; Decrypt decodes first and then runs the same XOR, which undoes itself
 * under the same key. A different key is not noticed: Decrypt then returns other bytes.
 */
#include "services/Attribution/XOREncryption.h"

namespace TQ::SDK {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace

void XOREncryption::Encode(std::vector<std::uint8_t>& data, const std::vector<std::uint8_t>& key) {
    // An empty key leaves the data as it is, and would otherwise mean indexing nothing and a
    // modulo by zero.
    if (key.empty()) return;
    std::size_t j = 0;
    for (auto& byte : data) {
        byte ^= key[j];
        j = (j + 1) % key.size();
    }
}

std::string XOREncryption::Encrypt(std::string_view text, std::string_view key) {
    auto data = Bytes(text);
    Encode(data, Bytes(key));
    return ToBase64(data);
}

std::optional<std::string> XOREncryption::Decrypt(std::string_view text, std::string_view key) {
    auto data = FromBase64(text);
    if (!data) return std::nullopt;
    Encode(*data, Bytes(key));
    return std::string(data->begin(), data->end());
}

// Each three bytes become 24 bits and then four letters. A lone byte 77 gives the sextets 19 and
// 16, so "TQ" and two pads: "TQ==".
std::string XOREncryption::ToBase64(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need 8 letters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t n = std::uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= std::uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= bytes[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
    }
    return out;
}

// Empty text gives an empty result, not nullopt. Padding is accepted only in the last two places
// of the last group.
std::optional<std::vector<std::uint8_t>> XOREncryption::FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int pad = 0;
        std::uint32_t n = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            char c = text[i + k];
            if (c == '=' && last && k >= 2) {
                ++pad;
                // The shift keeps the earlier sextets in place: "TQ==" ends as 77 << 16, and only
                // the top byte is written.
                n <<= 6;
                continue;
            }
            int v = Sextet(c);
            if (v < 0 || pad > 0) return std::nullopt;  // a letter after padding
            n = (n << 6) | std::uint32_t(v);
        }
        out.push_back(std::uint8_t(n >> 16));
        if (pad < 2) out.push_back(std::uint8_t(n >> 8));
        if (pad < 1) out.push_back(std::uint8_t(n));
    }
    return out;
}

}  // namespace TQ::SDK
