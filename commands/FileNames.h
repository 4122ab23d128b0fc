// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>

// A file name as the system knows it (bytes), from the name shown, the way
// Qt's own file access encodes it; and back. Every name handed to the file
// code (files/) goes through these two, so that a name goes there and back
// the same way everywhere.
std::string SystemFileName(const QString& name);
QString ShownFileName(const std::string& bytes);
