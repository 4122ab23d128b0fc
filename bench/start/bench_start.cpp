// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the program beside a bare Qt Widgets window (bench_hello, the
// floor), run in turns on a private X server: the time from the exec to the
// first picture sent to the server, the CPU time until then and the peak
// resident size then and half a second later (what the program loads just
// after its first paint counts too). Medians of all runs, and their ratios
// to the floor's. The first paint is seen by FirstPaintProbe, preloaded into
// both; the settings are read from an empty folder, so both start as on a
// first run. Both find a session bus of their own, as on a desktop: without
// one Qt forks dbus-launch at every start, and the figures would depend on
// what the machine running them has. PALVOS_START_PROGRAM names another build
// of the program to measure in place of this tree's (an older one, to
// compare).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr int PaintTimeoutMs = 20000;  // a start that takes longer is a failure
constexpr int SettleMs = 500;          // after the first paint, for the later peak

struct Sample {
    double ms = 0;         // exec to first paint
    double cpuMs = 0;      // CPU time of all threads until then
    double rssMb = 0;      // peak resident size until then
    double settledMb = 0;  // peak resident size SettleMs later
};

long long NowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Reads one line from `fd` within `timeoutMs`; empty when none came.
std::string ReadLine(int fd, int timeoutMs) {
    std::string line;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (line.empty() || line.back() != '\n') {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
        char buffer[256];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) return {};
        line.append(buffer, static_cast<size_t>(got));
    }
    return line;
}

// A program started for the whole run, found on the path, that writes one
// line on the descriptor whose number it is given once it is ready: the
// words are made from that number. Ended when the run ends.
class Helper {
public:
    Helper(const std::function<std::vector<std::string>(const std::string&)>& words) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe");
        std::vector<std::string> made = words(std::to_string(fds[1]));
        std::vector<char*> argv;
        for (std::string& w : made) argv.push_back(w.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int failed = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (failed != 0) pid_ = -1;
        const std::string line = pid_ > 0 ? ReadLine(fds[0], 10000) : std::string();
        close(fds[0]);
        if (line.empty()) {
            Stop();
            throw std::runtime_error(made[0] + " did not start");
        }
        line_ = line.substr(0, line.size() - 1);
    }
    ~Helper() { Stop(); }
    Helper(const Helper&) = delete;
    Helper& operator=(const Helper&) = delete;
    // What it wrote, without the end of line.
    const std::string& Line() const { return line_; }

private:
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    pid_t pid_ = -1;
    std::string line_;
};

// A private X server, for the whole run. It must not reset when a program
// leaves it (Xvfb's default): one started during the reset finds no keymap.
// It listens on the abstract socket too, which clients try first: so it
// never takes a display number on which another server already answers
// there (one whose /tmp, and lock files, are not ours). Its line is the
// display's number.
Helper XServer() {
    return Helper([](const std::string& fd) {
        return std::vector<std::string>{"Xvfb", "-displayfd", fd,  "-noreset",   "-nolisten",
                                        "tcp",  "-screen",    "0", "1024x768x24"};
    });
}

// A private session bus; its line is the bus's address.
Helper SessionBus() {
    return Helper([](const std::string& fd) {
        return std::vector<std::string>{"dbus-daemon", "--session", "--nofork",
                                        "--print-address=" + fd};
    });
}

// Where a start runs: the display, the session bus and the settings folder.
struct Place {
    std::string display;
    std::string bus;
    std::string config;
};

// Starts `program` with the probe preloaded, waits for its first paint and
// SettleMs more, then ends it. Throws when it shows nothing in time.
Sample Run(const std::string& program, const Place& place) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    const int writeFd = dup(fds[1]);  // without O_CLOEXEC: the program inherits it
    close(fds[1]);
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        for (const char* own :
             {"DISPLAY=", "QT_QPA_PLATFORM=", "LD_PRELOAD=", "PALVOS_PROBE_FD=", "XDG_CONFIG_HOME=",
              "QT_SCALE_FACTOR=", "DBUS_SESSION_BUS_ADDRESS="})
            if (entry.rfind(own, 0) == 0) goto skip;
        env.push_back(entry);
    skip:;
    }
    env.push_back("DISPLAY=" + place.display);
    env.push_back("DBUS_SESSION_BUS_ADDRESS=" + place.bus);
    env.push_back("QT_QPA_PLATFORM=xcb");
    env.push_back(std::string("LD_PRELOAD=") + PALVOS_PROBE);
    env.push_back("PALVOS_PROBE_FD=" + std::to_string(writeFd));
    env.push_back("XDG_CONFIG_HOME=" + place.config);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string name = program;
    char* argv[] = {name.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const long long start = NowNs();
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(writeFd);
    if (failed != 0) {
        close(fds[0]);
        throw std::runtime_error("cannot start " + program);
    }
    const std::string line = ReadLine(fds[0], PaintTimeoutMs);
    close(fds[0]);
    Sample sample;
    long long paintedNs = 0;
    long long cpuUs = 0;
    long rssKb = 0;
    const bool painted =
        std::sscanf(line.c_str(), "%lld %lld %ld", &paintedNs, &cpuUs, &rssKb) == 3;
    if (painted) std::this_thread::sleep_for(std::chrono::milliseconds(SettleMs));
    kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!painted) throw std::runtime_error(program + " painted nothing in time");
    sample.ms = static_cast<double>(paintedNs - start) / 1e6;
    sample.cpuMs = static_cast<double>(cpuUs) / 1e3;
    sample.rssMb = static_cast<double>(rssKb) / 1024.0;
    sample.settledMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return sample;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void SetCounters(benchmark::State& state, const char* who, const std::vector<Sample>& samples,
                 const std::vector<Sample>& floor) {
    const auto median = [](const std::vector<Sample>& s, double Sample::*field) {
        std::vector<double> values;
        for (const Sample& one : s) values.push_back(one.*field);
        return Median(values);
    };
    const std::string name = who;
    for (const auto& [key, field] :
         {std::pair{"_ms", &Sample::ms}, std::pair{"_cpu_ms", &Sample::cpuMs},
          std::pair{"_rss_MB", &Sample::rssMb}, std::pair{"_settled_MB", &Sample::settledMb}}) {
        state.counters[name + key] = median(samples, field);
        state.counters[std::string("floor") + key] = median(floor, field);
        state.counters[std::string("ratio") + key] = median(samples, field) / median(floor, field);
    }
}

// One iteration starts the floor and the program, in turns so that a change
// in the machine's load falls on both alike.
void BM_StartBesideFloor(benchmark::State& state) {
    char folder[] = "/tmp/palvos-start-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const char* other = std::getenv("PALVOS_START_PROGRAM");
    const std::string measured = other != nullptr ? other : PALVOS_PROGRAM;
    std::vector<Sample> program;
    std::vector<Sample> floor;
    try {
        const Helper x = XServer();
        const Helper bus = SessionBus();
        const Place place{":" + x.Line(), bus.Line(), folder};
        // One start of each first, unmeasured, so that both find the files
        // cached and whatever the bus starts on request already running.
        Run(PALVOS_FLOOR, place);
        Run(measured, place);
        bool floorFirst = true;
        for (auto _ : state) {
            if (floorFirst) floor.push_back(Run(PALVOS_FLOOR, place));
            program.push_back(Run(measured, place));
            if (!floorFirst) floor.push_back(Run(PALVOS_FLOOR, place));
            floorFirst = !floorFirst;
            state.SetIterationTime(program.back().ms / 1e3);
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (!program.empty()) SetCounters(state, "program", program, floor);
}
BENCHMARK(BM_StartBesideFloor)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
