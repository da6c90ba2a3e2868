/*
 * Replaces, reads and recovers files so that a crash leaves either the old contents or the new
 * ones under the file's name. A write fills and syncs a temporary neighbour, links or copies the
 * old file to the backup name, and then renames the neighbour into place. Loading runs the
 * caller's parser on the file, and on the backup if the file is missing or rejected, setting
 * damaged files aside under a stamped name. No state is held between calls; what one call leaves
 * for the next is the set of names in the folder.
 */
#include "engine/io/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/io/StorageHealth.h"

namespace Engine {
namespace {

// Describes the latest failed system call, so it has to run before another call overwrites errno.
std::string Errno() { return std::strerror(errno); }

// Owns one descriptor and closes it on scope exit, which covers the early returns and throws
// below. Copying is disabled because two owners would close the same number twice.
class Fd {
public:
    explicit Fd(int fd) : _fd(fd) {}
    ~Fd() {
        if (_fd >= 0) ::close(_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return _fd; }
    // Hands the descriptor to the caller; the destructor then sees -1 and leaves it alone.
    int release() {
        int fd = _fd;
        _fd = -1;
        return fd;
    }

private:
    int _fd;
};

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    auto p = file;
    p += std::string(suffix);
    return p;
}

void WriteAll(int fd, std::string_view bytes, const std::filesystem::path& path) {
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        // write may take fewer bytes than offered. With 10 bytes and a first call that takes 6,
        // the next call starts at offset 6 with 4 left.
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            // A signal arrived before anything was written, so the same range is tried again.
            if (errno == EINTR) continue;
            throw std::runtime_error("Could not write " + path.string() + ": " + Errno());
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
}

// Writes and syncs a new file at `path`, replacing whatever was there.
void WriteSynced(const std::filesystem::path& path, std::string_view bytes) {
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) throw std::runtime_error("Could not create " + path.string() + ": " + Errno());
    WriteAll(fd.get(), bytes, path);
    // The data must be on disk before a caller renames this file; otherwise a crash could leave
    // the final name pointing at incomplete contents.
    if (::fsync(fd.get()) != 0) throw std::runtime_error("Could not sync " + path.string() + ": " + Errno());
    // Closed by hand because a destructor could not report the error. Releasing first keeps the
    // destructor from closing a number that may already belong to another file.
    if (::close(fd.release()) != 0) throw std::runtime_error("Could not close " + path.string() + ": " + Errno());
}

void RenameOver(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0)
        throw std::runtime_error("Could not rename " + from.string() + " to " + to.string() + ": " + Errno());
}

// Follows symbolic links, so a link to a regular file counts. A missing or unreachable path gives
// false.
bool IsRegular(const std::filesystem::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Stamp() {
    // "2026-12-27T14:30:00.000000Z" -> "20261227T143000Z"
    std::string iso = ToIso8601(Clock::UtcNow());
    std::string out;
    // The first 19 characters end at the seconds, which drops the fraction. Two stamps taken
    // within one second are equal, so SetAside adds a counter when needed.
    for (char c : iso.substr(0, 19))
        if (c != '-' && c != ':') out += c;
    return out + "Z";
}

}  // namespace

std::filesystem::path AtomicFile::BackupPath(const std::filesystem::path& file) { return WithSuffix(file, ".bak"); }

// The result starts as Missing and keeps that status only when open reports ENOENT. Other open
// errors, such as denied permission, become Failed, so Load treats the file as damaged rather than
// absent.
AtomicFile::ReadResult AtomicFile::Read(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    ReadResult result;
    // Non-blocking: opening a FIFO for reading would otherwise wait for a writer forever.
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        if (errno == ENOENT) return result;
        result.status = ReadStatus::Failed;
        result.error = Errno();
        return result;
    }
    struct stat st {};
    // Checks the opened descriptor rather than the path, so the file examined is the one read
    // below even if the name is replaced meanwhile.
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        result.status = ReadStatus::Failed;
        result.error = "not a regular file";
        return result;
    }
    // Checked before the buffer is allocated; a file of exactly maxBytes is still accepted.
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        result.status = ReadStatus::TooLarge;
        result.error = "larger than " + std::to_string(maxBytes) + " bytes";
        return result;
    }
    result.bytes.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < result.bytes.size()) {
        ssize_t n = ::read(fd.get(), result.bytes.data() + got, result.bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.status = ReadStatus::Failed;
            result.error = Errno();
            // A failed result carries no partial contents.
            result.bytes.clear();
            return result;
        }
        if (n == 0) break;  // shrank while reading
        got += static_cast<size_t>(n);
    }
    // Trims the buffer to what was read: if 100 bytes were expected and the file ended after 60,
    // the result holds 60 and is still Ok, leaving the parser to judge it.
    result.bytes.resize(got);
    result.status = ReadStatus::Ok;
    return result;
}

