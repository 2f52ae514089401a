#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// The content report: every built-in list as the app reads it, held against the art it was made
// from, per picture and per list, and the targets the shipped content must meet.
namespace content {

// The play goals' short names, in the order the report and the contact sheets list them.
inline constexpr const char* kPlayGoals[] = {"colour error", "specks", "close colours", "rare colour", "small outside art",
                                             "small grid colours", "few colours", "pale on white", "time label", "repeat"};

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

// What makes a picture one a user wants to finish. Each picture is held to all of them; the
// report lists the pictures that miss one.
struct PlayGoals {
    double medianError = 4.0, maxError = 10.0;
    double specks = 0.12;            // share of single-cell specks
    double colourDistance = 5.0;     // CIEDE2000 between any two palette colours, at least
    int cellsPerColour = 10;         // at least
    int outsideArtGrid = 30;         // art of the outside sets is shown at this grid or more
    int coloursUpTo15 = 8, coloursAt20 = 12;  // at most, on the smallest grids
    int coloursFrom80 = 5;           // at least, on grids of 80 and more
    double paleEdge = 0.5;           // share of the outline hardly seen on white, at most
    // A labelled minute holds this many cells: fewer and the label promises a long picture that
    // is over at once, more and a big picture claims to be a quick one.
    double cellsPerMinuteLow = 4, cellsPerMinuteHigh = 1200;
};

struct ReportResult {
    int pictures = 0;
    double medianError = 0, maxError = 0;
    int unused = 0, underMin = 0, nearDuplicates = 0, missingReferences = 0;
    std::vector<std::string> failures;  // one line per target missed; empty when all are met
    // Pictures missing a play goal, by goal (the goal's short name first on each line).
    std::vector<std::string> playMisses;
    struct Miss {
        std::string goal, list;
        int index = 0;
        std::string what;
    };
    std::vector<Miss> misses;  // the same, one entry per picture and goal
    int repeats = 0;                     // a subject a second time in one list
};

// Prints the report to `out`. Throws std::runtime_error when the catalogue or a list is missing
// or damaged.
ReportResult WriteReport(const ReportOptions& options, std::ostream& out, const ReportTargets& targets = {},
                         const PlayGoals& goals = {});

}  // namespace content
