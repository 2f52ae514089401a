#include <iostream>
#include <string>
#include <vector>

#include "app/data/payload_dump.hpp"
#include "app/photo/batch_command_line.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << app::BatchUsage();
        return 0;
    }
    if (!args.empty() && args[0] == "--dump") {
        return app::RunDumpCommand(std::span(args).subspan(1), std::cout, std::cerr, "pixelart-batch --dump");
    }
    return app::RunBatch(args, std::cout, std::cerr);
}
