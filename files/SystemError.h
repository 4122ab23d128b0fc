// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// A system error number as a short French phrase for the messages of the
// program ("le dossier n'existe pas"); the C library's own text for the rare
// others.
std::string SystemErrorText(int error);
