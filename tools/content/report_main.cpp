// pixelart-content-report --resources DIR --references DIR [--summary] [--check] [--out FILE]
//
// Prints the content report (per list and per picture: grid, colours, cells of the rarest
// colour, isolated cells, colour error against the art, near-duplicates). --out writes the whole
// report to a file and only the summaries to the terminal; --check fails when a target is missed.
#include <cctype>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "engine/io/atomic_file.hpp"
#include "tools/content/content_report.hpp"

int main(int argc, char** argv) {
    content::ReportOptions options;
    std::filesystem::path outFile;
    bool check = false, ok = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--check") check = true;
        else if (a == "--summary") options.perPicture = false;
        else if (i + 1 < argc && a == "--resources") options.resources = argv[++i];
        else if (i + 1 < argc && a == "--references") options.references = argv[++i];
        else if (i + 1 < argc && a == "--out") outFile = argv[++i];
        else ok = false;
    }
    if (!ok || options.resources.empty() || options.references.empty()) {
        std::cerr << "usage: pixelart-content-report --resources DIR --references DIR [--summary] [--check] [--out FILE]\n";
        return 2;
    }
    try {
        std::ostringstream text;
        const content::ReportResult r = content::WriteReport(options, text);
        if (outFile.empty()) {
            std::cout << text.str();
        } else {
            engine::WriteFileAtomic(outFile, text.str());
            // The summaries, with the first few pictures of each goal's list; the lines of the
            // per-picture tables (a number first) stay in the file.
            std::istringstream lines(text.str());
            int items = 0;
            for (std::string line; std::getline(lines, line);) {
                const std::size_t first = line.find_first_not_of(' ');
                if (first == std::string::npos || std::isdigit(static_cast<unsigned char>(line[first])) || line[first] == '#') continue;
                const bool item = first >= 5;
                items = item ? items + 1 : 0;
                if (item && items > 6) {
                    if (items == 7) std::cout << "     ...\n";
                    continue;
                }
                std::cout << line << "\n";
            }
            std::cout << "(every picture: " << outFile.string() << ")\n";
        }
        return check && !r.failures.empty() ? 1 : 0;
    } catch (const std::exception& e) {
        std::cerr << "pixelart-content-report: " << e.what() << "\n";
        return 1;
    }
}
