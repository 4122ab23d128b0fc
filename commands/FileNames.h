// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>

// A file name as the system knows it (bytes), from the name shown, the way
// Qt's own file access encodes it; and back. Every name handed to the file
// code (files/) goes through these two, so that a name goes there and back
// the same way everywhere. The way back is for showing only: a name that is
// not valid UTF-8 comes back with U+FFFD in it, so a file is kept by its
// bytes and only shown by its QString.
std::string SystemFileName(const QString& name);
QString ShownFileName(const std::string& bytes);

// `bytes` made absolute from the working folder, without "." and ".."
// parts, the bytes of each part kept as they are.
std::string AbsoluteFileName(const std::string& bytes);
