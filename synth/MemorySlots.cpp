// SPDX-License-Identifier: GPL-3.0-or-later
#include "synth/MemorySlots.h"

// Static storage: every slot starts unused, with amplitudes and frequency 0.
std::array<TMemorySlot, MemoryCount> MemorySlots;
