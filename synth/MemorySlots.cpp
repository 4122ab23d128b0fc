#include "MemorySlots.h"

std::array<TMemorySlot, MemoryCount> MemorySlots;
