// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Asks for the calling thread to be scheduled in real time (round robin, at
// RealtimePriority, not inherited by a fork), as a sound player's thread is:
// on a busy machine a thread at normal priority can wait tens of milliseconds
// for a processor, longer than a queue of sound can cover every time, while a
// real-time one runs as soon as it wakes. The priority stays under the sound
// servers' own (PulseAudio's 5, PipeWire's 88), so that they mix first.
// Empty when granted; else why not (the thread then runs as before). Only a
// thread that sleeps most of the time, as the playing thread does in its
// poll, may ask.
constexpr int RealtimePriority = 3;
std::string MakeThreadRealtime();
