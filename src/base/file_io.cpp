#include "base/file_io.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string_view>
#include <system_error>

#if defined(_WIN32)
#include <fstream>
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace appgen {

namespace {

namespace fs = std::filesystem;

constexpr const char* NotRegularFile = "not a regular file";
constexpr const char* ReadOnlyFile = "the file is read-only";
// Deeper chains of symbolic links than this are taken for a loop, as the system does.
constexpr int MaxLinkDepth = 40;

std::string describe(int code) {
    return std::strerror(code);
}

// Why a path that names no regular file is refused.
std::string notRegularReason(bool directory) {
    return directory ? describe(EISDIR) : NotRegularFile;
}

// The file that `target` names once every symbolic link is followed; it need not exist.
bool followLinks(const fs::path& target, fs::path& real, std::string& error) {
    real = target;
    for (int depth = 0; depth < MaxLinkDepth; ++depth) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(real, ec))) return true;
        const fs::path next = fs::read_symlink(real, ec);
        if (ec) {
            error = ec.message();
            return false;
        }
        real = next.is_absolute() ? next : real.parent_path() / next;
    }
    error = describe(ELOOP);
    return false;
}

// Short enough to fit beside any name the file system allows, and hidden in a listing.
fs::path temporaryName(std::random_device& random, const char* prefix = ".atf-") {
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = prefix;
    for (int i = 0; i < 8; ++i)
        name += Letters[random() % (sizeof Letters - 1)];
    return name;
}

// FNV-1a, 64 bits: enough to tell one file's versions apart, and needs no library.
std::uint64_t contentHash(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3u;
    }
    return hash;
}

void stampBytes(FileStamp* stamp, std::string_view bytes) {
    if (!stamp) return;
    stamp->exists = true;
    stamp->hashed = bytes.size();
    stamp->hash = contentHash(bytes);
}

#if defined(_WIN32)

bool readWhole(const fs::path& path, std::size_t limit, std::string& bytes, std::string& error,
               FileStamp* stamp) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    if (!fs::is_regular_file(status)) {
        error = notRegularReason(fs::is_directory(status));
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = describe(errno);
        return false;
    }
    bytes.assign(limit, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(limit));
    if (in.bad()) {
        error = describe(EIO);
        return false;
    }
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    if (stamp) {
        stamp->size = static_cast<std::uint64_t>(fs::file_size(path, ec));
        const auto time = fs::last_write_time(path, ec).time_since_epoch();
        stamp->modified = std::chrono::duration_cast<std::chrono::nanoseconds>(time).count();
        stampBytes(stamp, bytes);
    }
    return true;
}

bool writeBeside(const fs::path& real, std::span<const char> bytes, std::string& error) {
    std::error_code ec;
    const auto status = fs::status(real, ec);
    const bool exists = fs::exists(status);
    if (exists && !fs::is_regular_file(status)) {
        error = notRegularReason(fs::is_directory(status));
        return false;
    }
    if (exists && (status.permissions() & fs::perms::owner_write) == fs::perms::none) {
        error = ReadOnlyFile;
        return false;
    }
    std::random_device random;
    const fs::path temporary = real.parent_path() / temporaryName(random);
    std::FILE* file = std::fopen(temporary.string().c_str(), "wbx");
    if (!file) {
        error = describe(errno);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
              std::fflush(file) == 0 && _commit(_fileno(file)) == 0;
    int code = errno;
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (ok) {
        fs::rename(temporary, real, ec);
        if (ec) {
            ok = false;
            code = ec.value();
        }
    }
    if (!ok) {
        fs::remove(temporary, ec);
        error = describe(code == 0 ? EIO : code);
    }
    return ok;
}

#else

bool readWhole(const fs::path& path, std::size_t limit, std::string& bytes, std::string& error,
               FileStamp* stamp) {
    // Without O_NONBLOCK, opening a FIFO would wait for a writer, for ever if none comes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = describe(errno);
        return false;
    }
    struct stat info {};
    int code = 0;
    if (::fstat(fd, &info) != 0) {
        code = errno;
        error = describe(code);
    } else if (!S_ISREG(info.st_mode)) {
        code = EINVAL;
        error = notRegularReason(S_ISDIR(info.st_mode));
    }
    // A buffer of the file's size (and one byte more, to see it grow), not of the limit: a
    // limit of megabytes would cost a page fault for every page of it.
    std::size_t got = 0;
    if (code == 0)
        bytes.assign(
            std::min(limit, static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)) + 1), '\0');
    while (code == 0 && got < limit) {
        if (got == bytes.size()) bytes.resize(std::min(limit, 2 * bytes.size()));
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            code = errno;
            error = describe(code);
        }
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (code != 0) return false;
    bytes.resize(got);
    if (stamp) {
        stamp->size = static_cast<std::uint64_t>(std::max<off_t>(info.st_size, 0));
        stamp->modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 +
                          static_cast<std::int64_t>(info.st_mtim.tv_nsec);
        stampBytes(stamp, bytes);
    }
    return true;
}

