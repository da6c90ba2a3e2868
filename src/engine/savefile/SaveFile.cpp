/*
 * Keeps typed values by key in memory and on disk, with two sets of maps in one static store. The
 * cached copies change only in memory until they are stored; the disk images mirror files and
 * count as current while the file's stamp matches. Reads pick one of the two through Addressed.
 * Disk changes copy the current image, alter the copy and hand it to WriteDisk, which writes the
 * file and replaces the image. A change of data directory empties both sets.
 */
#include "engine/savefile/SaveFile.h"

#include <sys/stat.h>

#include <map>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DataDirectory.h"
#include "engine/savefile/JsonText.h"

namespace Engine {
namespace {

using Values = std::map<std::string, SaveValue, std::less<>>;

// Identifies one version of a file on disk; every atomic write makes a new inode.
struct Stamp {
    dev_t dev = 0;
    ino_t ino = 0;
    // No real file has size -1, so a default stamp matches nothing on disk and its image is read
    // again on the next use.
    off_t size = -1;
    long long mtimeNs = 0;
    bool operator==(const Stamp&) const = default;
};

// Any stat failure, not just a missing file, gives nullopt, and OnDisk then reloads. The time is
// joined into one number: 5 s and 7 ns become 5000000007.
std::optional<Stamp> StampOf(const std::filesystem::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return std::nullopt;
    return Stamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
}

// What a file on disk holds, kept after each read or write so that writes of a
// few keys do not parse the whole file again. Valid while the stamp matches.
struct DiskImage {
    Stamp stamp;
    Values values;
};

// `caches` holds the copies callers asked for, `disk` the images of files; both go by plain file
// name. A file can be in both with different contents.
struct Store {
    unsigned generation = 0;
    std::map<std::string, Values, std::less<>> caches;
    std::map<std::string, DiskImage, std::less<>> disk;
};

// The way to the store for all code here. File names mean other files once the data directory
// changes, so a new generation drops both maps, cached changes not yet stored included.
Store& S() {
    static Store store;
    auto g = DataDirectory::Generation();
    if (store.generation != g) {
        store.generation = g;
        store.caches.clear();
        store.disk.clear();
    }
    return store;
}

// Writes one entry per line in key order, so equal contents give equal text. The 48 extra bytes
// per entry cover the wrapper: with the longest tag, datetime, the braces, names, quotes, colons,
// comma and line break take 33. Escapes may need more, and the string then simply grows.
std::string Serialize(const Values& values) {
    size_t size = 64;
    for (const auto& [key, value] : values) size += key.size() + value.TextSizeHint() + 48;
    std::string out;
    out.reserve(size);
    out += "{\"format\":\"orbconquest-save\",\"version\":1,\"values\":{";
    bool first = true;
    for (const auto& [key, value] : values) {
        if (!first) out += ',';
        first = false;
        out += '\n';
        JsonText::Write(Json(key), out);
        out += ':';
        value.WriteTo(out);
    }
    out += "\n}}\n";
    return out;
}

// Returns an empty string on success, else the reason. `out` is assigned last, so a damaged file
// leaves it as it was and half-read values do not get through. Of duplicate keys the last one
// wins.
std::string Parse(std::string_view bytes, Values& out) {
    std::string error;
    auto entries = JsonText::TypedEntries(bytes, error);
    if (!entries) return error;
    Values values;
    for (auto& entry : *entries) {
        auto v = SaveValue::Parse(entry.type, entry.value, error);
        if (!v) return "key " + entry.key + " holds " + error;
        values.insert_or_assign(std::move(entry.key), std::move(*v));
    }
    out = std::move(values);
    return {};
}

// The current contents of a file on disk, read again only when the file changed.
Values& OnDisk(const std::string& fileName) {
    auto& s = S();
    const auto path = SaveFile::FullPath(fileName);
    auto stamp = StampOf(path);
    auto it = s.disk.find(fileName);
    if (it != s.disk.end() && stamp && it->second.stamp == *stamp) return it->second.values;
    DiskImage image;
    AtomicFile::Load(path, "save file", [&](std::string_view bytes) { return Parse(bytes, image.values); });
    // The load may have moved files; stamp what is there now.
    if (auto now = StampOf(path)) image.stamp = *now;
    else image.stamp = Stamp{};
    return s.disk.insert_or_assign(fileName, std::move(image)).first->second.values;
}

// Equal in the file: the same typed text.
bool SameStored(const SaveValue& a, const SaveValue& b) {
    if (a.Tag() != b.Tag()) return false;
    std::string left, right;
    a.WriteTo(left);
    b.WriteTo(right);
    return left == right;
}

// Both maps are sorted, so equal contents line up pair by pair; the size check keeps `ib` from
// running past its end.
bool SameContents(const Values& a, const Values& b) {
    if (a.size() != b.size()) return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
        if (ia->first != ib->first || !SameStored(ia->second, ib->second)) return false;
    return true;
}

// Takes the map by value because it becomes the new disk image after the write. The values should
// be materialized by then, or the image could later differ from the file.
void WriteDisk(const std::string& fileName, Values values) {
    if (!DataDirectory::Ensure()) throw SaveFileError("The data directory " + DataDirectory::Get().string() + " is not usable");
    const auto path = SaveFile::FullPath(fileName);
    try {
        AtomicFile::Write(path, Serialize(values));
    } catch (const std::runtime_error& e) {
        // After a failed write the image is dropped, so the next access goes by what the disk
        // really holds.
        S().disk.erase(fileName);
        throw SaveFileError(e.what());
    }
    DiskImage image;
    image.values = std::move(values);
    if (auto stamp = StampOf(path)) image.stamp = *stamp;
    S().disk.insert_or_assign(fileName, std::move(image));
}

// Makes an empty copy when there is none, so use it for writing; reads go through Addressed, which
// creates nothing.
Values& Cached(const std::string& fileName) {
    auto& s = S();
    auto it = s.caches.find(fileName);
    if (it == s.caches.end()) it = s.caches.emplace(fileName, Values{}).first;
    return it->second;
}

// Null just for a cache location without a cached copy. A file location always gives a map, which
// is empty when nothing could be loaded.
const Values* Addressed(const SaveFileSettings& settings) {
    if (settings.location == SaveFileSettings::Location::Cache) {
        auto& s = S();
        auto it = s.caches.find(settings.path);
        return it == s.caches.end() ? nullptr : &it->second;
    }
    return &OnDisk(settings.path);
}

}  // namespace

void SaveFile::SetDataDirectory(std::filesystem::path directory) { DataDirectory::Set(std::move(directory)); }

std::filesystem::path SaveFile::FullPath(std::string_view fileName) {
    std::filesystem::path name(fileName);
    // "sub/save.json" and "../save.json" are refused for their parent part; "." and ".." have none
    // and are named on their own. The exception is std::invalid_argument, not SaveFileError.
    if (name.empty() || name.has_parent_path() || name.is_absolute() || name == "." || name == "..")
        throw std::invalid_argument("Save file name " + std::string(fileName) + " must be a plain file name");
    return DataDirectory::Get() / name;
}

void SaveFile::CacheFile(std::string_view fileName) {
    const std::string name(fileName);
    // With the file missing its backup may still hold the save (OnDisk puts it back).
    std::error_code ec;
    const auto path = FullPath(name);
    // The error_code overloads turn a failed check into "not there" instead of an exception.
    if (!std::filesystem::exists(path, ec) && !std::filesystem::exists(AtomicFile::BackupPath(path), ec)) {
        Cached(name);
        return;
    }
    // Copies the image, so later changes to the cached copy do not touch what is known about the
    // disk.
    S().caches.insert_or_assign(name, OnDisk(name));
}

bool SaveFile::IsCached(std::string_view fileName) { return S().caches.contains(fileName); }

bool SaveFile::KeyExists(std::string_view key, const SaveFileSettings& settings) {
    auto* values = Addressed(settings);
    return values && values->contains(key);
}

std::optional<SaveValue> SaveFile::Load(std::string_view key, const SaveFileSettings& settings) {
    auto* values = Addressed(settings);
    if (!values) return std::nullopt;
    auto it = values->find(key);
    if (it == values->end()) return std::nullopt;
    return it->second;
}

// Keys come in the sorted order of the map, not in the order they were saved.
std::vector<std::string> SaveFile::Keys(const SaveFileSettings& settings) {
    std::vector<std::string> keys;
    if (auto* values = Addressed(settings))
        for (const auto& [k, v] : *values) keys.push_back(k);
    return keys;
}

void SaveFile::Save(std::string_view key, const SaveValue& value, const SaveFileSettings& settings) {
    Save(Entries{{std::string(key), value}}, settings);
}

void SaveFile::Save(const Entries& values, const SaveFileSettings& settings) {
    if (settings.location == SaveFileSettings::Location::Cache) {
        auto& cache = Cached(settings.path);
        // A live value is turned into text now, so the cache holds its state at the time of the
        // save.
        for (const auto& [k, v] : values) cache.insert_or_assign(k, v.Materialized());
        return;
    }
    Values latest;
    // Reduces the entries to one value per key before comparing. With a = 1 and a = 2 given and 2
    // in the file, just 2 is compared and nothing is written. Each live writer runs once, so the
    // text compared is the text written.
    for (const auto& [k, v] : values) latest.insert_or_assign(k, v.Materialized());
    const Values& current = OnDisk(settings.path);
    // An unchanged file is not written again: no fsync for nothing, and the backup keeps
    // the older generation.
    bool changed = false;
    for (const auto& [k, v] : latest) {
        auto it = current.find(k);
        if (it == current.end() || !SameStored(it->second, v)) {
            changed = true;
            break;
        }
    }
    if (!changed) return;
    // A full copy, since WriteDisk replaces the image `current` refers to; do not use `current`
    // after that call. Keys not being saved are carried over.
    Values next = current;
    for (auto& [k, v] : latest) next.insert_or_assign(k, std::move(v));
    WriteDisk(settings.path, std::move(next));
}

void SaveFile::StoreCachedFile(std::string_view fileName) {
    const std::string name(fileName);
    const Values& cached = Cached(name);
    // Without a file the comparison is skipped, so even an empty cached copy produces a file.
    if (std::filesystem::exists(FullPath(name)) && SameContents(OnDisk(name), cached)) return;
    WriteDisk(name, cached);
}

void SaveFile::DeleteKey(std::string_view key, const SaveFileSettings& settings) {
    if (settings.location == SaveFileSettings::Location::Cache) {
        auto& s = S();
        if (auto it = s.caches.find(settings.path); it != s.caches.end())
            if (auto k = it->second.find(key); k != it->second.end()) it->second.erase(k);
        return;
    }
    Values next = OnDisk(settings.path);
    auto k = next.find(key);
    // A key that is not there ends the call without a write, so file and backup stay as they are.
    if (k == next.end()) return;
    next.erase(k);
    WriteDisk(settings.path, std::move(next));
}

// The two locations are independent: dropping the cached copy leaves the file alone, and deleting
// the file leaves a cached copy in memory.
void SaveFile::DeleteFile(const SaveFileSettings& settings) {
    auto& s = S();
    if (settings.location == SaveFileSettings::Location::Cache) {
        if (auto it = s.caches.find(settings.path); it != s.caches.end()) s.caches.erase(it);
        return;
    }
    const auto path = FullPath(settings.path);
    AtomicFile::Remove(path);
    if (auto it = s.disk.find(settings.path); it != s.disk.end()) s.disk.erase(it);
}

bool SaveFile::CreateBackup(std::string_view fileName) {
    const std::string name(fileName);
    const auto path = FullPath(name);
    auto file = AtomicFile::Read(path);
    if (file.status == AtomicFile::ReadStatus::Missing) return false;
    // Parsed just to prove the bytes good; the result is thrown away and the original bytes are
    // copied. A damaged file thus does not replace a good backup.
    Values check;
    std::string error = file.status == AtomicFile::ReadStatus::Ok ? Parse(file.bytes, check) : file.error;
    if (!error.empty()) {
        Log::Error("No backup made of the save file {}: it is damaged ({}).", name, error);
        return false;
    }
    try {
        AtomicFile::Write(AtomicFile::BackupPath(path), file.bytes, false);
    } catch (const std::runtime_error& e) {
        Log::Error("The backup of the save file {} could not be written: {}", name, e.what());
        return false;
    }
    return true;
}

bool SaveFile::RestoreBackup(std::string_view fileName) {
    const std::string name(fileName);
    const auto path = FullPath(name);
    const auto backupPath = AtomicFile::BackupPath(path);
    auto backup = AtomicFile::Read(backupPath);
    Values values;
    // The backup is checked in full before the current file is touched, so a missing or damaged
    // backup changes nothing.
    std::string error = backup.status == AtomicFile::ReadStatus::Ok ? Parse(backup.bytes, values)
                        : backup.status == AtomicFile::ReadStatus::Missing ? "there is none"
                                                                           : backup.error;
    if (!error.empty()) {
        Log::Error("The backup of the save file {} cannot be restored: {}.", name, error);
        return false;
    }
    if (std::filesystem::exists(path)) {
        // Kept in place until the backup has replaced it in one rename.
        auto aside = AtomicFile::SetAside(path, "replaced", true);
        if (!aside) return false;
        Log::Warning("The save file {} was set aside as {} to restore its backup.", name, aside->filename().string());
    }
    try {
        AtomicFile::Write(path, backup.bytes, false);
    } catch (const std::runtime_error& e) {
        Log::Error("The backup of the save file {} could not be put in place: {}", name, e.what());
        return false;
    }
    auto& s = S();
    // Memory is brought up to date only after the file is in place. A cached copy is read again,
    // which discards changes in it that were not stored; a file that was not cached stays
    // uncached.
    s.disk.erase(name);
    if (s.caches.contains(name)) CacheFile(name);
    return true;
}

void SaveFile::Reset() {
    auto& s = S();
    s.caches.clear();
    s.disk.clear();
}

}  // namespace Engine
