#include "base/file_io.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <system_error>

#if defined(_WIN32)
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace appgen {

namespace {

bool flushToDisk(std::FILE* file) {
    if (std::fflush(file) != 0) return false;
#if defined(_WIN32)
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

// Makes the rename itself durable; a failure here loses nothing, so it is not reported.
void syncDirectory([[maybe_unused]] const std::filesystem::path& dir) {
#if !defined(_WIN32)
    const int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
#endif
}

std::string describe(int code) {
    return std::strerror(code);
}

} // namespace

std::string readFilePrefix(const std::filesystem::path& path, std::size_t limit) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string bytes(limit, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(limit));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

bool writeFileAtomically(const std::filesystem::path& target, std::span<const char> bytes,
                         std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(target, ec)) {
        error = describe(EISDIR);
        return false;
    }
    std::random_device random;
    const auto temporary = std::filesystem::path(target).concat(".tmp" + std::to_string(random()));
    std::FILE* file = std::fopen(temporary.string().c_str(), "wbx");
    if (!file) {
        error = describe(errno);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    int code = errno;
    if (ok) {
        ok = flushToDisk(file);
        code = errno;
    }
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (ok && std::filesystem::exists(target, ec)) {
        // The new file keeps the permissions the user gave the old one.
        std::filesystem::permissions(temporary, std::filesystem::status(target, ec).permissions(),
                                     ec);
    }
    if (ok) {
        std::filesystem::rename(temporary, target, ec);
        if (ec) {
            ok = false;
            code = ec.value();
        }
    }
    if (!ok) {
        std::filesystem::remove(temporary, ec);
        error = describe(code == 0 ? EIO : code);
        return false;
    }
    syncDirectory(target.parent_path());
    return true;
}

} // namespace appgen
