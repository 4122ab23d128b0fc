// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemError.h"

#include <cerrno>
#include <cstring>

std::string SystemErrorText(int error) {
    switch (error) {
        case ENOENT:
            return "le fichier ou son dossier n'existe pas";
        case ENOTDIR:
            return "un élément du chemin n'est pas un dossier";
        case EISDIR:
            return "c'est un dossier";
        case EACCES:
        case EPERM:
            return "permission refusée";
        case EROFS:
            return "le disque est en lecture seule";
        case ENOSPC:
        case EDQUOT:
            return "le disque est plein";
        case EFBIG:
            return "le fichier dépasse la taille permise";
        case ENAMETOOLONG:
            return "le nom est trop long";
        default:
            return std::strerror(error);
    }
}