// Records the failure and rethrows it, so the caller still has to handle the error.
void AtomicFile::Write(const std::filesystem::path& file, std::string_view bytes, bool keepBackup) {
    try {
        WriteReplacing(file, bytes, keepBackup);
    } catch (const std::exception& e) {
        StorageHealth::ReportFailure(e.what());
        throw;
    }
}

void AtomicFile::WriteReplacing(const std::filesystem::path& file, std::string_view bytes, bool keepBackup) {
    const auto tmp = WithSuffix(file, ".tmp");
    // The new contents are finished first. If the disk is full, this throws before the current
    // file or its backup has been touched.
    WriteSynced(tmp, bytes);
    // Only a regular file is worth keeping: a FIFO or folder in the file's place is no save.
    if (keepBackup && IsRegular(file)) {
        // A hard link keeps the old file at its name until the final rename, so
        // there is no moment without a current file.
        const auto backup = BackupPath(file);
        const auto backupTmp = WithSuffix(file, ".bak.tmp");
        ::unlink(backupTmp.c_str());
        // link refuses an existing target, which is why a leftover from an interrupted write is
        // removed first. Going through a temporary name lets the rename swap the backup in one
        // step, so the previous backup stays until then.
        if (::link(file.c_str(), backupTmp.c_str()) == 0) {
            RenameOver(backupTmp, backup);
        } else if (errno != ENOENT) {
            // No hard links on this file system: copy instead.
            auto old = Read(file);
            // An old file that cannot be read leaves the previous backup as it is, and the write
            // goes on.
            if (old.status == ReadStatus::Ok) {
                WriteSynced(backupTmp, old.bytes);
                RenameOver(backupTmp, backup);
            }
        }
    }
    // The switch happens here: opening the name before this gives the old contents, afterwards the
    // new ones.
    RenameOver(tmp, file);
    // The rename is a change to the folder, so the folder is synced as well as the file.
    SyncDirectory(file.parent_path());
}

