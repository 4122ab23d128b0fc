// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

struct pw_thread_loop;
struct pw_context;
struct pw_core;
struct pw_registry;
struct pw_proxy;
struct spa_hook;
struct spa_pod;

// What a PipeWire graph itself says of its cycles, through its profiler (the
// data pw-top shows): every cycle in which a node did not finish in time, or
// whose driver counted an xrun. Such a cycle is a stall of the graph, heard
// in every stream it carried; a player that is late only makes its own
// stream run dry, which the graph does not count. Attaches to the graph
// whose socket is pipewire-0 in XDG_RUNTIME_DIR (the private test graph of
// tests/sound/start-server); on a PulseAudio server there is no such graph.
class TGraphXruns final {
public:
    using Clock = std::chrono::steady_clock;
    struct TXrun {
        Clock::time_point at;  // the cycle's start, on the graph's clock (monotonic)
        std::string driver;    // the node that drives the cycle (a sink)
        std::string node;      // the node that was late; the driver for its own count
    };

    TGraphXruns();
    ~TGraphXruns();
    TGraphXruns(const TGraphXruns&) = delete;
    TGraphXruns& operator=(const TGraphXruns&) = delete;

    // Attaches and waits until the profiler reports its first cycle; false,
    // with the reason in Error(), when that fails.
    bool Start();
    void Stop();
    const std::string& Error() const { return error_; }

    // The xruns of the cycles driven by `driver` (every driver when empty)
    // that began within [from, to].
    std::vector<TXrun> Between(Clock::time_point from, Clock::time_point to,
                               const std::string& driver = {}) const;
    std::vector<TXrun> All() const;
    // How late the graph ran the cycles of `driver` that were due within
    // [from, to]: the most by which one of them finished after its due time.
    // Whatever it carried, every stream's sound and every stop, was heard
    // that much later through no fault of its player.
    Clock::duration LatestBy(Clock::time_point from, Clock::time_point to,
                             const std::string& driver) const;
    // Cycles reported so far, of every driver.
    uint64_t Cycles() const;

private:
    static void OnGlobal(void* self, uint32_t id, uint32_t permissions, const char* type,
                         uint32_t version, const struct spa_dict* props);
    static void OnProfile(void* self, const spa_pod* pod);
    void Read(const spa_pod* pod);

    pw_thread_loop* loop_ = nullptr;
    pw_context* context_ = nullptr;
    pw_core* core_ = nullptr;
    pw_registry* registry_ = nullptr;
    pw_proxy* profiler_ = nullptr;
    spa_hook* registryHook_ = nullptr;
    spa_hook* profilerHook_ = nullptr;
    std::string error_;

    mutable std::mutex mutex_;  // guards what follows, written on the graph's thread
    std::vector<TXrun> xruns_;
    struct TCycle {
        Clock::time_point due;  // the driver's clock time for the cycle
        Clock::duration late;   // from then to the end of the driver's own work
        std::string driver;
    };
    std::vector<TCycle> dueCycles_;
    std::map<std::string, int32_t> counted_;  // each driver's last xrun count
    uint64_t cycles_ = 0;
};