// Makes the rename itself durable; a failure here loses nothing, so it is not reported.
void syncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool writeAll(int fd, std::span<const char> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Overwrites the file itself, as editors do where a new file cannot take the old one's place:
// its owner, group, mode and every hard link stay. The space is claimed first, so a full disk
// refuses before a byte changes; the old bytes beyond the new end go last.
bool writeInPlace(const fs::path& real, std::span<const char> bytes, std::string& error) {
    const int fd = ::open(real.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = describe(errno);
        return false;
    }
    struct stat info {};
    int code = 0;
    if (::fstat(fd, &info) != 0)
        code = errno;
    else if (!S_ISREG(info.st_mode))
        code = EINVAL; // swapped for something else since it was looked at
    const auto size = static_cast<off_t>(bytes.size());
    if (code == 0 && size > info.st_size) {
        const int claimed = ::posix_fallocate(fd, 0, size);
        if (claimed != 0 && claimed != EOPNOTSUPP && claimed != EINVAL) code = claimed;
    }
    if (code == 0 && (::lseek(fd, 0, SEEK_SET) != 0 || !writeAll(fd, bytes) ||
                      ::ftruncate(fd, size) != 0 || ::fsync(fd) != 0))
        code = errno == 0 ? EIO : errno;
    if (::close(fd) != 0 && code == 0) code = errno;
    if (code != 0) {
        error = code == EINVAL ? NotRegularFile : describe(code);
        return false;
    }
    return true;
}

bool writeBeside(const fs::path& real, std::span<const char> bytes, std::string& error) {
    struct stat info {};
    const bool exists = ::stat(real.c_str(), &info) == 0;
    if (!exists && errno != ENOENT) {
        error = describe(errno);
        return false;
    }
    if (exists && !S_ISREG(info.st_mode)) {
        error = notRegularReason(S_ISDIR(info.st_mode));
        return false;
    }
    // A file without any write permission counts as read-only even for the superuser.
    if (exists && ((info.st_mode & 0222) == 0 || ::access(real.c_str(), W_OK) != 0)) {
        error = (info.st_mode & 0222) != 0 && errno == EROFS ? describe(EROFS) : ReadOnlyFile;
        return false;
    }
    // A new file renamed over a hard link would leave the other names with the old content.
    if (exists && info.st_nlink > 1) return writeInPlace(real, bytes, error);

    const fs::path dir = real.parent_path();
    std::random_device random;
    fs::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = dir / temporaryName(random);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        const int code = errno;
        // A folder the user may not write still holds a file the user may: write that one.
        if (exists && (code == EACCES || code == EPERM)) return writeInPlace(real, bytes, error);
        error = describe(code);
        return false;
    }
    // The new file takes the old one's owner, group and mode. Where the system does not let
    // this process give them (another user's file), the old file is written in place instead.
    if (exists) {
        struct stat made {};
        const bool sameOwner =
            ::fstat(fd, &made) == 0 && made.st_uid == info.st_uid && made.st_gid == info.st_gid;
        if (!sameOwner && ::fchown(fd, info.st_uid, info.st_gid) != 0) {
            ::close(fd);
            ::unlink(temporary.c_str());
            return writeInPlace(real, bytes, error);
        }
    }
    bool ok = !exists || ::fchmod(fd, info.st_mode & 07777) == 0;
    ok = ok && writeAll(fd, bytes) && ::fsync(fd) == 0;
    int code = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (ok && ::rename(temporary.c_str(), real.c_str()) != 0) {
        ok = false;
        code = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        error = describe(code == 0 ? EIO : code);
        return false;
    }
    syncDirectory(dir);
    return true;
}

