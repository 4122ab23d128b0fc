// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The whole program, as main() runs it: the command line (help, version,
// render without a window), then the application, the sound output and the
// window until it closes. Returns the exit status.
int RunProgram(int argc, char** argv);
