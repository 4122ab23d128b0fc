// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/FileNames.h"

#include <QFile>

std::string SystemFileName(const QString& name) {
    return QFile::encodeName(name).toStdString();
}

QString ShownFileName(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}
