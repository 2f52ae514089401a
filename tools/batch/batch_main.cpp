#include <iostream>
#include <string>
#include <vector>

#include "app/photo/batch_command_line.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << app::BatchUsage();
        return 0;
    }
    return app::RunBatch(args, std::cout, std::cerr);
}
