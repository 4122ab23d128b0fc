// The headless render alone, as the program runs it after "--render", so the
// sound file can be checked from outside by a reader of its own.
#include <iostream>
#include <string>
#include <vector>

#include "Render.h"

int main(int argc, char** argv) {
    return RunRender(std::vector<std::string>(argv + 1, argv + argc), std::cerr);
}
