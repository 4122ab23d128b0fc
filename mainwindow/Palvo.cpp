// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry: everything it does before, around and with its window
// is in program/.
#include "program/Main.h"

int main(int argc, char** argv) {
    return RunProgram(argc, argv);
}
