// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/GraphXruns.h"

#include <pipewire/extensions/profiler.h>
#include <pipewire/impl.h>
#include <pipewire/pipewire.h>
#include <spa/param/profiler.h>
#include <spa/pod/iter.h>
#include <spa/pod/parser.h>

#include <algorithm>
#include <cstring>
#include <thread>

namespace {

// A node's state when the driver's cycle ended: anything but finished means
// it did not deliver in time (as pw-top counts its errors).
constexpr int32_t Finished = 3;

// The fields of a profiler block that say who and whether late.
struct TBlock {
    // Points into the profiler's pod and is valid only during the callback; Read copies it into
    // std::string before storing it.
    const char* name = nullptr;
    int64_t signal = 0;  // when the node was woken for the cycle, monotonic nsec
    int64_t finish = 0;
    int32_t status = Finished;
};

// Fields are parsed in order; id, previous and awake go into locals only to move the parser on.
// The first failed step returns false, and the caller then drops the block.
bool ReadBlock(const spa_pod* pod, TBlock& block) {
    spa_pod_parser parser;
    spa_pod_frame frame;
    spa_pod_parser_pod(&parser, pod);
    int32_t id = 0;
    int64_t previous = 0;
    int64_t awake = 0;
    return spa_pod_parser_push_struct(&parser, &frame) >= 0 &&
           spa_pod_parser_get_int(&parser, &id) >= 0 &&
           spa_pod_parser_get_string(&parser, &block.name) >= 0 &&
           spa_pod_parser_get_long(&parser, &previous) >= 0 &&
           spa_pod_parser_get_long(&parser, &block.signal) >= 0 &&
           spa_pod_parser_get_long(&parser, &awake) >= 0 &&
           spa_pod_parser_get_long(&parser, &block.finish) >= 0 &&
           spa_pod_parser_get_int(&parser, &block.status) >= 0;
}

// The driver's own count of xruns, the last field of the info block.
bool ReadXrunCount(const spa_pod* pod, int32_t& count) {
    // The counter and three floats are read only to reach the count; `load` is overwritten each
    // time.
    spa_pod_parser parser;
    spa_pod_frame frame;
    spa_pod_parser_pod(&parser, pod);
    int64_t counter = 0;
    float load = 0;
    return spa_pod_parser_push_struct(&parser, &frame) >= 0 &&
           spa_pod_parser_get_long(&parser, &counter) >= 0 &&
           spa_pod_parser_get_float(&parser, &load) >= 0 &&
           spa_pod_parser_get_float(&parser, &load) >= 0 &&
           spa_pod_parser_get_float(&parser, &load) >= 0 &&
           spa_pod_parser_get_int(&parser, &count) >= 0;
}

// The time the driver's clock gave the cycle: when it was due.
bool ReadClockTime(const spa_pod* pod, int64_t& nsec) {
    // flags, id and name are skipped; the fourth field is the cycle's time in nanoseconds.
    spa_pod_parser parser;
    spa_pod_frame frame;
    spa_pod_parser_pod(&parser, pod);
    int32_t flags = 0;
    int32_t id = 0;
    const char* name = nullptr;
    return spa_pod_parser_push_struct(&parser, &frame) >= 0 &&
           spa_pod_parser_get_int(&parser, &flags) >= 0 &&
           spa_pod_parser_get_int(&parser, &id) >= 0 &&
           spa_pod_parser_get_string(&parser, &name) >= 0 &&
           spa_pod_parser_get_long(&parser, &nsec) >= 0;
}

TGraphXruns::Clock::time_point Monotonic(int64_t nsec) {
    // The graph's clock is CLOCK_MONOTONIC, as steady_clock's on Linux.
    return TGraphXruns::Clock::time_point(std::chrono::nanoseconds(nsec));
}

}  // namespace

// spa_hook is only forward-declared in the header, so the hooks live on the heap; each stays at
// one address for this object's lifetime.
TGraphXruns::TGraphXruns() : registryHook_(new spa_hook{}), profilerHook_(new spa_hook{}) {}

