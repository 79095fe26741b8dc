#include "base/system_clock.h"

#include <mutex>
#include <thread>

namespace appgen {

Clock::time_point SystemClock::now() const {
    return std::chrono::steady_clock::now();
}

void SystemClock::sleepUntil(time_point deadline) {
    std::this_thread::sleep_until(deadline);
}

std::tm SystemClock::localTime() const {
    // std::localtime shares one result between threads; the copy is taken under a lock.
    static std::mutex lock;
    const std::time_t t = std::time(nullptr);
    const std::scoped_lock guard(lock);
    const std::tm* local = std::localtime(&t);
    return local ? *local : std::tm{};
}

} // namespace appgen
