// SPDX-License-Identifier: MIT
#include "OutsideStart.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>

extern char** environ;

namespace fs = std::filesystem;

namespace suminosuke::bench {

namespace {

constexpr long long GiveUpNs = 10'000'000'000LL;

long long NowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

// The time on a CPU of every thread of a process so far, from the
// scheduler's own count, which unlike the tick-based one is exact.
double CpuMsOf(pid_t pid)
{
    std::error_code error;
    double ns = 0;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double taskNs = 0;
        if (schedstat >> taskNs)
            ns += taskNs;
    }
    return ns / 1e6;
}

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

pid_t SpawnQuiet(const std::vector<std::string>& command, const fs::path& dir)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> words = command;
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

} // namespace

OutsideStart MeasureStartFromOutside(const std::vector<std::string>& command, const fs::path& dir)
{
    OutsideStart result;
    // Xvfb now and then drops a connection made right after another client
    // went; a few tries get past it.
    std::unique_ptr<xcb_connection_t, Disconnect> x;
    for (int attempt = 0; attempt < 5 && (!x || xcb_connection_has_error(x.get())); ++attempt) {
        if (attempt > 0)
            usleep(20'000);
        x.reset(xcb_connect(nullptr, nullptr));
    }
    if (xcb_connection_has_error(x.get()))
        return result;
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(x.get(), &xcb_damage_id);
    if (!damage || !damage->present)
        return result;
    std::free(xcb_damage_query_version_reply(x.get(), xcb_damage_query_version(x.get(), 1, 1), nullptr));

    // New top-level windows are children of the root; no window manager
    // reparents them on the bench's X server.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x.get())).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    std::free(xcb_request_check(x.get(),
                                xcb_change_window_attributes_checked(x.get(), root, XCB_CW_EVENT_MASK, &mask)));

    const long long start = NowNs();
    const pid_t pid = SpawnQuiet(command, dir);
    if (pid < 0)
        return result;

    // A damage object goes on every new top-level window as soon as it is
    // created, long before the program can draw into it. Qt's windows have no
    // background for the server to paint, so the first damage is the
    // program's own first frame.
    bool exited = false;
    const int fd = xcb_get_file_descriptor(x.get());
    auto readEvents = [&] {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x.get())) {
            const std::uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                xcb_damage_create(x.get(), xcb_generate_id(x.get()), created->window,
                                  XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(x.get());
            } else if (type == XCB_MAP_NOTIFY && result.mappedMs == 0) {
                result.mappedMs = double(NowNs() - start) / 1e6;
            } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY && !result.measured) {
                result.firstDamageMs = double(NowNs() - start) / 1e6;
                result.cpuMs = CpuMsOf(pid);
                result.measured = true;
            }
            std::free(event);
        }
    };
    while (!result.measured && !xcb_connection_has_error(x.get()) && NowNs() - start < GiveUpNs) {
        readEvents();
        if (result.measured)
            break;
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            // A program that quits after its first frame: what it drew
            // reached the server before it went, so one round trip brings
            // every event about it.
            exited = true;
            std::free(xcb_get_input_focus_reply(x.get(), xcb_get_input_focus(x.get()), nullptr));
            readEvents();
            break;
        }
        pollfd wait{fd, POLLIN, 0};
        poll(&wait, 1, 20);
    }
    if (!exited) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    // The server frees the program's windows after it has gone; the next
    // start should not share the CPU with that.
    usleep(100'000);
    return result;
}

} // namespace suminosuke::bench