TGraphXruns::~TGraphXruns() {
    Stop();
    delete registryHook_;
    delete profilerHook_;
}

bool TGraphXruns::Start() {
    pw_init(nullptr, nullptr);
    loop_ = pw_thread_loop_new("palvos-graph-xruns", nullptr);
    if (loop_ == nullptr) {
        error_ = "no PipeWire loop";
        return false;
    }
    // The loop is locked while the context, core and registry are made.
    pw_thread_loop_lock(loop_);
    context_ = pw_context_new(pw_thread_loop_get_loop(loop_), nullptr, 0);
    if (context_ != nullptr) {
        // The profiler's messages need its protocol on this side too.
        pw_context_load_module(context_, PW_EXTENSION_MODULE_PROFILER, nullptr, nullptr);
        core_ = pw_context_connect(context_, nullptr, 0);
    }
    // This covers both a failed context and a failed connect. The loop is unlocked before Stop,
    // which stops and destroys it.
    if (core_ == nullptr) {
        pw_thread_loop_unlock(loop_);
        error_ = "no PipeWire graph to watch (is the private PipeWire server running?)";
        Stop();
        return false;
    }
    // Static because PipeWire keeps a pointer to the events table for as long as the listener is
    // attached.
    static const pw_registry_events registryEvents = {PW_VERSION_REGISTRY_EVENTS, &OnGlobal,
                                                      nullptr};
    registry_ = pw_core_get_registry(core_, PW_VERSION_REGISTRY, 0);
    pw_registry_add_listener(registry_, registryHook_, &registryEvents, this);
    // The thread starts only after the listener is added, and runs callbacks once unlocked.
    pw_thread_loop_start(loop_);
    pw_thread_loop_unlock(loop_);
    // The profiler reports in batches, a few times a second.
    for (int k = 0; k < 300 && Cycles() == 0; ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (Cycles() == 0) {
        error_ = "the PipeWire graph's profiler reported no cycle";
        Stop();
        return false;
    }
    return true;
}

// The thread is stopped first so no callback runs while the proxies go; objects are then destroyed
// in reverse order of creation. A second call finds loop_ null and does nothing.
void TGraphXruns::Stop() {
    if (loop_ == nullptr) return;
    pw_thread_loop_stop(loop_);
    if (profiler_ != nullptr) pw_proxy_destroy(profiler_);
    profiler_ = nullptr;
    if (registry_ != nullptr) pw_proxy_destroy(reinterpret_cast<pw_proxy*>(registry_));
    registry_ = nullptr;
    if (core_ != nullptr) pw_core_disconnect(core_);
    core_ = nullptr;
    if (context_ != nullptr) pw_context_destroy(context_);
    context_ = nullptr;
    pw_thread_loop_destroy(loop_);
    loop_ = nullptr;
}

void TGraphXruns::OnGlobal(void* self, uint32_t id, uint32_t /*permissions*/, const char* type,
                           uint32_t /*version*/, const spa_dict* /*props*/) {
    auto* x = static_cast<TGraphXruns*>(self);
    // Runs on the loop thread for each global; only the first profiler is bound, and later ones
    // are ignored.
    if (x->profiler_ != nullptr || std::strcmp(type, PW_TYPE_INTERFACE_Profiler) != 0) return;
    x->profiler_ = static_cast<pw_proxy*>(
        pw_registry_bind(x->registry_, id, PW_TYPE_INTERFACE_Profiler, PW_VERSION_PROFILER, 0));
    if (x->profiler_ == nullptr) return;
    static const pw_profiler_events profilerEvents = {PW_VERSION_PROFILER_EVENTS, &OnProfile};
    pw_proxy_add_object_listener(x->profiler_, x->profilerHook_, &profilerEvents, x);
}

void TGraphXruns::OnProfile(void* self, const spa_pod* pod) {
    auto* x = static_cast<TGraphXruns*>(self);
    const void* body = SPA_POD_BODY_CONST(pod);
    // The pod's body is a sequence of pods; iteration stops at the first one not wholly inside the
    // body, and only profiler objects are read.
    for (auto* object = static_cast<const spa_pod*>(body);
         spa_pod_is_inside(body, SPA_POD_BODY_SIZE(pod), object);
         object = static_cast<const spa_pod*>(spa_pod_next(object)))
        if (spa_pod_is_object_type(object, SPA_TYPE_OBJECT_Profiler)) x->Read(object);
}

void TGraphXruns::Read(const spa_pod* pod) {
    // One cycle of one driver: its xrun count, then its block and one per
    // node it drove.
    const auto* object = reinterpret_cast<const spa_pod_object*>(pod);
    // -1 means no readable info block, which skips the count comparison; a `due` of 0 likewise
    // skips the lateness record.
    int32_t count = -1;
    int64_t due = 0;
    TBlock driver;
    std::vector<TBlock> followers;
    const spa_pod_prop* prop = nullptr;
    SPA_POD_OBJECT_FOREACH(object, prop) {
        TBlock block;
        switch (prop->key) {
            case SPA_PROFILER_info:
                if (!ReadXrunCount(&prop->value, count)) count = -1;
                break;
            case SPA_PROFILER_clock:
                if (!ReadClockTime(&prop->value, due)) due = 0;
                break;
            case SPA_PROFILER_driverBlock:
                if (ReadBlock(&prop->value, block)) driver = block;
                break;
            case SPA_PROFILER_followerBlock:
                if (ReadBlock(&prop->value, block)) followers.push_back(block);
                break;
            default:
                break;
        }
    }
    // A cycle without a readable driver block is not counted at all.
    if (driver.name == nullptr) return;
    const std::string name = driver.name;
    const Clock::time_point at = Monotonic(driver.signal);
    std::lock_guard<std::mutex> lock(mutex_);
    ++cycles_;
    // With due = 1 000 000 ns and finish = 1 250 000 ns, the cycle is recorded 250 µs late; with
    // finish equal to due, it is recorded 0 late; with an earlier finish, nothing is recorded.
    if (due > 0 && driver.finish >= due)
        dueCycles_.push_back({Monotonic(due), std::chrono::nanoseconds(driver.finish - due), name});
    if (count >= 0) {
        const auto last = counted_.find(name);
        // A driver's first count only sets the baseline; counts 5 then 7 add a single entry at the
        // second cycle, and a count that falls just becomes the new baseline.
        if (last != counted_.end() && count > last->second) xruns_.push_back({at, name, name});
        counted_[name] = count;
    }
    // This adds an entry of its own, so one cycle can list its driver twice.
    if (driver.status != Finished) xruns_.push_back({at, name, name});
    for (const TBlock& f : followers)
        if (f.status != Finished && f.name != nullptr) xruns_.push_back({at, name, f.name});
}

// Scans every xrun, with both ends inclusive, and returns copies.
std::vector<TGraphXruns::TXrun> TGraphXruns::Between(Clock::time_point from, Clock::time_point to,
                                                     const std::string& driver) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<TXrun> found;
    for (const TXrun& x : xruns_)
        if (x.at >= from && x.at <= to && (driver.empty() || x.driver == driver))
            found.push_back(x);
    return found;
}

// Returns zero when no cycle matches; `driver` must match exactly, so unlike Between an empty name
// matches only an empty driver name.
TGraphXruns::Clock::duration TGraphXruns::LatestBy(Clock::time_point from, Clock::time_point to,
                                                   const std::string& driver) const {
    std::lock_guard<std::mutex> lock(mutex_);
    Clock::duration latest{};
    for (const TCycle& c : dueCycles_)
        if (c.due >= from && c.due <= to && c.driver == driver) latest = std::max(latest, c.late);
    return latest;
}

std::vector<TGraphXruns::TXrun> TGraphXruns::All() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return xruns_;
}

// Counts each Read that found a driver block, over all drivers.
uint64_t TGraphXruns::Cycles() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return cycles_;
}
