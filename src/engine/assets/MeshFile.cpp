/*
 * Packs a mesh into a byte buffer and back. Five 32-bit words (magic, version, flags, vertex
 * count, index count) come first, then the positions, the UV, UV2 and normal streams that the
 * flags name, and last the indices. Encode and Decode have to walk these in the same order, since
 * no marker separates them. Decode compares the buffer's length with the header before it reads a
 * stream, because Reader's read methods check no bounds themselves. Write and Read add the file
 * access.
 */
#include "engine/assets/MeshFile.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>

namespace Engine {
namespace {

// These bits are stored in files, so a new stream needs a new bit. KnownFlags lets Decode refuse
// bits whose data it could not place.
enum Flags : std::uint32_t {
    HasUV = 1u << 0,
    HasUV2 = 1u << 1,
    HasNormals = 1u << 2,
    WideIndices = 1u << 3,
    KnownFlags = HasUV | HasUV2 | HasNormals | WideIndices,
};

constexpr std::size_t HeaderSize = 5 * 4;

class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& out) : _out(out) {}
    void U32(std::uint32_t v) {
        // Lowest byte first whatever the machine's own order: 0x534d424f is written as 4f 42 4d
        // 53.
        for (int i = 0; i < 4; ++i) _out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void U16(std::uint16_t v) {
        _out.push_back(static_cast<std::uint8_t>(v));
        _out.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void F32(float f) { U32(std::bit_cast<std::uint32_t>(f)); }

private:
    std::vector<std::uint8_t>& _out;
};

// Holds a view, so the bytes must outlive it. Callers make sure enough bytes are left before they
// read.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> in) : _in(in) {}
    bool Has(std::size_t n) const { return _in.size() - _pos >= n; }
    std::uint32_t U32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= std::uint32_t(_in[_pos + i]) << (8 * i);
        _pos += 4;
        return v;
    }
    std::uint16_t U16() {
        std::uint16_t v = std::uint16_t(_in[_pos] | (_in[_pos + 1] << 8));
        _pos += 2;
        return v;
    }
    float F32() { return std::bit_cast<float>(U32()); }
    std::size_t Left() const { return _in.size() - _pos; }

private:
    std::span<const std::uint8_t> _in;
    std::size_t _pos = 0;
};

// nullopt_t converts to an optional of any type, so a caller can set the reason and return in one
// statement.
std::nullopt_t Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return std::nullopt;
}

}  // namespace

// Optional streams must be empty or hold n entries: the header stores only n, and Decode derives
// each stream's length from it.
std::vector<std::uint8_t> MeshFile::Encode(const MeshData& mesh) {
    const std::size_t n = mesh.Vertices.size();
    std::uint32_t flags = 0;
    if (!mesh.UV.empty()) flags |= HasUV;
    if (!mesh.UV2.empty()) flags |= HasUV2;
    if (!mesh.Normals.empty()) flags |= HasNormals;
    // 65535 vertices still use 16 bits, with indices up to 65534; 65536 vertices switch to 32.
    if (n > 0xffff) flags |= WideIndices;

    std::vector<std::uint8_t> out;
    // An estimate: positions, one UV set and normals take 12 + 8 + 12 = 32 bytes a vertex. With a
    // second UV set the vector may have to grow.
    out.reserve(HeaderSize + n * 32 + mesh.Indices.size() * 4);
    Writer w(out);
    w.U32(Magic);
    w.U32(Version);
    w.U32(flags);
    w.U32(static_cast<std::uint32_t>(n));
    w.U32(static_cast<std::uint32_t>(mesh.Indices.size()));
    for (const auto& v : mesh.Vertices) {
        w.F32(v.x);
        w.F32(v.y);
        w.F32(v.z);
    }
    for (const auto* stream : {&mesh.UV, &mesh.UV2})
        for (const auto& t : *stream) {
            w.F32(t.x);
            w.F32(t.y);
        }
    for (const auto& v : mesh.Normals) {
        w.F32(v.x);
        w.F32(v.y);
        w.F32(v.z);
    }
    for (auto i : mesh.Indices) {
        if (flags & WideIndices)
            w.U32(i);
        else
            w.U16(static_cast<std::uint16_t>(i));
    }
    return out;
}

std::optional<MeshData> MeshFile::Decode(std::span<const std::uint8_t> bytes, std::string* error) {
    Reader r(bytes);
    if (!r.Has(HeaderSize)) return Fail(error, "short header");
    if (r.U32() != Magic) return Fail(error, "not a mesh file");
    if (r.U32() != Version) return Fail(error, "unknown mesh file version");
    const std::uint32_t flags = r.U32();
    if (flags & ~KnownFlags) return Fail(error, "unknown mesh flags");
    // Held in 64 bits so that the size sum below cannot wrap, even with the largest 32-bit counts.
    const std::uint64_t n = r.U32();
    const std::uint64_t indexCount = r.U32();
    if (indexCount % 3 != 0) return Fail(error, "index count is not a multiple of 3");

    std::uint64_t floatsPerVertex = 3;
    if (flags & HasUV) floatsPerVertex += 2;
    if (flags & HasUV2) floatsPerVertex += 2;
    if (flags & HasNormals) floatsPerVertex += 3;
    const std::uint64_t indexBytes = (flags & WideIndices) ? 4 : 2;
    // Must match exactly, so extra bytes at the end are refused too. Four vertices with one UV set
    // and six 16-bit indices need 4 * 5 * 4 + 6 * 2 = 92 bytes.
    if (r.Left() != n * floatsPerVertex * 4 + indexCount * indexBytes)
        return Fail(error, "stream sizes do not match the header");

    MeshData mesh;
    mesh.Vertices.resize(n);
    // Braces evaluate from left to right, which keeps x, y, z in file order; function arguments
    // would not promise that.
    for (auto& v : mesh.Vertices) v = {r.F32(), r.F32(), r.F32()};
    auto readUV = [&](std::vector<glm::vec2>& stream) {
        stream.resize(n);
        for (auto& t : stream) t = {r.F32(), r.F32()};
    };
    if (flags & HasUV) readUV(mesh.UV);
    if (flags & HasUV2) readUV(mesh.UV2);
    if (flags & HasNormals) {
        mesh.Normals.resize(n);
        for (auto& v : mesh.Normals) v = {r.F32(), r.F32(), r.F32()};
    }
    mesh.Indices.resize(indexCount);
    for (auto& i : mesh.Indices) {
        i = (flags & WideIndices) ? r.U32() : r.U16();
        if (i >= n) return Fail(error, "index past the last vertex");
    }
    return mesh;
}

bool MeshFile::Write(const std::filesystem::path& path, const MeshData& mesh) {
    const auto bytes = Encode(mesh);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::optional<MeshData> MeshFile::Read(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(error, "cannot open mesh file");
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Decode(bytes, error);
}

}  // namespace Engine
