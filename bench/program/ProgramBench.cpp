// bench_program: runs the start-up programs beside it as child processes in a
// fresh run directory and prints the figures of the program as a user meets
// it. Run it with a display (DISPLAY) to measure the real window system, or
// with QT_QPA_PLATFORM=offscreen.

#include "ClickLatency.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

constexpr int Rounds = 15; // the first of each is a warm-up and not counted

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

// Starts a program with its start time in SUMINOSUKE_BENCH_T0 and returns
// what it printed.
std::string runChild(const fs::path& program, const std::vector<std::string>& args)
{
    int out[2];
    if (pipe(out) != 0)
        std::exit(1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);

    std::vector<std::string> words{program.string()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    setenv("SUMINOSUKE_BENCH_T0", std::to_string(monotonicNs()).c_str(), 1);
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

double firstPaintMs(const std::string& output)
{
    std::istringstream lines(output);
    std::string key;
    long long ns = 0;
    while (lines >> key)
        if (key == "first-paint-ns" && lines >> ns)
            return double(ns) / 1e6;
    return -1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

fs::path makeRunDir()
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

int main(int, char* argv[])
{
    const fs::path here = fs::canonical("/proc/self/exe").parent_path();
    const fs::path bare = here / "bench_program_bare";
    const fs::path form1 = here / "bench_program_form1";
    const fs::path run = makeRunDir();
    fs::current_path(run);
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const char* display = std::getenv("DISPLAY");
    std::printf("%s in %s, platform %s\n", argv[0], run.c_str(),
                platform ? platform : display ? "xcb" : "default");
    std::printf("voices: %s\n", fs::exists(run / "m1.wav") ? "present" : "absent");

    // The main window once more without "m1.wav": what the greeting's start
    // costs before the first paint.
    const fs::path silent = run / "silent";
    fs::create_directory(silent);
    // The bare window at the main window's automatic factor, by Qt's own scaling.
    std::istringstream probe(runChild(form1, {}));
    std::string factor = "1";
    for (std::string key; probe >> key;)
        if (key == "scale-factor")
            probe >> factor;
    setenv("QT_SCALE_FACTOR", factor.c_str(), 1);
    std::printf("scale factor: %s (automatic)\n", factor.c_str());
    std::vector<double> bareMs, form1Ms, silentMs;
    for (int round = 0; round < Rounds; ++round) {
        const double b = firstPaintMs(runChild(bare, {}));
        unsetenv("QT_SCALE_FACTOR");
        const double f = firstPaintMs(runChild(form1, {}));
        fs::current_path(silent);
        const double s = firstPaintMs(runChild(form1, {}));
        fs::current_path(run);
        setenv("QT_SCALE_FACTOR", factor.c_str(), 1);
        if (round > 0) {
            bareMs.push_back(b);
            form1Ms.push_back(f);
            silentMs.push_back(s);
        }
    }
    const double bareMedian = median(bareMs);
    const double form1Median = median(form1Ms);
    const double silentMedian = median(silentMs);
    std::printf("\nstart-up, process start to first paint (median of %d)\n", Rounds - 1);
    std::printf("  bare Qt window             %8.1f ms\n", bareMedian);
    std::printf("  main window                %8.1f ms\n", form1Median);
    std::printf("  ratio                      %8.2f      (goal at most 1.5)\n", form1Median / bareMedian);
    std::printf("  main window, no m1.wav     %8.1f ms\n", silentMedian);
    std::printf("  ratio                      %8.2f\n", silentMedian / bareMedian);
    suminosuke::bench::PrintClickLatency(here / "bench_program_click", run);

    unsetenv("QT_SCALE_FACTOR");
    std::istringstream full(runChild(form1, {"full"}));
    std::map<std::string, long> kb;
    std::printf("\ndrawing at speed level 5, time taken against nominal time (goal 1.00 to 1.05)\n");
    const char* names[] = {"shortest", "median  ", "longest "};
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
            std::printf("  %s %s %5d dots  %8.1f ms / %8.1f ms = %.3f\n", names[std::min(drawn++, 2)],
                        kanji.c_str(), dots, taken / 1e6, nominal / 1e6, taken / nominal);
        } else if (key.rfind("resident-kb", 0) == 0) {
            words >> kb[key];
        }
    }
    const long start = kb["resident-kb-after-start"];
    std::printf("\nresident memory\n");
    std::printf("  after start-up               %7.1f MB (goal at most 80 MB)\n", double(start) / 1024);
    std::printf("  growth after all 160 drawn   %7.1f MB (goal under 5 MB)\n",
                double(kb["resident-kb-after-160"] - start) / 1024);
    std::printf("  growth over 160 more         %7.1f MB\n",
                double(kb["resident-kb-after-320"] - kb["resident-kb-after-160"]) / 1024);

    fs::current_path(here);
    fs::remove_all(run);
}
