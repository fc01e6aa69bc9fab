// The process entry: the shell has split the command line, so each of its arguments is one
// argument of the program's main, behind argument 0 and up to its nineteenth.
#include "frame/StartUp.h"
#include "frame/StartupTiming.h"
#include "platform/base/Resources.h"

#include <string>

int main(int argc, char** argv) {
    std::string rest;
    char* arguments[quelmaro::ARGUMENT_ROOM + 1] = {};
    const int16_t count = quelmaro::processArguments(argc, argv, rest, arguments);
    StartupTiming timing;
    timing.start();
    return quelmaro::startProgram(PROGRAM_INSTANCE, 0, count, arguments);
}
