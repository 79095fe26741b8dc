// The floor of a C++ command on files: reads each argument that names a file and prints how
// many bytes it read; with --write OUT it also saves those bytes to OUT as a careful program
// saves (a temporary file beside it, flushed to disk, renamed over it, the folder flushed).
// The same compiler, flags and C++ library as appgen-cli.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    std::string out;
    std::string bytes;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--write" && i + 1 < argc) {
            out = argv[++i];
            continue;
        }
        std::error_code ec;
        if (!std::filesystem::is_regular_file(argv[i], ec)) continue;
        std::ifstream in(argv[i], std::ios::binary);
        bytes += std::string(std::istreambuf_iterator<char>(in), {});
    }
    if (!out.empty()) {
        const std::string temporary = out + ".tmp";
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()) ||
            ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temporary.c_str(), out.c_str()) != 0)
            return 1;
        const auto folder = std::filesystem::path(out).parent_path();
        const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    std::cout << bytes.size() << " bytes\n";
    return 0;
}
