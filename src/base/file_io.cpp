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
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <ctime>
#include <string_view>
#include <utility>
#include <vector>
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

bool readWhole(const fs::path& path, std::size_t limit, std::string& bytes, std::string& error,
               bool /*followLast*/, FileStamp* stamp) {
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

// A descriptor that closes itself.
class Fd {
  public:
    Fd() = default;
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(Fd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    [[nodiscard]] int get() const { return m_fd; }
    [[nodiscard]] bool valid() const { return m_fd >= 0; }
    // Closes the descriptor; false, with errno set, when closing reports an error.
    bool close() {
        const int fd = std::exchange(m_fd, -1);
        return fd < 0 || ::close(fd) == 0;
    }
    void reset() { (void)close(); }

  private:
    int m_fd = -1;
};

#if defined(O_PATH)
constexpr int PathOnly = O_PATH;
#else
constexpr int PathOnly = O_RDONLY;
#endif

bool readWhole(const fs::path& path, std::size_t limit, std::string& bytes, std::string& error,
               bool followLast, FileStamp* stamp) {
    // Without O_NONBLOCK, opening a FIFO would wait for a writer, for ever if none comes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                                            (followLast ? 0 : O_NOFOLLOW));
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

// A file as the folder that holds it and its name in there, every symbolic link on the way
// followed: `name` is no link (or nothing yet), and the folder is held open, so a folder on
// the way swapped for a link afterwards changes nothing.
struct Place {
    Fd folder;
    std::string name;
    fs::path shown; // the path with its links followed, for messages
};

std::string userName(uid_t uid) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return std::string("user ") + found->pw_name;
    return "user id " + std::to_string(uid);
}

// The rule the system's protected_symlinks applies to opens: in a sticky folder, where users
// may add names but not touch each other's, only a link of this user or of the folder's owner
// is followed; any other may have been planted to make this program write elsewhere.
bool mayFollow(int folder, const struct stat& link) {
    struct stat info {};
    if (::fstat(folder, &info) != 0) return false;
    return (info.st_mode & S_ISVTX) == 0 || link.st_uid == ::geteuid() ||
           link.st_uid == info.st_uid;
}

// Walks `target` one name at a time from the root or the current folder, checking every
// symbolic link before following it.
bool resolve(const fs::path& target, Place& place, std::string& error) {
    std::vector<std::string> pending; // the names still to walk, the next one last
    const auto push = [&pending](const fs::path& path) {
        std::vector<std::string> names;
        for (const auto& part : path.relative_path())
            names.push_back(part.string());
        pending.insert(pending.end(), names.rbegin(), names.rend());
    };
    const auto start = [&](bool absolute) {
        place.folder = Fd(::open(absolute ? "/" : ".", PathOnly | O_DIRECTORY | O_CLOEXEC));
        place.shown = absolute ? fs::path("/") : fs::path();
        return place.folder.valid();
    };
    if (!start(target.is_absolute())) {
        error = describe(errno);
        return false;
    }
    push(target);
    int links = 0;
    while (!pending.empty()) {
        const std::string name = std::move(pending.back());
        pending.pop_back();
        if (name.empty() || name == ".") continue;
        const fs::path shown = place.shown / name;
        struct stat info {};
        if (::fstatat(place.folder.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT || !pending.empty()) {
                error = describe(errno);
                return false;
            }
            info.st_mode = 0; // nothing there yet: it is made
        }
        if (S_ISLNK(info.st_mode)) {
            if (++links > MaxLinkDepth) {
                error = describe(ELOOP);
                return false;
            }
            if (!mayFollow(place.folder.get(), info)) {
                error = shown.string() + " is a symbolic link of " + userName(info.st_uid) +
                        " in the shared folder " + place.shown.string() + "; it is not followed";
                return false;
            }
            std::vector<char> text(static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)) +
                                   PATH_MAX + 1);
            const ssize_t n =
                ::readlinkat(place.folder.get(), name.c_str(), text.data(), text.size());
            if (n < 0 || static_cast<std::size_t>(n) >= text.size()) {
                error = describe(n < 0 ? errno : ENAMETOOLONG);
                return false;
            }
            const fs::path next(std::string(text.data(), static_cast<std::size_t>(n)));
            if (next.is_absolute() && !start(true)) {
                error = describe(errno);
                return false;
            }
            push(next);
            continue;
        }
        if (pending.empty()) {
            place.name = name;
            place.shown = shown;
            return true;
        }
        // A folder on the way ("..": the real parent of the folder reached so far).
        Fd next(::openat(place.folder.get(), name.c_str(),
                         PathOnly | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next.valid()) {
            error = describe(errno == ELOOP ? ENOTDIR : errno);
            return false;
        }
        place.folder = std::move(next);
        place.shown = name == ".." ? place.shown.parent_path() : shown;
    }
    error = describe(EISDIR); // the path names a folder
    return false;
}

// Makes the rename itself durable; a failure here loses nothing, so it is not reported.
void syncDirectory(int folder) {
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool writeAll(int fd, std::span<const char> bytes, off_t at = 0) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::pwrite(fd, bytes.data() + done, bytes.size() - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Copies the first `size` bytes of `from` to `to`, each from its start.
bool copyBytes(int from, int to, off_t size) {
    std::vector<char> buffer(std::size_t{1} << 16);
    for (off_t at = 0; at < size;) {
        const auto want =
            static_cast<std::size_t>(std::min<off_t>(size - at, static_cast<off_t>(buffer.size())));
        const ssize_t n = ::pread(from, buffer.data(), want, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO; // shorter than it was
            return false;
        }
        if (!writeAll(to, std::span<const char>(buffer.data(), static_cast<std::size_t>(n)), at))
            return false;
        at += n;
    }
    return true;
}

// A name made by temporaryName with this prefix.
bool hasTemporaryName(std::string_view name, std::string_view prefix) {
    return name.size() == prefix.size() + 8 && name.starts_with(prefix) &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

// A save in progress writes its temporary file within seconds; one untouched this long was
// left by a save that was killed.
constexpr std::time_t StaleTemporaryAge = 60 * 60;

// Removes the temporary files that killed saves of this user left in the folder. Copies of
// old content (".atf-copy-...") are never removed: they may be all that is left of a file.
void removeStaleTemporaries(int folder) {
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        if (!hasTemporaryName(entry->d_name, ".atf-")) continue;
        struct stat info {};
        if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_nlink == 1 &&
            now - info.st_mtime >= StaleTemporaryAge)
            ::unlinkat(fd, entry->d_name, 0);
    }
    ::closedir(dir);
}

// Gives the unnamed file `fd` the name `name` in `folder`; EEXIST when that is taken.
bool linkUnnamed(int fd, int folder, const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
#if defined(AT_EMPTY_PATH)
    // Without /proc, the superuser may still name the file by its descriptor.
    if (errno == ENOENT && ::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0) return true;
#endif
    return false;
}

// A new file in `folder` for the new bytes: unnamed where the system allows it (then
// `temporary` is empty), so that a killed save leaves nothing behind; otherwise a hidden name,
// made exclusively and never through a link.
Fd makeNewFile(int folder, mode_t mode, std::string& temporary) {
    temporary.clear();
#if defined(O_TMPFILE)
    Fd fd(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    // Refused by a file system or kernel without unnamed files: a named one below.
    if (fd.valid() || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
#endif
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary = temporaryName(random).string();
        Fd named(::openat(folder, temporary.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (named.valid() || errno != EEXIST) return named;
    }
    return Fd();
}

// Puts the complete new file `fd` at `name` in `folder`, replacing what is there at once.
bool placeNewFile(int fd, int folder, std::string& temporary, const std::string& name,
                  bool exists) {
    if (temporary.empty()) {
        // Where nothing has the name yet, the unnamed file takes it directly.
        if (!exists && linkUnnamed(fd, folder, name)) return true;
        if (!exists && errno != EEXIST) return false;
        std::random_device random;
        for (int attempt = 0; attempt < 16 && temporary.empty(); ++attempt) {
            std::string candidate = temporaryName(random).string();
            if (linkUnnamed(fd, folder, candidate))
                temporary = std::move(candidate);
            else if (errno != EEXIST)
                return false;
        }
        if (temporary.empty()) return false;
    }
    return ::renameat(folder, temporary.c_str(), folder, name.c_str()) == 0;
}

// A whole copy of a file's old bytes, kept while the file is written in place.
struct OldCopy {
    Fd folder;
    Fd file;
    std::string name;
    fs::path shown;

    void remove() {
        file.reset();
        if (folder.valid()) ::unlinkat(folder.get(), name.c_str(), 0);
        folder.reset();
    }
};

// Copies the old bytes of `fd` to a new file beside it, or where that fails in `spareFolder`
// or else the system's temporary folder, and flushes them to the disk. The errno of the last
// failure when none could be kept.
bool keepCopy(int fd, off_t size, const Place& place, const fs::path& spareFolder, OldCopy& copy) {
    std::vector<fs::path> others;
    if (!spareFolder.empty()) others.push_back(spareFolder);
    std::error_code ec;
    if (auto temporaries = fs::temp_directory_path(ec); !ec) others.push_back(temporaries);
    int code = EIO;
    std::random_device random;
    for (std::size_t i = 0; i <= others.size(); ++i) {
        Fd folder(i == 0 ? ::dup(place.folder.get())
                         : ::open(others[i - 1].c_str(), PathOnly | O_DIRECTORY | O_CLOEXEC));
        const fs::path shown = i == 0 ? place.shown.parent_path() : others[i - 1];
        if (!folder.valid()) {
            code = errno;
            continue;
        }
        for (int attempt = 0; attempt < 16; ++attempt) {
            copy.name = temporaryName(random, ".atf-copy-").string();
            copy.file = Fd(::openat(folder.get(), copy.name.c_str(),
                                    O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
            if (copy.file.valid() || errno != EEXIST) break;
        }
        if (!copy.file.valid()) {
            code = errno;
            continue;
        }
        copy.folder = std::move(folder);
        copy.shown = shown / copy.name;
        if (copyBytes(fd, copy.file.get(), size) && ::fsync(copy.file.get()) == 0) return true;
        code = errno;
        copy.remove();
    }
    errno = code;
    return false;
}

// Whether `fd` holds exactly the first `size` bytes of `copy`, as a reader sees it now.
bool holdsCopy(int fd, int copy, off_t size) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_size != size) return false;
    std::vector<char> ours(std::size_t{1} << 16), theirs(ours.size());
    for (off_t at = 0; at < size;) {
        const auto want =
            static_cast<std::size_t>(std::min<off_t>(size - at, static_cast<off_t>(ours.size())));
        const ssize_t n = ::pread(fd, ours.data(), want, at);
        if (n <= 0 || ::pread(copy, theirs.data(), static_cast<std::size_t>(n), at) != n ||
            !std::equal(ours.begin(), ours.begin() + n, theirs.begin()))
            return false;
        at += n;
    }
    return true;
}

// Gives `fd` its old bytes back from the copy. Restored once they are back and on the disk;
// Damaged when that is not sure: a failure that struck the save may strike this too, but
// where the file holds them all the same (the failed write changed nothing) it counts as
// restored.
SaveState restoreOldBytes(int fd, const OldCopy& copy, off_t size) {
    struct stat info {};
    if (copyBytes(copy.file.get(), fd, size) && ::fstat(fd, &info) == 0 &&
        (info.st_size == size || ::ftruncate(fd, size) == 0) && ::fsync(fd) == 0)
        return SaveState::Restored;
    if (::fstat(fd, &info) == 0 && info.st_size != size) (void)::ftruncate(fd, size);
    return holdsCopy(fd, copy.file.get(), size) ? SaveState::Restored : SaveState::Damaged;
}

// Overwrites the file itself, as editors do where a new file cannot take the old one's place:
// its owner, group, mode and every hard link stay. A whole copy of the old bytes is kept first
// and the space is claimed, so a full disk refuses before a byte changes; any failure after
// the first byte is written puts the old bytes back from the copy.
bool writeInPlace(const Place& place, std::span<const char> bytes, const fs::path& spareFolder,
                  SaveFailure& failure) {
    Fd fd(::openat(place.folder.get(), place.name.c_str(),
                   O_RDWR | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    int code = fd.valid() ? 0 : errno;
    if (code == 0 && ::fstat(fd.get(), &info) != 0)
        code = errno;
    else if (code == ELOOP || (code == 0 && !S_ISREG(info.st_mode)))
        code = EINVAL; // swapped for something else since it was looked at
    if (code != 0) {
        failure.reason = code == EINVAL ? NotRegularFile : describe(code);
        return false;
    }
    OldCopy copy;
    if (!keepCopy(fd.get(), info.st_size, place, spareFolder, copy)) {
        failure.reason = "no copy of the old content could be kept (" + describe(errno) + ")";
        return false;
    }
    const auto size = static_cast<off_t>(bytes.size());
    if (size > info.st_size) {
        const int claimed = ::posix_fallocate(fd.get(), 0, size);
        if (claimed != 0 && claimed != EOPNOTSUPP && claimed != EINVAL) code = claimed;
    }
    struct stat now {};
    if (code != 0 && ::fstat(fd.get(), &now) == 0 && now.st_size == info.st_size) {
        copy.remove(); // nothing was written
        failure.reason = describe(code);
        return false;
    }
    bool written = code == 0;
    if (written && (!writeAll(fd.get(), bytes) || ::ftruncate(fd.get(), size) != 0)) {
        code = errno == 0 ? EIO : errno;
        written = false;
    }
    if (written) {
        if (::fsync(fd.get()) != 0 || !fd.close()) {
            failure.reason = describe(errno == 0 ? EIO : errno);
            failure.state = SaveState::Unconfirmed;
        }
        copy.remove();
        return failure.reason.empty();
    }
    failure.reason = describe(code);
    failure.state = restoreOldBytes(fd.get(), copy, info.st_size);
    if (failure.state == SaveState::Damaged)
        failure.copy = copy.shown;
    else
        copy.remove();
    return false;
}

bool writeBeside(const Place& place, std::span<const char> bytes, const fs::path& spareFolder,
                 SaveFailure& failure) {
    const int folder = place.folder.get();
    const char* name = place.name.c_str();
    struct stat info {};
    const bool exists = ::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT) {
        failure.reason = describe(errno);
        return false;
    }
    if (exists && !S_ISREG(info.st_mode)) {
        failure.reason = notRegularReason(S_ISDIR(info.st_mode));
        return false;
    }
    // A file without any write permission counts as read-only even for the superuser.
    if (exists && ((info.st_mode & 0222) == 0 || ::faccessat(folder, name, W_OK, 0) != 0)) {
        failure.reason =
            (info.st_mode & 0222) != 0 && errno == EROFS ? describe(EROFS) : ReadOnlyFile;
        return false;
    }
    // A new file renamed over a hard link would leave the other names with the old content.
    if (exists && info.st_nlink > 1) return writeInPlace(place, bytes, spareFolder, failure);

    removeStaleTemporaries(folder);
    std::string temporary;
    Fd fd = makeNewFile(folder, 0666, temporary);
    if (!fd.valid()) {
        const int code = errno;
        // A folder the user may not write still holds a file the user may: write that one.
        if (exists && (code == EACCES || code == EPERM))
            return writeInPlace(place, bytes, spareFolder, failure);
        failure.reason = describe(code);
        return false;
    }
    const auto discard = [&] {
        fd.reset();
        if (!temporary.empty()) ::unlinkat(folder, temporary.c_str(), 0);
    };
    // The new file takes the old one's owner, group and mode. Where the system does not let
    // this process give them (another user's file), the old file is written in place instead.
    if (exists) {
        struct stat made {};
        const bool sameOwner = ::fstat(fd.get(), &made) == 0 && made.st_uid == info.st_uid &&
                               made.st_gid == info.st_gid;
        if (!sameOwner && ::fchown(fd.get(), info.st_uid, info.st_gid) != 0) {
            discard();
            return writeInPlace(place, bytes, spareFolder, failure);
        }
    }
    const bool ok = (!exists || ::fchmod(fd.get(), info.st_mode & 07777) == 0) &&
                    writeAll(fd.get(), bytes) && ::fsync(fd.get()) == 0 &&
                    placeNewFile(fd.get(), folder, temporary, place.name, exists);
    if (!ok) {
        const int code = errno;
        discard();
        failure.reason = describe(code == 0 ? EIO : code);
        return false;
    }
    fd.reset(); // flushed already: closing cannot lose the bytes
    syncDirectory(folder);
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
    if (readWhole(path, limit, bytes, error, true, nullptr)) return true;
    bytes.clear();
    return false;
}

bool readRegularFile(const fs::path& path, std::size_t limit, std::string& bytes,
                     std::string& error, FileStamp& stamp) {
    stamp = FileStamp{};
    bytes.clear();
    if (readWhole(path, limit, bytes, error, true, &stamp)) return true;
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

bool readOwnFile(const fs::path& path, std::size_t limit, std::string& bytes, std::string& error) {
    bytes.clear();
    if (readWhole(path, limit, bytes, error, false, nullptr)) return true;
    bytes.clear();
    return false;
}

std::string readFilePrefix(const fs::path& path, std::size_t limit) {
    std::string bytes;
    std::string error;
    if (!readRegularFile(path, limit, bytes, error)) return {};
    return bytes;
}

std::string describeSaveState(const SaveFailure& failure) {
    switch (failure.state) {
    case SaveState::Unchanged:
        break;
    case SaveState::Restored:
        return "The file was written in place and has its old content again.";
    case SaveState::Unconfirmed:
        return "The file holds the new content, but the disk did not confirm that it is stored.";
    case SaveState::Damaged:
        return "The file could not surely be given its old content back; that content is kept "
               "in " +
               failure.copy.string() + ".";
    }
    return "Any file of that name is unchanged.";
}

bool writeFileAtomically(const fs::path& target, std::span<const char> bytes, SaveFailure& failure,
                         const fs::path& spareFolder) {
    failure = SaveFailure{};
    // What the target finally is, as the system resolves it: a link such as /dev/stdout names
    // a pipe by a text that is no path ("pipe:[123]"), so following it by hand finds nothing.
    std::error_code ec;
    const auto status = fs::status(target, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        failure.reason = notRegularReason(fs::is_directory(status));
        return false;
    }
#if defined(_WIN32)
    (void)spareFolder; // written in place nowhere
    fs::path real;
    return followLinks(target, real, failure.reason) && writeBeside(real, bytes, failure.reason);
#else
    Place place;
    return resolve(target, place, failure.reason) &&
           writeBeside(place, bytes, spareFolder, failure);
#endif
}

bool writeFileAtomically(const fs::path& target, std::span<const char> bytes, std::string& error) {
    SaveFailure failure;
    if (writeFileAtomically(target, bytes, failure)) return true;
    error = failure.reason;
    if (failure.state != SaveState::Unchanged) error += ". " + describeSaveState(failure);
    return false;
}

bool writeOwnFile(const fs::path& path, std::span<const char> bytes, std::string& error) {
#if defined(_WIN32)
    return writeBeside(path, bytes, error);
#else
    const fs::path dir = path.parent_path();
    const Fd folder(::open(dir.empty() ? "." : dir.c_str(), PathOnly | O_DIRECTORY | O_CLOEXEC));
    const std::string name = path.filename().string();
    struct stat info {};
    const bool exists =
        folder.valid() && ::fstatat(folder.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
    std::string temporary;
    Fd fd = folder.valid() ? makeNewFile(folder.get(), 0666, temporary) : Fd();
    const bool ok = fd.valid() && writeAll(fd.get(), bytes) && ::fsync(fd.get()) == 0 &&
                    placeNewFile(fd.get(), folder.get(), temporary, name, exists);
    if (!ok) {
        const int code = errno;
        if (!temporary.empty()) ::unlinkat(folder.get(), temporary.c_str(), 0);
        error = describe(code == 0 ? EIO : code);
    }
    return ok;
#endif
}

bool checkWritable(const fs::path& target, std::string& error) {
    std::error_code ec;
    const auto status = fs::status(target, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        error = notRegularReason(fs::is_directory(status));
        return false;
    }
#if defined(_WIN32)
    fs::path real;
    if (!followLinks(target, real, error)) return false;
    const fs::path dir = real.parent_path().empty() ? fs::path(".") : real.parent_path();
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
    Place place;
    if (!resolve(target, place, error)) return false;
    const int folder = place.folder.get();
    const char* name = place.name.c_str();
    struct stat info {};
    if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(info.st_mode)) {
            error = notRegularReason(S_ISDIR(info.st_mode));
            return false;
        }
        if ((info.st_mode & 0222) == 0 || ::faccessat(folder, name, W_OK, 0) != 0) {
            error = (info.st_mode & 0222) != 0 && errno == EROFS ? describe(EROFS) : ReadOnlyFile;
            return false;
        }
        return true; // written in place where the folder is not writable
    }
    if (errno != ENOENT || ::faccessat(folder, ".", W_OK | X_OK, 0) != 0) {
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