#endif

} // namespace

bool FileStamp::sameContent(const FileStamp& other) const {
    if (exists != other.exists) return false;
    if (!exists) return true;
    if (size != other.size || hashed != other.hashed || hash != other.hash) return false;
    return hashed == size || modified == other.modified;
}

bool readRegularFile(const fs::path& path, std::size_t limit, std::string& bytes,
                     std::string& error) {
    bytes.clear();
    if (readWhole(path, limit, bytes, error, nullptr)) return true;
    bytes.clear();
    return false;
}

bool readRegularFile(const fs::path& path, std::size_t limit, std::string& bytes,
                     std::string& error, FileStamp& stamp) {
    stamp = FileStamp{};
    bytes.clear();
    if (readWhole(path, limit, bytes, error, &stamp)) return true;
    stamp = FileStamp{};
    bytes.clear();
    return false;
}

FileStamp fileStamp(const fs::path& path, std::size_t limit) {
    std::string bytes, error;
    FileStamp stamp;
    (void)readRegularFile(path, limit, bytes, error, stamp);
    return stamp;
}

std::string readFilePrefix(const fs::path& path, std::size_t limit) {
    std::string bytes;
    std::string error;
    if (!readRegularFile(path, limit, bytes, error)) return {};
    return bytes;
}

bool writeFileAtomically(const fs::path& target, std::span<const char> bytes, std::string& error) {
    // What the target finally is, as the system resolves it: a link such as /dev/stdout names
    // a pipe by a text that is no path ("pipe:[123]"), so following it by hand finds nothing.
    std::error_code ec;
    const auto status = fs::status(target, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        error = notRegularReason(fs::is_directory(status));
        return false;
    }
    fs::path real;
    return followLinks(target, real, error) && writeBeside(real, bytes, error);
}

bool checkWritable(const fs::path& target, std::string& error) {
    std::error_code ec;
    const auto status = fs::status(target, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        error = notRegularReason(fs::is_directory(status));
        return false;
    }
    fs::path real;
    if (!followLinks(target, real, error)) return false;
    const fs::path dir = real.parent_path().empty() ? fs::path(".") : real.parent_path();
#if defined(_WIN32)
    if (fs::exists(status) && (status.permissions() & fs::perms::owner_write) == fs::perms::none) {
        error = ReadOnlyFile;
        return false;
    }
    if (!fs::is_directory(dir, ec)) {
        error = describe(ENOENT);
        return false;
    }
    return true;
#else
    struct stat info {};
    if (::stat(real.c_str(), &info) == 0) {
        if ((info.st_mode & 0222) == 0 || ::access(real.c_str(), W_OK) != 0) {
            error = (info.st_mode & 0222) != 0 && errno == EROFS ? describe(EROFS) : ReadOnlyFile;
            return false;
        }
        return true; // written in place where the folder is not writable
    }
    if (errno != ENOENT || ::access(dir.c_str(), W_OK | X_OK) != 0) {
        error = describe(errno);
        return false;
    }
    return true;
#endif
}

bool replaceSymlink(const fs::path& link, const fs::path& target, std::string& error) {
    std::error_code ec;
    const auto status = fs::symlink_status(link, ec);
    if (fs::exists(status) && !fs::is_symlink(status)) {
        error = link.string() + " exists and is not a symbolic link";
        return false;
    }
    std::random_device random;
    const fs::path temporary = link.parent_path() / temporaryName(random, ".lnk-");
    fs::create_symlink(target, temporary, ec);
    if (!ec) fs::rename(temporary, link, ec);
    if (ec) {
        std::error_code ignored; // the clean-up must not overwrite the reason
        fs::remove(temporary, ignored);
        error = "cannot make the link " + link.string() + ": " + ec.message();
        return false;
    }
    return true;
}

} // namespace appgen
