/*
 * Passes the arguments, without the program name, to RunDumpCommand and returns its result.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/data/payload_dump.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return app::RunDumpCommand(args, std::cout, std::cerr, "pixelart-dump");
}
