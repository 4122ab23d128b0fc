// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include "tests/support/ProcessState.h"

// A GoogleTest fixture that starts and ends each test from the program's
// start state, with `service` (set it in the constructor) as the sound service.
class CleanStateTest : public ::testing::Test {
protected:
    TSoundService* service = nullptr;

    void SetUp() override { ResetProcessState(service); }
    void TearDown() override { ResetProcessState(nullptr); }
};
