// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Clears the upper halves of the AVX registers. Some library code (Qt's
// image fill, for one) returns with them dirty, and every SSE instruction
// after that, the maths library's sin and cos included, then runs up to ten
// times slower. Call before a long run of floating-point work; harmless and
// cheap on any processor, a no-op on those without AVX.
void ClearUpperVectorState();
