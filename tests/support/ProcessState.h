// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TSoundService;

// Puts all process-wide state back as the program starts with it: every
// amplitude 0, Frequency 440, Playing and Restoring false, the wave image
// released, the ten memories empty, and `service` as the sound service
// (nullptr: none, so nothing is played). Every fixture calls it before and after each
// test. It stops no sound: what a test starts, the test stops.
void ResetProcessState(TSoundService* service);
