#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// The content report: every built-in list as the app reads it, held against the art it was made
// from, per picture and per list, and the targets the shipped content must meet.
namespace content {

struct ReportOptions {
    std::filesystem::path resources;   // catalogue.json, attribution.json and <List>.bytes
    std::filesystem::path references;  // <List>/<index>.png: each picture's art at its grid
    bool perPicture = true;            // one line per picture, not only the summaries
};

struct ReportTargets {
    double medianError = 5.0;   // over all pictures
    double maxError = 12.0;     // of any picture
    int gridSizesPerCategory = 4;
    int categoriesWith150 = 3;
};

struct ReportResult {
    int pictures = 0;
    double medianError = 0, maxError = 0;
    int unused = 0, underMin = 0, nearDuplicates = 0, missingReferences = 0;
    std::vector<std::string> failures;  // one line per target missed; empty when all are met
};

// Prints the report to `out`. Throws std::runtime_error when the catalogue or a list is missing
// or damaged.
ReportResult WriteReport(const ReportOptions& options, std::ostream& out, const ReportTargets& targets = {});

}  // namespace content
