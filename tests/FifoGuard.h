// SPDX-License-Identifier: MIT
#pragma once

// For tests of loads that must not wait on a FIFO: runs the load on a thread
// of its own and, should it still be waiting after a few seconds, opens the
// FIFO for writing so that the load goes on and the test can fail instead of
// hanging.

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace suminosuke::test {

// Runs load; true when it returned by itself, false when it had to be
// released from waiting on the FIFO at fifoPath.
inline bool ReturnsWithoutWaitingOn(const std::string& fifoPath, const std::function<void()>& load,
                                    std::chrono::seconds patience = std::chrono::seconds(5))
{
    std::packaged_task<void()> task(load);
    std::future<void> done = task.get_future();
    std::thread runner(std::move(task));
    bool byItself = done.wait_for(patience) == std::future_status::ready;
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        // Succeeds only while a reader waits; the reader then sees the end of the file.
        const int writer = ::open(fifoPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
            ::close(writer);
        byItself = false;
    }
    runner.join();
    return byItself;
}

} // namespace suminosuke::test
