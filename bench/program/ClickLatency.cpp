// SPDX-License-Identifier: MIT
#include "ClickLatency.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

// Times sound by listening rather than by asking the programs: parec records the default sink's
// monitor while a child process runs, and the first sample at or over SoundLevel marks the start
// of a sound. Recording turns byte chunks and their read times into samples with a common start
// time, so a moment on the monotonic clock becomes a sample index. The two measuring functions
// spawn recorder and program, search the samples, and end and reap their children. The two
// printing functions repeat that over rounds, with the programs in turn, and reduce the results to
// min, median and max.
extern char** environ;

namespace fs = std::filesystem;

namespace suminosuke::bench {

namespace {

// Passed to parec and used in every conversion between time and sample index, so the two must stay
// equal. One sample lasts 1/24 ms.
constexpr int Rate = 24000;
constexpr int Counted = 5;          // clicks measured, after one to warm up
// Full scale of a 16-bit sample is 32768, and -40 dB is a hundredth of it: 327.68, rounded up.
constexpr int SoundLevel = 328;     // -40 dBFS: below it is silence
// The goals only add "missed" to the printed text; no return value depends on them.
constexpr double GoalMs = 150;
constexpr double GoalRatio = 1.2;

// The clicking program's times are subtracted from these, so both sides must use the monotonic
// clock, which processes on one machine share.
long long NowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

// The pid stays -1 when nothing was started. Whoever spawned it reaps the process and closes
// `out`, the read end of its stdout.
struct Child {
    pid_t pid = -1;
    int out = -1;
};

// Starts words[0], looked up in PATH if it has no slash, with its stdout on a pipe. The child
// inherits its working directory, so the whole bench moves to `dir` for the moment of the spawn
// and back again; no other thread may rely on the current directory meanwhile.
Child spawn(const std::vector<std::string>& words, const fs::path& dir)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    const fs::path back = fs::current_path();
    fs::current_path(dir);
    // argv needs writable char pointers. They point into this copy, which must not change until
    // the spawn is done.
    std::vector<std::string> copy = words;
    std::vector<char*> argv;
    for (std::string& word : copy)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    Child child;
    if (posix_spawnp(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        child.pid = -1;
    fs::current_path(back);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end left open, reading `out` would not come to an end when the child
    // exits.
    close(pipeFds[1]);
    child.out = pipeFds[0];
    return child;
}

// Needs both a server that answers and the recorder itself; the second command runs only if the
// first succeeds.
bool AudioServerThere()
{
    return std::system("pactl info >/dev/null 2>&1") == 0 && std::system("command -v parec >/dev/null") == 0;
}

// One run of a clicking program: the time from each click after the first
// to the start of its sound, and how many clicks brought none before the
// next one.
// The monitor's samples as they are read. A sample's time is its place after
// the least delayed read: the recording starts at the latest moment that no
// read came earlier than its samples were played.
struct Recording {
    std::vector<std::int16_t> samples;
    std::string pending;
    // The largest value, so that the first read replaces it.
    long long start = std::numeric_limits<long long>::max();

    void add(const char* bytes, std::size_t size, long long readAt)
    {
        // A read may end in the middle of a sample. Of 5 pending bytes, 4 become two samples and
        // the fifth waits for the next read.
        pending.append(bytes, size);
        for (std::size_t i = 0; i + 1 < pending.size(); i += 2) {
            std::int16_t sample;
            std::memcpy(&sample, pending.data() + i, 2);
            samples.push_back(sample);
        }
        pending.erase(0, pending.size() & ~std::size_t(1));
        // Each read puts the start at its own time less the length of all samples so far, and the
        // earliest wins. 2400 samples by 400 ms give 300 ms; 4800 by 480 ms give 280 ms, which
        // replaces it. As the start can still move, an index computed from it holds only until the
        // next read.
        start = std::min(start, readAt - (long long)samples.size() * 1'000'000'000LL / Rate);
    }

    // Adds what the recorder `fd` gives within `timeoutMs`; false once it
    // has ended.
    bool readFrom(int fd, int timeoutMs)
    {
        pollfd fds[1] = {{fd, POLLIN, 0}};
        // A timeout counts as still recording, so a caller needs its own time limit.
        if (poll(fds, 1, timeoutMs) <= 0)
            return true;
        char buffer[4096];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        add(buffer, std::size_t(n), NowNs());
        return true;
    }
};

struct ClickRound {
    std::vector<double> latencies;
    int missed = 0;
    bool started = false;
};

ClickRound MeasureClicks(const fs::path& clickProgram, const fs::path& dir)
{
    ClickRound round;
    Child recorder = spawn({"parec", "-d", "@DEFAULT_MONITOR@", "--format=s16le", "--rate=" + std::to_string(Rate),
                            "--channels=1", "--raw", "--latency-msec=5"},
                           dir);
    if (recorder.pid < 0)
        return round;
    // Tells only that the recorder started. A program that did not start leaves no click times,
    // hence neither latencies nor misses.
    round.started = true;
    usleep(300'000);
    Child program = spawn({clickProgram.string(), std::to_string(Counted + 1)}, dir);

    Recording recording;
    std::string printed;
    bool programOpen = program.pid >= 0;
    // Runs until the program closes its stdout. Nothing is read from the recorder after that, so
    // the last click's sound must have come by then.
    while (programOpen) {
        pollfd fds[2] = {{recorder.out, POLLIN, 0}, {program.out, POLLIN, 0}};
        if (poll(fds, 2, 1000) < 0)
            break;
        char buffer[4096];
        if (fds[0].revents & POLLIN) {
            const ssize_t n = read(recorder.out, buffer, sizeof buffer);
            // Taken straight after the read, since any delay here would push the recording's start
            // later.
            const long long at = NowNs();
            if (n > 0)
                recording.add(buffer, std::size_t(n), at);
        }
        // A pipe whose writer has gone may report only POLLHUP; the read then returns 0 and ends
        // the loop.
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            const ssize_t n = read(program.out, buffer, sizeof buffer);
            if (n > 0)
                printed.append(buffer, std::size_t(n));
            else
                programOpen = false;
        }
    }
    if (program.pid >= 0)
        waitpid(program.pid, nullptr, 0);
    kill(recorder.pid, SIGTERM);
    waitpid(recorder.pid, nullptr, 0);
    close(recorder.out);
    close(program.out);

    // Click times become sample indexes only now, when the start is final: a click 500 ms after it
    // is at 12000.
    std::vector<long long> clicks;
    std::istringstream lines(printed);
    std::string key;
    for (long long ns = 0; lines >> key >> ns;)
        if (key == "click-ns")
            clicks.push_back((ns - recording.start) * Rate / 1'000'000'000LL);
    // The end of the recording closes the last click's window. Six clicks give seven entries, and
    // the loop below takes 1 to 5, leaving out the warm-up click at 0.
    clicks.push_back((long long)recording.samples.size());
    // A sound counts for its click only when it starts before the next one.
    for (std::size_t click = 1; click + 1 < clicks.size(); ++click) {
        const long long from = std::max(0LL, clicks[click]);
        long long i = from;
        while (i < clicks[click + 1] && std::abs(int(recording.samples[std::size_t(i)])) < SoundLevel)
            ++i;
        // Stopping short of the next click means a sound was found: 2400 quiet samples before it
        // are 100 ms.
        if (i < clicks[click + 1])
            round.latencies.push_back(double(i - from) * 1000.0 / Rate);
        else
            ++round.missed;
    }
    return round;
}

// The time from the start of `program` to the start of its first sound on
// the monitor, or a negative value where none came within GiveUpMs.
double MeasureStartToSound(const fs::path& program, const fs::path& dir)
{
    constexpr long long GiveUpMs = 5000;
    // The recorder's own start (the old fixed wait), then a quarter of a
    // second without sound, for at most 3 s.
    constexpr long long RecorderStartMs = 300, QuietMs = 250, QuietWaitMs = 3000;
    // Recorded with a 5 ms latency, as the clicks are, the null sink's
    // monitor stops while the program's stream starts; 20 ms, as the
    // end-to-end tests record, goes on.
    Child recorder = spawn({"parec", "-d", "@DEFAULT_MONITOR@", "--format=s16le", "--rate=" + std::to_string(Rate),
                            "--channels=1", "--raw", "--latency-msec=20"},
                           dir);
    if (recorder.pid < 0)
        return -1;
    // The start waits for a quiet monitor: the sink may still play out what
    // the program started before this one said when it was stopped.
    Recording recording;
    const long long listening = NowNs();
    // 250 ms are 6000 samples.
    const std::size_t quiet = std::size_t(QuietMs * Rate / 1000);
    while (NowNs() - listening < QuietWaitMs * 1'000'000LL && recording.readFrom(recorder.out, 100)) {
        const std::vector<std::int16_t>& samples = recording.samples;
        // The size is checked before the samples are, as the range would otherwise begin before
        // the first one. If quiet does not come within QuietWaitMs, the program is started all the
        // same.
        if (NowNs() - listening >= RecorderStartMs * 1'000'000LL && samples.size() >= quiet &&
            std::all_of(samples.end() - long(quiet), samples.end(),
                        [](std::int16_t sample) { return std::abs(int(sample)) < SoundLevel; }))
            break;
    }
    // Taken before the spawn, so the cost of creating the process is part of the figure.
    const long long started = NowNs();
    Child child = spawn({program.string()}, dir);
    double taken = -1;
    while (taken < 0 && NowNs() - started < GiveUpMs * 1'000'000LL && recording.readFrom(recorder.out, 100)) {
        const std::vector<std::int16_t>& samples = recording.samples;
        // Computed anew after each read because the recording's start may have moved; the search
        // then begins again from there. Samples from before the program's start are passed over.
        const long long from = std::max(0LL, (started - recording.start) * Rate / 1'000'000'000LL);
        for (long long i = from; i < (long long)samples.size(); ++i)
            if (std::abs(int(samples[std::size_t(i)])) >= SoundLevel) {
                taken = double(i - from) * 1000.0 / Rate;
                break;
            }
    }
    if (child.pid >= 0) {
        kill(child.pid, SIGTERM);
        waitpid(child.pid, nullptr, 0);
    }
    kill(recorder.pid, SIGTERM);
    waitpid(recorder.pid, nullptr, 0);
    close(recorder.out);
    close(child.out);
    return taken;
}

// Sorts its own copy and needs at least one value. Of an even number it takes the upper middle
// one: 30 for 10, 20, 30, 40.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The values must not be empty, which the callers check first. Two spaces and 30 columns of name
// match the 32 columns that the headings leave blank.
void PrintFigures(const char* name, const std::vector<double>& values)
{
    std::printf("  %-30s%8.1f %8.1f %8.1f\n", name, *std::min_element(values.begin(), values.end()), Median(values),
                *std::max_element(values.begin(), values.end()));
}

} // namespace

void PrintClickLatency(const fs::path& clickProgram, const fs::path& floorProgram, const fs::path& runDir,
                       int rounds)
{
    std::printf("\nclick on 活 to the start of its sound on the sink's monitor, %d clicks in each of %d rounds,\n"
                "the program and a floor that plays the file through the same API on a click, in turn\n"
                "%-32s     min   median      max\n",
                Counted, rounds, "");
    if (!fs::exists(runDir / "活.wav") || !AudioServerThere()) {
        std::printf("  not measured: %s\n", fs::exists(runDir / "活.wav") ? "no audio server" : "no voices");
        return;
    }
    // A run directory without the greeting, so that only 活 sounds.
    const fs::path dir = runDir / "click";
    fs::create_directories(dir);
    // Overwriting lets the folder be used again; a file missing from runDir throws.
    for (const char* file : {"活.wav", "活.mem", "speed.dat"})
        fs::copy_file(runDir / file, dir / file, fs::copy_options::overwrite_existing);

    std::vector<double> program, floor, ratios;
    int programMissed = 0, floorMissed = 0;
    for (int round = 0; round < rounds; ++round) {
        // Which comes first changes from round to round.
        ClickRound first = MeasureClicks(round % 2 == 0 ? clickProgram : floorProgram, dir);
        ClickRound second = MeasureClicks(round % 2 == 0 ? floorProgram : clickProgram, dir);
        ClickRound& ours = round % 2 == 0 ? first : second;
        ClickRound& plain = round % 2 == 0 ? second : first;
        if (!ours.started || !plain.started) {
            std::printf("  not measured: parec did not start\n");
            return;
        }
        program.insert(program.end(), ours.latencies.begin(), ours.latencies.end());
        floor.insert(floor.end(), plain.latencies.begin(), plain.latencies.end());
        programMissed += ours.missed;
        floorMissed += plain.missed;
        // Compared within a round, where both programs met much the same load. A round in which
        // either was silent gives no ratio.
        if (!ours.latencies.empty() && !plain.latencies.empty())
            ratios.push_back(Median(ours.latencies) / Median(plain.latencies));
    }
    if (program.empty() || floor.empty()) {
        std::printf("  not measured: no click was heard (%s)\n", program.empty() ? "the program" : "the floor");
        return;
    }
    PrintFigures("the program (ms)", program);
    PrintFigures("floor, same API (ms)", floor);
    // Can be empty even here, if the program and the floor were heard only in different rounds.
    if (!ratios.empty()) {
        std::printf("  %-30s%8.2f %8.2f %8.2f   (a round's median over the floor's; goal: median at most %.1f)%s\n",
                    "ratio", *std::min_element(ratios.begin(), ratios.end()), Median(ratios),
                    *std::max_element(ratios.begin(), ratios.end()), GoalRatio,
                    Median(ratios) > GoalRatio ? "  missed" : "");
    }
    if (Median(program) > GoalMs)
        std::printf("  the program's median is over %.0f ms  missed\n", GoalMs);
    if (programMissed > 0 || floorMissed > 0)
        std::printf("  clicks without sound        %d of the program's, %d of the floor's, of %d each\n",
                    programMissed, floorMissed, Counted * rounds);
}

void PrintStartToSound(const std::vector<std::pair<std::string, fs::path>>& programs, const fs::path& runDir,
                       int rounds)
{
    std::printf("\nstart to the greeting's first sound on the sink's monitor, %d rounds, in turn\n"
                "%-32s     min   median      max\n",
                rounds, "");
    if (!fs::exists(runDir / "m1.wav") || !AudioServerThere()) {
        std::printf("  not measured: %s\n", fs::exists(runDir / "m1.wav") ? "no audio server" : "no voices");
        return;
    }
    // Both lists share the index of `programs`, and each round adds to one or the other for every
    // program.
    std::vector<std::vector<double>> taken(programs.size());
    std::vector<int> silent(programs.size(), 0);
    for (int round = 0; round < rounds; ++round)
        for (std::size_t i = 0; i < programs.size(); ++i) {
            // One program is stopped and reaped before the next starts, so they do not sound
            // together.
            const double ms = MeasureStartToSound(programs[i].second, runDir);
            if (ms < 0)
                ++silent[i];
            else
                taken[i].push_back(ms);
        }
    for (std::size_t i = 0; i < programs.size(); ++i) {
        const std::string name = programs[i].first + " (ms)";
        if (taken[i].empty())
            std::printf("  %-30s not heard\n", name.c_str());
        else
            PrintFigures(name.c_str(), taken[i]);
        if (silent[i] > 0)
            std::printf("  %-30s %d of %d starts without a greeting\n", "", silent[i], rounds);
    }
}

} // namespace suminosuke::bench
