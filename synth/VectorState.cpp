// SPDX-License-Identifier: GPL-3.0-or-later
#include "synth/VectorState.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace {
// Compiled for AVX alone; it is called only after the processor check below.
__attribute__((target("avx"))) void ZeroUpper() {
    _mm256_zeroupper();
}
}  // namespace

void ClearUpperVectorState() {
    // The processor check runs once, on the first call; later calls reuse its answer.
    static const bool hasAvx = __builtin_cpu_supports("avx");
    if (hasAvx) ZeroUpper();
}
#else
void ClearUpperVectorState() {}
#endif