// The parser may run twice in one call, first on the file's bytes and then on the backup's, so a
// rejected first run must not affect the second.
AtomicFile::Source AtomicFile::Load(const std::filesystem::path& file, std::string_view what, const Parser& parse) {
    const auto backupPath = BackupPath(file);
    auto primary = Read(file);
    // A damaged regular file stays in place (its bytes also kept aside) until good data
    // replaces it in one rename, so the folder is never left without the file while a
    // good backup exists.
    bool damagedInPlace = false;
    if (primary.status == ReadStatus::Missing) {
        struct stat st {};
        // Any entry at the backup path counts here, even a dangling link, because lstat does not
        // follow it.
        if (::lstat(backupPath.c_str(), &st) != 0) return Source::Missing;
        Log::Error("The {} {} is missing; trying its backup.", what, file.string());
    } else {
        std::string error = primary.status == ReadStatus::Ok ? parse(primary.bytes) : primary.error;
        if (error.empty()) return Source::File;
        std::optional<std::filesystem::path> aside;
        if (IsRegular(file)) {
            aside = SetAside(file, "damaged", true);
            damagedInPlace = aside.has_value();
        }
        // Reached for something that is not a regular file, or when no copy could be made. The
        // entry is then moved away instead, leaving its name free.
        if (!aside) aside = SetAside(file, "damaged");
        Log::Error("The {} {} is damaged ({}); set aside as {}.", what, file.string(), error,
                   aside ? aside->filename().string() : std::string("nothing"));
    }
    // Used when no good data has replaced the damaged file. Once the name is gone, a later load
    // takes the missing-file path and does not set the same bytes aside again.
    auto dropDamaged = [&] {
        if (damagedInPlace && ::unlink(file.c_str()) != 0 && errno != ENOENT)
            Log::Error("Could not remove the damaged {} {}: {}", what, file.string(), Errno());
    };

    auto backup = Read(backupPath);
    if (backup.status == ReadStatus::Missing) {
        dropDamaged();
        Log::Error("The {} has no backup; starting from defaults.", what);
        return Source::Defaults;
    }
    std::string backupError = backup.status == ReadStatus::Ok ? parse(backup.bytes) : backup.error;
    if (!backupError.empty()) {
        dropDamaged();
        // The backup is moved, not copied, so a later load does not find it again.
        auto backupAside = SetAside(backupPath, "damaged");
        Log::Error("The backup {} of the {} is damaged too ({}); set aside as {}. Starting from defaults.",
                   backupPath.string(), what, backupError,
                   backupAside ? backupAside->filename().string() : std::string("nothing"));
        return Source::Defaults;
    }
    Log::Error("The {} was loaded from its backup {}.", what, backupPath.string());
    // Put the good copy in place: a missing current file means "no save".
    try {
        // No backup is kept here: the file in place may be the damaged one, and keeping it would
        // overwrite the only good copy.
        Write(file, backup.bytes, false);
    } catch (const std::exception& e) {
        // The backup itself is still there, so the next load can try it again.
        dropDamaged();
        Log::Error("The backup of the {} could not be put back in place: {}", what, e.what());
    }
    // Returned even if the copy back failed, since the parser has already accepted the backup's
    // bytes.
    return Source::Backup;
}

std::optional<std::filesystem::path> AtomicFile::SetAside(const std::filesystem::path& file, std::string_view reason,
                                                          bool keep) {
    const std::string base = file.string() + "." + std::string(reason) + "-" + Stamp();
    std::filesystem::path target = base;
    std::error_code ec;
    // Finds a free name: the base first, then the base with ".1", ".2" and so on, so an earlier
    // file set aside is not overwritten.
    for (int n = 1; std::filesystem::exists(target, ec); ++n) target = base + "." + std::to_string(n);
    if (keep) {
        // Both names now share the same contents. Write replaces a file by rename, not by changing
        // it in place, so the name set aside keeps the old bytes.
        if (::link(file.c_str(), target.c_str()) == 0) return target;
        auto copy = Read(file);
        try {
            // Read's default limit applies, so a file above MaxBytes ends up as nullopt here and
            // Load moves it instead.
            if (copy.status != ReadStatus::Ok) throw std::runtime_error(copy.error);
            WriteSynced(target, copy.bytes);
            return target;
        } catch (const std::exception& e) {
            Log::Error("Could not keep a copy of {}: {}", file.string(), e.what());
            return std::nullopt;
        }
    }
    if (::rename(file.c_str(), target.c_str()) != 0) {
        Log::Error("Could not set {} aside: {}", file.string(), Errno());
        return std::nullopt;
    }
    return target;
}

void AtomicFile::Remove(const std::filesystem::path& file) {
    // The backup goes first: a file left without its backup is a whole old save, while a
    // backup left without its file would be loaded in its place.
    for (const auto& p : {WithSuffix(file, ".tmp"), WithSuffix(file, ".bak.tmp"), BackupPath(file), file}) {
        if (::unlink(p.c_str()) != 0 && errno != ENOENT) Log::Error("Could not delete {}: {}", p.string(), Errno());
    }
    // Makes the removals themselves last through a crash.
    SyncDirectory(file.parent_path());
}

void AtomicFile::SyncDirectory(const std::filesystem::path& directory) {
    // A bare name such as "save.json" has an empty parent path, which stands for the working
    // directory.
    const auto dir = directory.empty() ? std::filesystem::path(".") : directory;
    Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return;
    ::fsync(fd.get());
}

}  // namespace Engine
