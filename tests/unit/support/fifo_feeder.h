// A FIFO that feeds its content to a reader who waits on it. A reader that opens it and
// blocks gets the content and takes the FIFO for a file; a reader that refuses it gets nothing
// and never waits. POSIX only.
#pragma once

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace appgen::test {

class FifoFeeder {
  public:
    FifoFeeder(std::filesystem::path path, std::string content)
        : m_path(std::move(path)), m_content(std::move(content)) {
        m_made = ::mkfifo(m_path.c_str(), 0644) == 0;
        m_thread = std::thread([this] { feed(); });
    }
    ~FifoFeeder() {
        m_stop = true;
        m_thread.join();
    }
    FifoFeeder(const FifoFeeder&) = delete;
    FifoFeeder& operator=(const FifoFeeder&) = delete;

    [[nodiscard]] bool made() const { return m_made; }
    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }

  private:
    // Opening the write end without blocking succeeds only while a reader has it open. The
    // reader may close it before the write: that is an EPIPE here, not a SIGPIPE for the test.
    void feed() {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        while (m_made && !m_stop) {
            const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd < 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            (void)!::write(fd, m_content.data(), m_content.size());
            ::close(fd);
        }
    }

    std::filesystem::path m_path;
    std::string m_content;
    bool m_made = false;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace appgen::test
