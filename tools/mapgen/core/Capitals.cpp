/*
 * Decodes a packed city list byte by byte and keeps the capitals. FromFile loads the whole file
 * and hands it to FromPbf, which cuts one length-prefixed message after another out of the buffer
 * with Reader::Take. A Reader is just two pointers into that buffer, so the bytes must outlive it.
 * A read past the end throws, so no partial list is returned.
 */
#include "Capitals.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace MapGen {
namespace {

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : _p(data), _end(data + size) {}
    bool AtEnd() const { return _p >= _end; }
    std::uint64_t Varint() {
        std::uint64_t v = 0;
        // Seven bits per byte, lowest group first, until a byte below 0x80: AC 02 gives 0x2c + (2
        // << 7) = 300. The shift limit allows ten bytes.
        for (int shift = 0; shift < 64; shift += 7) {
            if (_p >= _end) throw std::runtime_error("cities: truncated number");
            const std::uint8_t b = *_p++;
            v |= std::uint64_t(b & 0x7f) << shift;
            if (b < 0x80) return v;
        }
        throw std::runtime_error("cities: number too long");
    }
    std::int64_t SignedVarint() {
        // Zig-zag: the lowest bit carries the sign, so 4 gives 2 and 3 gives 1 ^ -1 = -2.
        const std::uint64_t v = Varint();
        return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
    }
    Reader Take(std::uint64_t n) {
        // Compared with the bytes left before _p moves, so a huge length cannot carry the pointer
        // past _end.
        if (n > std::uint64_t(_end - _p)) throw std::runtime_error("cities: field runs past the end");
        Reader part(_p, static_cast<std::size_t>(n));
        _p += n;
        return part;
    }
    std::string Text() {
        Reader part = Take(Varint());
        return {reinterpret_cast<const char*>(part._p), reinterpret_cast<const char*>(part._end)};
    }
    // Unwanted fields must be stepped over by their wire type, or the next key would be read from
    // the middle of a value.
    void Skip(int wireType) {
        switch (wireType) {
            case 0: Varint(); break;
            case 1: Take(8); break;
            case 2: Take(Varint()); break;
            case 5: Take(4); break;
            default: throw std::runtime_error("cities: unknown field type");
        }
    }

private:
    const std::uint8_t* _p;
    const std::uint8_t* _end;
};

}  // namespace

std::vector<CapitalCity> Capitals::FromPbf(const std::vector<std::uint8_t>& bytes) {
    std::vector<CapitalCity> out;
    Reader file(bytes.data(), bytes.size());
    // Coordinates are deltas across the whole file, so every city is read.
    std::int64_t lon = 0, lat = 0;
    while (!file.AtEnd()) {
        Reader city = file.Take(file.Varint());
        CapitalCity c;
        std::string code;
        while (!city.AtEnd()) {
            // The low three bits are the wire type and the rest the field number: key 0x12 is
            // field 2 of type 2, the name.
            const std::uint64_t key = city.Varint();
            const int field = static_cast<int>(key >> 3), type = static_cast<int>(key & 7);
            if (field == 2 && type == 2) c.name = city.Text();
            else if (field == 3 && type == 2) c.country = city.Text();
            else if (field == 7 && type == 2) code = city.Text();
            else if (field == 10 && type == 0) lon += city.SignedVarint();
            else if (field == 11 && type == 0) lat += city.SignedVarint();
            else city.Skip(type);
        }
        // Tested only after the inner loop, because the deltas of a dropped city must already be
        // in lon and lat.
        if (code != "PPLC") continue;
        c.position = {double(lon) / 1e5, double(lat) / 1e5};
        out.push_back(std::move(c));
    }
    return out;
}

std::vector<CapitalCity> Capitals::FromFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return FromPbf(bytes);
}

}  // namespace MapGen
