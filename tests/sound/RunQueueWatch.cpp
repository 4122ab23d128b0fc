// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/sound/RunQueueWatch.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Lists the names in a folder, leaving out those that begin with a dot; the list is empty when the
// folder cannot be opened.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

// Reads the first whitespace-separated word of a file, or an empty string when the file is missing
// or empty.
std::string FirstWord(const std::string& file) {
    std::ifstream in(file);
    std::string word;
    in >> word;
    return word;
}

// The parent and the process group in /proc/PID/stat, after the name in
// parentheses (which may hold spaces).
bool ParentAndGroup(const std::string& pid, std::string& parent, std::string& group) {
    std::ifstream in("/proc/" + pid + "/stat");
    std::string line;
    if (!std::getline(in, line)) return false;
    // The last ')' is taken, so a name that itself holds ')' still ends there; the state, parent
    // and group follow it.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) return false;
    std::istringstream rest(line.substr(close + 1));
    std::string state;
    return static_cast<bool>(rest >> state >> parent >> group);
}

}  // namespace

TRunQueueWatch::~TRunQueueWatch() {
    Stop();
}

bool TRunQueueWatch::Start() {
    // Without a readable schedstat the watch reports failure and no thread is started.
    if (FirstWord("/proc/self/schedstat").empty()) return false;
    running_ = true;
    thread_ = std::thread([this] { Run(); });
    return true;
}

// Join only when a thread exists, so stopping a watch that never started, or stopping twice, does
// nothing more.
void TRunQueueWatch::Stop() {
    running_ = false;
    if (thread_.joinable()) thread_.join();
}

std::vector<std::string> TRunQueueWatch::Processes() const {
    const std::string self = std::to_string(getpid());
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = runtime != nullptr ? runtime : "";
    const std::string daemon = FirstWord(folder + "/pulse/pid");
    // With XDG_RUNTIME_DIR unset these read "/pulse/pid" and "/group", which are normally absent,
    // leaving both words empty.
    const std::string graph = FirstWord(folder + "/group");
    std::vector<std::string> found;
    for (const std::string& pid : Entries("/proc")) {
        // Only entries made of digits are processes.
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string parent;
        std::string group;
        if (!ParentAndGroup(pid, parent, group)) continue;
        // Keeps this process, its direct children, the sound daemon and every member of the named
        // process group.
        if (pid == self || parent == self || pid == daemon || (!graph.empty() && group == graph))
            found.push_back(pid);
    }
    return found;
}

TRunQueueWatch::Waits TRunQueueWatch::Sample(const std::vector<std::string>& processes) const {
    Waits waits;
    for (const std::string& pid : processes)
        for (const std::string& tid : Entries("/proc/" + pid + "/task")) {
            std::string path = "/proc/";
            path.append(pid).append("/task/").append(tid).append("/schedstat");
            std::ifstream in(path);
            std::string thread = pid;
            thread.append("/").append(tid);
            long long ran = 0;
            long long waited = 0;
            // The first two schedstat fields are the time run and the time waited on the run
            // queue; threads whose file cannot be read are left out.
            if (in >> ran >> waited) waits[thread] = waited;
        }
    return waits;
}

void TRunQueueWatch::Run() {
    // The processes are looked up again now and then: a recorder or a
    // server may be started again meanwhile.
    std::vector<std::string> processes;
    for (int k = 0; running_; ++k) {
        // With the 2 ms sleep, the process list is refreshed roughly every 250 samples, at least
        // half a second apart.
        if (k % 250 == 0) processes = Processes();
        Waits waits = Sample(processes);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Samples are appended in time order, which the binary searches in WaitedBetween rely
            // on.
            samples_.emplace_back(Clock::now(), std::move(waits));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

TRunQueueWatch::Clock::duration TRunQueueWatch::WaitedBetween(Clock::time_point from,
                                                              Clock::time_point to) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto after = [](const std::pair<Clock::time_point, Waits>& s, Clock::time_point t) {
        return s.first < t;
    };
    auto first = std::lower_bound(samples_.begin(), samples_.end(), from, after);
    auto last = std::lower_bound(samples_.begin(), samples_.end(), to, after);
    // Step back one so the window starts at the last sample before `from`; a missing `to` falls
    // back to the newest sample.
    if (first != samples_.begin()) --first;
    if (last == samples_.end()) {
        if (samples_.empty()) return {};
        --last;
    }
    std::map<std::string, long long> longest;  // per process
    // Per process only its longest-waiting thread counts, and a thread absent from the first
    // sample counts from zero: threads at 3 ms and 5 ms in one process and 2 ms in another give 7
    // ms.
    for (const auto& [thread, waited] : last->second) {
        const auto before = first->second.find(thread);
        const long long since = waited - (before != first->second.end() ? before->second : 0);
        const std::string pid = thread.substr(0, thread.find('/'));
        longest[pid] = std::max(longest[pid], since);
    }
    long long total = 0;
    for (const auto& [pid, waited] : longest) total += waited;
    return std::chrono::nanoseconds(total);
}
