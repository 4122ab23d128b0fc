// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/SystemError.h"

#include <cerrno>
#include <cstring>
#include "synth/Messages.h"

// Only the errors that file reads and writes commonly meet get their own French phrase. Some
// numbers share one phrase, EACCES with EPERM and ENOSPC with EDQUOT, so a message does not tell
// them apart.
std::string SystemErrorText(int error) {
    switch (error) {
        case ENOENT:
            return Message("SystemError", "le fichier ou son dossier n'existe pas");
        case ENOTDIR:
            return Message("SystemError", "un élément du chemin n'est pas un dossier");
        case EISDIR:
            return Message("SystemError", "c'est un dossier");
        case EACCES:
        case EPERM:
            return Message("SystemError", "permission refusée");
        case EROFS:
            return Message("SystemError", "le disque est en lecture seule");
        case ENOSPC:
        case EDQUOT:
            return Message("SystemError", "le disque est plein");
        case EFBIG:
            return Message("SystemError", "le fichier dépasse la taille permise");
        case ENAMETOOLONG:
            return Message("SystemError", "le nom est trop long");
        default:
            // Any other number falls back to strerror, whose text comes from the C library and its
            // locale and so may not be French.
            return std::strerror(error);
    }
}
