#include "Application.h"
#include "U_Palvo.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    Palvos = new TPalvos;
    Palvos->setAttribute(Qt::WA_DeleteOnClose);
    Palvos->show();
    return application.exec();
}
