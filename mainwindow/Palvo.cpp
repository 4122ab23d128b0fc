#include "Application.h"
#include "PulseSoundService.h"
#include "U_Palvo.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    PulseSoundService sound;
    const SoundServiceInUse inUse(sound);
    Palvos = new TPalvos;
    Palvos->setAttribute(Qt::WA_DeleteOnClose);
    Palvos->show();
    return application.exec();
}
