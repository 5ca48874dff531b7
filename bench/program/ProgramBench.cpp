// SPDX-License-Identifier: MIT
// bench_program: runs the start-up programs beside it and the program itself
// as child processes in a fresh run directory and prints the figures of the
// program as a user meets it. Run it with a display (DISPLAY) to measure the
// real window system, start-up from outside included, or with
// QT_QPA_PLATFORM=offscreen. "start" measures start-up alone, and the time
// to the greeting's sound; "start EARLIER" takes an earlier build's program
// (with its sound module beside it) in turn with this one, for a before and
// after in the same run.
// SUMINOSUKE_BENCH_ROUNDS sets the start-up's rounds (21 by default).
//
// Every figure is measured once per round, the programs taking turns within
// a round so that the machine's changing load falls on all of them alike. A
// figure prints its min, median and max, and "missed" beside a goal that it
// misses. To add one: measure it into a Figure each round and print it.

#include "ClickLatency.h"
#include "OutsideStart.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int StartRounds = 21;
constexpr int FullRounds = 3;
constexpr int ClickRounds = 5;
constexpr int GreetingRounds = 7;

long long MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

// Starts a program with its start time in SUMINOSUKE_BENCH_T0 and returns
// what it printed.
std::string RunChild(const fs::path& program, const std::vector<std::string>& args, bool quiet = false)
{
    int out[2];
    if (pipe(out) != 0)
        std::exit(1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (quiet) // the program says on stderr that the greeting is missing
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    std::vector<std::string> words{program.string()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    setenv("SUMINOSUKE_BENCH_T0", std::to_string(MonotonicNs()).c_str(), 1);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", program.c_str());
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, std::size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", program.c_str());
        std::exit(1);
    }
    return output;
}

double FirstPaintMs(const std::string& output)
{
    std::istringstream lines(output);
    std::string key;
    long long ns = 0;
    while (lines >> key)
        if (key == "first-paint-ns" && lines >> ns)
            return double(ns) / 1e6;
    return -1;
}

// The values of one figure, one a round.
struct Figure {
    std::vector<double> values;
    void add(double value) { values.push_back(value); }
    double median() const
    {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
    double min() const { return *std::min_element(values.begin(), values.end()); }
    double max() const { return *std::max_element(values.begin(), values.end()); }
};

// A goal is met when its median lies within bounds, or, for goals that hold
// for every run, when every value does.
struct Goal {
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();
    bool everyRound = false;
    const char* text = nullptr;
};

void print(const char* name, const Figure& figure, const char* format, const Goal& goal = {})
{
    std::printf("  %-30s", name);
    if (figure.values.empty()) {
        std::printf(" not measured\n");
        return;
    }
    for (const double value : {figure.min(), figure.median(), figure.max()}) {
        std::printf(" ");
        std::printf(format, value);
    }
    if (goal.text) {
        const double lowest = goal.everyRound ? figure.min() : figure.median();
        const double highest = goal.everyRound ? figure.max() : figure.median();
        std::printf("  (goal %s)%s", goal.text, lowest < goal.low || highest > goal.high ? "  missed" : "");
    }
    std::printf("\n");
}

fs::path MakeRunDir()
{
    std::string pattern = (fs::temp_directory_path() / "suminosuke-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::exit(1);
    const fs::path run(pattern);
    int strokes = 0;
    for (const auto& file : fs::directory_iterator(SUMINOSUKE_STROKE_DIR))
        if (file.path().extension() == ".mem") {
            fs::copy_file(file.path(), run / file.path().filename());
            ++strokes;
        }
    if (strokes < 160) {
        std::fprintf(stderr, "only %d stroke files in %s\n", strokes, SUMINOSUKE_STROKE_DIR);
        std::exit(1);
    }
    if (fs::is_directory(SUMINOSUKE_VOICE_DIR))
        for (const auto& file : fs::directory_iterator(SUMINOSUKE_VOICE_DIR))
            if (file.path().extension() == ".wav")
                fs::copy_file(file.path(), run / file.path().filename());
    std::ofstream(run / "speed.dat", std::ios::binary) << " 5 \r\n";
    return run;
}

} // namespace

int main(int argc, char* argv[])
{
    // "click": the click to sound alone; "start [EARLIER]": start-up alone.
    const bool clickOnly = argc > 1 && std::string(argv[1]) == "click";
    const bool startOnly = argc > 1 && std::string(argv[1]) == "start";
    const std::string earlier = startOnly && argc > 2 ? fs::absolute(argv[2]).string() : std::string();
    const int startRounds = std::getenv("SUMINOSUKE_BENCH_ROUNDS")
                                ? std::max(1, std::atoi(std::getenv("SUMINOSUKE_BENCH_ROUNDS")))
                                : StartRounds;
    const fs::path here = fs::canonical("/proc/self/exe").parent_path();
    const fs::path bare = here / "bench_program_bare";
    const fs::path form1 = here / "bench_program_form1";
    const fs::path run = MakeRunDir();
    fs::current_path(run);
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const char* display = std::getenv("DISPLAY");
    std::printf("%s in %s, platform %s\n", argv[0], run.c_str(),
                platform ? platform : display ? "xcb" : "default");
    std::printf("voices: %s\n", fs::exists(run / "m1.wav") ? "present" : "absent");
    if (clickOnly) {
        suminosuke::bench::PrintClickLatency(here / "bench_program_click", here / "bench_program_click_floor", run,
                                             ClickRounds);
        fs::current_path(here);
        fs::remove_all(run);
        return 0;
    }

    // The main window once more without "m1.wav": what the greeting's start
    // costs before the first paint.
    const fs::path silent = run / "silent";
    fs::create_directory(silent);
    // And in a folder where every kanji has been written without a miss, as
    // at the end of a school year: 160 buttons with their marks.
    const fs::path marked = run / "marked";
    fs::create_directory(marked);
    for (const auto& file : fs::directory_iterator(run))
        if (file.is_regular_file())
            fs::copy_file(file.path(), marked / file.path().filename());
    {
        std::ofstream written(marked / "written.dat", std::ios::binary);
        for (const auto& file : fs::directory_iterator(run))
            if (file.path().extension() == ".mem")
                written << file.path().stem().string() << '\n';
    }
    // The bare window at the main window's automatic factor, by Qt's own
    // scaling.
    std::istringstream probe(RunChild(form1, {}));
    std::string factor = "1";
    for (std::string key; probe >> key;)
        if (key == "scale-factor")
            probe >> factor;
    std::printf("scale factor: %s (automatic)\n", factor.c_str());
    // From outside: the program itself and the bare window, from the moment
    // before each is started to the first drawing into its window at the X
    // server, as a user would see them come up.
    const bool outside = display && (!platform || std::string(platform) == "xcb");
    // Start-up from outside of a program in a folder; nothing without the X
    // server, or where there is no such program (no earlier build given).
    const auto startFromOutside = [&](const std::string& program, const fs::path& dir) {
        return outside && !program.empty() ? suminosuke::bench::MeasureStartFromOutside({program}, dir)
                                           : suminosuke::bench::OutsideStart{};
    };
    Figure bareMs, form1Ms, silentMs, ratio, silentRatio;
    Figure bareOutsideMs, programOutsideMs, outsideRatio, bareCpuMs, programCpuMs, bareMappedMs, programMappedMs;
    Figure earlierOutsideMs, earlierRatio, earlierCpuMs, markedOutsideMs, markedRatio, earlierMarkedMs,
        earlierMarkedRatio;
    // The first round is a warm-up and not counted.
    for (int round = 0; round <= startRounds; ++round) {
        setenv("QT_SCALE_FACTOR", factor.c_str(), 1);
        const double b = FirstPaintMs(RunChild(bare, {}));
        const suminosuke::bench::OutsideStart bareOutside = startFromOutside(bare.string(), run);
        unsetenv("QT_SCALE_FACTOR");
        const double f = FirstPaintMs(RunChild(form1, {}));
        const suminosuke::bench::OutsideStart programOutside = startFromOutside(SUMINOSUKE_PROGRAM, run);
        const suminosuke::bench::OutsideStart earlierOutside = startFromOutside(earlier, run);
        const suminosuke::bench::OutsideStart markedOutside = startFromOutside(SUMINOSUKE_PROGRAM, marked);
        const suminosuke::bench::OutsideStart earlierMarked = startFromOutside(earlier, marked);
        fs::current_path(silent);
        const double s = FirstPaintMs(RunChild(form1, {}, true));
        fs::current_path(run);
        if (round == 0)
            continue;
        if (bareOutside.measured && markedOutside.measured) {
            markedOutsideMs.add(markedOutside.firstDamageMs);
            markedRatio.add(markedOutside.firstDamageMs / bareOutside.firstDamageMs);
        }
        if (bareOutside.measured && earlierMarked.measured) {
            earlierMarkedMs.add(earlierMarked.firstDamageMs);
            earlierMarkedRatio.add(earlierMarked.firstDamageMs / bareOutside.firstDamageMs);
        }
        if (bareOutside.measured && earlierOutside.measured) {
            earlierOutsideMs.add(earlierOutside.firstDamageMs);
            earlierRatio.add(earlierOutside.firstDamageMs / bareOutside.firstDamageMs);
            earlierCpuMs.add(earlierOutside.cpuMs);
        }
        bareMs.add(b);
        form1Ms.add(f);
        silentMs.add(s);
        ratio.add(f / b);
        silentRatio.add(s / b);
        if (bareOutside.measured && programOutside.measured) {
            bareOutsideMs.add(bareOutside.firstDamageMs);
            programOutsideMs.add(programOutside.firstDamageMs);
            outsideRatio.add(programOutside.firstDamageMs / bareOutside.firstDamageMs);
            bareCpuMs.add(bareOutside.cpuMs);
            programCpuMs.add(programOutside.cpuMs);
            bareMappedMs.add(bareOutside.mappedMs);
            programMappedMs.add(programOutside.mappedMs);
        }
    }
    std::printf("\nstart-up from outside, start to the window's first damage at the X server, %d rounds\n"
                "%-32s     min   median      max\n",
                startRounds, "");
    if (!outside)
        std::printf("  not measured: needs an X server (DISPLAY) and the xcb platform\n");
    print("bare window with a label (ms)", bareOutsideMs, "%8.1f");
    print("the program (ms)", programOutsideMs, "%8.1f");
    print("ratio", outsideRatio, "%8.2f", {0, 1.2, false, "median at most 1.2"});
    print("bare window, CPU by then (ms)", bareCpuMs, "%8.1f");
    print("the program, CPU by then (ms)", programCpuMs, "%8.1f");
    std::printf("  (CPU of the threads alive at the first damage: the program's thread that reads fontconfig\n"
                "  has ended by then, and is not counted)\n");
    print("bare window mapped (ms)", bareMappedMs, "%8.1f");
    print("the program mapped (ms)", programMappedMs, "%8.1f");
    print("the program, 160 marks (ms)", markedOutsideMs, "%8.1f");
    print("ratio", markedRatio, "%8.2f");
    if (!earlier.empty()) {
        std::printf("  the earlier program: %s\n", earlier.c_str());
        print("the earlier program (ms)", earlierOutsideMs, "%8.1f");
        print("ratio", earlierRatio, "%8.2f");
        print("the earlier, CPU by then (ms)", earlierCpuMs, "%8.1f");
        print("the earlier, 160 marks (ms)", earlierMarkedMs, "%8.1f");
        print("ratio", earlierMarkedRatio, "%8.2f");
    }

    std::printf("\nstart-up from inside, process start to first paint, %d rounds\n"
                "%-32s     min   median      max\n",
                startRounds, "");
    print("bare window with a label (ms)", bareMs, "%8.1f");
    print("main window (ms)", form1Ms, "%8.1f");
    print("ratio", ratio, "%8.2f", {0, 1.3, false, "median at most 1.3"});
    print("main window, no m1.wav (ms)", silentMs, "%8.1f");
    print("ratio", silentRatio, "%8.2f");
    if (startOnly) {
        std::vector<std::pair<std::string, fs::path>> greeted{{"the program", SUMINOSUKE_PROGRAM}};
        if (!earlier.empty())
            greeted.emplace_back("the earlier program", earlier);
        suminosuke::bench::PrintStartToSound(greeted, run, GreetingRounds);
        fs::current_path(here);
        fs::remove_all(run);
        return 0;
    }
    suminosuke::bench::PrintClickLatency(here / "bench_program_click", here / "bench_program_click_floor", run,
                                         ClickRounds);

    // Drawing and memory: the main window's own measures, a few rounds.
    std::map<std::string, Figure> draws;
    std::vector<std::string> drawOrder;
    std::map<std::string, Figure> kb;
    for (int round = 0; round < FullRounds; ++round) {
        std::istringstream full(RunChild(form1, {"full"}));
        const char* names[] = {"shortest", "median", "longest"};
        int drawn = 0;
        for (std::string line; std::getline(full, line);) {
            std::istringstream words(line);
            std::string key;
            words >> key;
            if (key == "draw") {
                std::string kanji;
                int dots = 0;
                double taken = 0, nominal = 0;
                words >> kanji >> dots >> taken >> nominal;
                const std::string name = std::string(names[std::min(drawn++, 2)]) + " " + kanji + " (" +
                                         std::to_string(dots) + " dots)";
                if (!draws.count(name))
                    drawOrder.push_back(name);
                draws[name].add(taken / nominal);
            } else if (key.find("-kb-") != std::string::npos) {
                double value = 0;
                words >> value;
                kb[key].add(value);
            }
        }
    }
    std::printf("\ndrawing at speed level 5, time taken / nominal time, %d rounds  min  median  max\n", FullRounds);
    for (const std::string& name : drawOrder)
        print(name.c_str(), draws[name], "%8.3f", {1.0, 1.05, true, "1.00 to 1.05"});

    auto megabytes = [](const Figure& a, const Figure* minus = nullptr) {
        Figure result;
        for (std::size_t i = 0; i < a.values.size() && (!minus || i < minus->values.size()); ++i)
            result.add((a.values[i] - (minus ? minus->values[i] : 0)) / 1024);
        return result;
    };
    std::printf("\nmemory (MB), %d rounds                             min   median      max\n", FullRounds);
    print("PSS after start-up", megabytes(kb["pss-kb-after-start"]), "%8.1f");
    print("RSS after start-up", megabytes(kb["rss-kb-after-start"]), "%8.1f", {0, 80, true, "RSS at most 80 MB"});
    print("anonymous after start-up", megabytes(kb["anonymous-kb-after-start"]), "%8.1f");
    print("growth after all 160 drawn", megabytes(kb["anonymous-kb-after-160"], &kb["anonymous-kb-after-start"]),
          "%8.1f", {-1e9, 5, true, "under 5 MB"});
    print("growth over 160 more", megabytes(kb["anonymous-kb-after-320"], &kb["anonymous-kb-after-160"]), "%8.1f");

    fs::current_path(here);
    fs::remove_all(run);
}
