// SPDX-License-Identifier: GPL-3.0-or-later
// The playing thread's scheduling on the private test server: it runs in
// real time where the system lets a thread do so, and a thread that holds a
// rewrite it waits for runs at its priority meanwhile.
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "sound/PulseSoundService.h"
#include "synth/LittleEndian.h"
#include "synth/WaveBuffer.h"

using namespace std::chrono_literals;

namespace {

pid_t ThreadId() {
    return static_cast<pid_t>(syscall(SYS_gettid));
}

// Whether a thread of this process may switch itself to round-robin real
// time at priority 3, tried on a thread of its own (the answer depends on
// the capabilities and limits the test runs with, not on the program).
bool RealtimeAllowed() {
    bool allowed = false;
    std::thread([&allowed] {
        sched_param param{};
        param.sched_priority = 3;
        allowed = sched_setscheduler(0, SCHED_RR, &param) == 0;
    }).join();
    return allowed;
}

// Field `n` (from 1) of /proc/self/task/TID/stat, counted after the
// command's closing parenthesis as proc(5) numbers them.
long StatField(pid_t thread, int n) {
    std::ifstream file("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::string line;
    std::getline(file, line);
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= n && rest >> field; ++i) {
    }
    return std::stol(field);
}
constexpr int PriorityField = 18;    // below 0 only for a real-time thread: -1 - its priority
constexpr int RtPriorityField = 40;  // the real-time priority, 0 for an ordinary thread
constexpr int PolicyField = 41;

// A tone of 0.1 s as a wave image.
std::vector<uint8_t> ToneImage() {
    std::vector<uint8_t> image(ImageSize);
    WriteWaveHeader(image.data(), SampleCount * 2);
    for (int i = 0; i < SampleCount; ++i)
        PutU16(image.data() + HeaderSize + 2 * i,
               static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(0.0627 * i))));
    return image;
}

class RealtimePlay : public ::testing::Test {
protected:
    void SetUp() override {
        if (!RealtimeAllowed()) GTEST_SKIP() << "no thread of this process may run in real time";
        TPulseSoundService::TOptions options;
        options.poll = [this](pollfd* fds, unsigned long count, int timeoutMs) {
            playing_ = ThreadId();
            return ::poll(fds, count, timeoutMs);
        };
        service_ = std::make_unique<TPulseSoundService>(options);
        ASSERT_TRUE(service_->Start(image_.data(), image_.size()));
        for (int k = 0; k < 300 && (service_->Pending() || playing_ == 0); ++k)
            std::this_thread::sleep_for(10ms);
        ASSERT_FALSE(service_->Pending()) << "the private server did not take the stream";
    }

    std::vector<uint8_t> image_ = ToneImage();
    std::atomic<pid_t> playing_{0};
    std::unique_ptr<TPulseSoundService> service_;
};

TEST_F(RealtimePlay, ThePlayingThreadRunsRoundRobinUnderTheServersPriority) {
    const pid_t thread = playing_;
    EXPECT_EQ(StatField(thread, PolicyField), SCHED_RR);
    const long priority = StatField(thread, RtPriorityField);
    EXPECT_GE(priority, 1);
    EXPECT_LT(priority, 5);  // PulseAudio's own threads run at 5
    // What it starts is not real-time: the flag that resets a fork's scheduling.
    EXPECT_EQ(sched_getscheduler(thread), SCHED_RR | SCHED_RESET_ON_FORK);
    EXPECT_TRUE(service_->Realtime());
}

TEST_F(RealtimePlay, AThreadHoldingARewriteRunsAtThePlayingThreadsPriority) {
    // An ordinary thread holding the rewrite while the playing thread waits
    // for it (it takes the lock at its next wake-up, a request at most later)
    // runs in real time until it lets go.
    const pid_t me = ThreadId();
    ASSERT_GE(StatField(me, PriorityField), 0) << "the test thread runs in real time itself";
    long seen = 0;
    service_->BeginRewrite();
    const auto until = std::chrono::steady_clock::now() + 2s;
    while ((seen = StatField(me, PriorityField)) >= 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(1ms);
    service_->EndRewrite();
    EXPECT_EQ(seen, -1 - StatField(playing_, RtPriorityField));
    EXPECT_GE(StatField(me, PriorityField), 0) << "still in real time after the rewrite";
}

}  // namespace
