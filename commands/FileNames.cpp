// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/FileNames.h"

#include <QFile>
#include <filesystem>
#include <system_error>

std::string SystemFileName(const QString& name) {
    return QFile::encodeName(name).toStdString();
}

QString ShownFileName(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

std::string AbsoluteFileName(const std::string& bytes) {
    // std::filesystem keeps a POSIX name as its bytes, where QDir would go
    // through a QString and lose what is not UTF-8.
    std::error_code failed;
    const std::filesystem::path absolute = std::filesystem::absolute(bytes, failed);
    return failed ? bytes : absolute.lexically_normal().string();
}
