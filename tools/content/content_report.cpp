/*
 * Checks a folder of picture lists against its catalogue and a set of targets, and writes the
 * findings as text. WriteReport loads each list, measures and signs its pictures, prints a summary
 * per list and keeps all pictures for a comparison of every pair at the end. Missed targets are
 * gathered as lines in the result and the report goes on, while input it can't work with, such as
 * a missing list, throws. The resource root of the whole process is switched during the run, so
 * other code reading resources at that time would see the folder under report.
 */
#include "tools/content/content_report.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/data/utils.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/io/read_file.hpp"
#include "engine/io/resources.hpp"
#include "tools/content/content_measure.hpp"

namespace content {

namespace {

using nlohmann::json;

struct ListInfo {
    std::string name;
    // The number of pictures the catalogue promises, held against the number loaded.
    int configured = 0;
    // Only lists with this set count towards the targets for grid sizes and 150-cell grids.
    bool category = false;
};

// Kept for every list until the end, since duplicates are searched across lists as well as within
// one.
struct Picture {
    std::string list, title;
    int index = 0, width = 0, height = 0;
    PictureStats stats;
    Signature signature;
};

// Indexed by the result of TileDifficulty, so the order has to match its 0, 1 and 2.
const char* kTile[] = {"easy", "medium", "hard"};

std::string Fixed(double v, int decimals = 2) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

// Takes a copy because it sorts. An even count averages the middle two: 1, 2, 4 and 9 give 3. An
// empty list gives 0.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Puts the path in front of a read or parse error, since a parser message alone would not tell
// which file was meant.
json ReadJson(const std::filesystem::path& path) {
    try {
        const auto bytes = engine::ReadFileBytes(path, engine::kMaxTextFileBytes);
        return json::parse(bytes.begin(), bytes.end());
    } catch (const std::exception& e) {
        throw std::runtime_error(path.string() + ": " + e.what());
    }
}

// The order here, categories, bonus, events, is also the order of the report. A missing key throws
// through at() instead of leaving a list out unnoticed.
std::vector<ListInfo> Lists(const json& catalogue) {
    std::vector<ListInfo> lists;
    for (const auto& c : catalogue.at("categories")) lists.push_back({c.at("name"), c.at("count"), true});
    lists.push_back({catalogue.at("bonus").at("name"), catalogue.at("bonus").at("count"), false});
    for (const auto& e : catalogue.at("specialEvents"))
        lists.push_back({e.at("specialEventName"), e.at("numberOfPhotos"), false});
    return lists;
}

std::string Size(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

}  // namespace

ReportResult WriteReport(const ReportOptions& options, std::ostream& out, const ReportTargets& targets) {
    ReportResult result;
    const json catalogue = ReadJson(options.resources / "catalogue.json");
    const json credits = ReadJson(options.resources / "attribution.json");
    std::map<std::string, std::vector<std::string>> titles;
    // Credits are matched to pictures by position within their list. An entry without a name still
    // adds an empty title, so those after it don't shift.
    for (const auto& c : credits) titles[c.value("list", "")].push_back(c.value("name", ""));

    // The lists are read as the app reads them, from the resource folder given; the folder the
    // process had is put back afterwards.
    struct RootScope {
        // Set before the constructor body runs, so it holds the old root and not the new one. The
        // destructor restores it on a throw as well.
        std::filesystem::path before = engine::Resources::Root();
        explicit RootScope(const std::filesystem::path& root) { engine::Resources::SetRoot(root); }
        ~RootScope() { engine::Resources::SetRoot(before); }
    } root(options.resources);
    app::Utils utils;
    std::vector<Picture> all;
    std::vector<double> errors;
    std::map<std::string, std::set<int>> gridsOf;
    for (const ListInfo& l : Lists(catalogue)) {
        const auto list = utils.GetDataFromResourcesBYTES(l.name);
        if (!list) throw std::runtime_error("no built-in list " + l.name + " in " + options.resources.string());
        const int n = static_cast<int>(list->newHolder.size());
        out << "== " << l.name << ": " << n << " pictures\n";
        // A wrong count is only noted, and the pictures that are there are still measured; a list
        // that can't be loaded ends the report above.
        if (n != l.configured) {
            result.failures.push_back(l.name + " holds " + std::to_string(n) + " pictures, the catalogue says " +
                                      std::to_string(l.configured));
        }
        if (options.perPicture)
            out << "     #  grid     cells colours fewest isolated  error  worst  tile    name\n";
        std::vector<double> listErrors;
        std::map<std::string, int> sizes;
        int unused = 0, under = 0, isolated = 0, cells = 0;
        for (int i = 0; i < n; ++i) {
            const auto& r = list->newHolder[i];
            if (!r) throw std::runtime_error(l.name + " has an empty slot at " + std::to_string(i));
            Picture p{l.name, "", i, r->width, r->height, {}, Sign(*r)};
            const auto& names = titles[l.name];
            if (i < static_cast<int>(names.size())) p.title = names[i];
            std::vector<engine::Color> reference;
            const auto refPath = options.references / l.name / (std::to_string(i) + ".png");
            engine::Texture2D image;
            // The tests run in this order so that a file is read only if it exists. Art that can't
            // be decoded or has another size than the grid counts as missing.
            if (std::filesystem::exists(refPath) && image.LoadImage(engine::ReadFileBytes(refPath, engine::kMaxImageFileBytes)) &&
                image.width() == r->width && image.height() == r->height) {
                // Column by column, because Measure reads the reference by CellIndex and expects
                // the same order as SourceAtGrid.
                for (int x = 0; x < r->width; ++x)
                    for (int y = 0; y < r->height; ++y) reference.push_back(image.GetPixel(x, y));
            } else {
                ++result.missingReferences;
            }
            p.stats = Measure(*r, reference);
            // Pictures without a reference carry -1, which would pull the medians down.
            if (p.stats.error >= 0) {
                listErrors.push_back(p.stats.error);
                errors.push_back(p.stats.error);
            }
            ++sizes[Size(r->width, r->height)];
            // Grids are told apart by width alone, so 50x50 and 50x40 count as one.
            if (l.category) gridsOf[l.name].insert(r->width);
            unused += p.stats.unused;
            under += p.stats.underMin;
            isolated += p.stats.isolated;
            cells += p.stats.cells;
            if (options.perPicture) {
                char line[256];
                // The strings behind the c_str() calls are temporaries that live until the end of
                // this statement, so they can be used as arguments but not kept in a pointer
                // beforehand.
                std::snprintf(line, sizeof line, "  %4d  %-7s %6d %7d %6d %7.1f%% %6s %6s  %-6s  %s\n", i,
                              Size(r->width, r->height).c_str(), p.stats.cells, p.stats.colours, p.stats.fewestCells,
                              100 * p.stats.IsolatedShare(), p.stats.error < 0 ? "-" : Fixed(p.stats.error).c_str(),
                              p.stats.worstCell < 0 ? "-" : Fixed(p.stats.worstCell, 1).c_str(),
                              kTile[TileDifficulty(p.stats.cells)], p.title.c_str());
                out << line;
            }
            all.push_back(std::move(p));
        }
        out << "   " << l.name << ": grids";
        // Sorted as text, so 100x100 is listed before 50x50.
        for (const auto& [s, k] : sizes) out << " " << s << ":" << k;
        out << "; median error " << Fixed(Median(listErrors)) << ", max "
            << Fixed(listErrors.empty() ? 0 : *std::max_element(listErrors.begin(), listErrors.end()))
            << "; unused entries " << unused << ", colours under 4 cells " << under << ", isolated cells "
            << Fixed(cells ? 100.0 * isolated / cells : 0, 1) << " %\n";
        result.unused += unused;
        result.underMin += under;
    }

    out << "== Near-duplicate pictures (same drawing, other colours)\n";
    struct Pair {
        double likeness;
        std::size_t a, b;
    };
    std::vector<Pair> closest;
    // Each pair is compared once, so the work grows with the square of the total: 500 pictures
    // make 124750 comparisons.
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            const double l = Likeness(all[i].signature, all[j].signature);
            // Has to stay below the limit in NearDuplicate, or duplicates would be lost here; the
            // gap between the two also supplies the distinct pairs shown for comparison.
            if (l > 0.4) closest.push_back({l, i, j});
        }
    std::sort(closest.begin(), closest.end(), [](const Pair& x, const Pair& y) { return x.likeness > y.likeness; });
    for (std::size_t k = 0; k < closest.size(); ++k) {
        const Pair& p = closest[k];
        const bool duplicate = NearDuplicate(all[p.a].signature, all[p.b].signature);
        // Relies on the falling sort: after the first distinct pair no duplicate can follow. With
        // 2 duplicates up to 3 distinct pairs are printed, with 5 or more none.
        if (!duplicate && k >= 5) break;  // the closest few that pass, for a sense of the margin
        // Counts pairs, not pictures: three copies of one drawing add 3.
        result.nearDuplicates += duplicate;
        out << "   " << (duplicate ? "duplicate " : "distinct  ") << Fixed(p.likeness, 3) << "  " << all[p.a].list << " "
            << all[p.a].index << " (" << all[p.a].title << ") ~ " << all[p.b].list << " " << all[p.b].index << " ("
            << all[p.b].title << ")\n";
    }

    result.pictures = static_cast<int>(all.size());
    // A median over all pictures, not over the medians of the lists, so long lists weigh more.
    result.medianError = Median(errors);
    result.maxError = errors.empty() ? 0 : *std::max_element(errors.begin(), errors.end());
    int with150 = 0;
    std::string fewGrids;
    for (const auto& [name, grids] : gridsOf) {
        with150 += grids.count(150) > 0;
        if (static_cast<int>(grids.size()) < targets.gridSizesPerCategory) fewGrids += " " + name;
    }
    out << "== All lists: " << result.pictures << " pictures\n"
        << "   colour error (mean CIEDE2000 per picture): median " << Fixed(result.medianError) << " (target <= "
        << Fixed(targets.medianError, 1) << "), max " << Fixed(result.maxError) << " (target <= "
        << Fixed(targets.maxError, 1) << ")\n"
        << "   unused palette entries " << result.unused << ", colours under 4 cells " << result.underMin
        << ", near-duplicate pairs " << result.nearDuplicates << " (targets 0)\n"
        << "   categories with 150x150 pictures " << with150 << " (target >= " << targets.categoriesWith150
        << "), categories with fewer than " << targets.gridSizesPerCategory
        << " grid sizes:" << (fewGrids.empty() ? " none" : fewGrids) << "\n";

    if (result.missingReferences)
        result.failures.push_back(std::to_string(result.missingReferences) + " pictures have no art to compare with");
    // A value equal to its target passes, as the test is strictly greater.
    if (result.medianError > targets.medianError) result.failures.push_back("median colour error " + Fixed(result.medianError));
    // Each picture over the limit gets its own line, so the report names what has to be redone.
    for (const Picture& p : all)
        if (p.stats.error > targets.maxError)
            result.failures.push_back(p.list + " " + std::to_string(p.index) + " (" + p.title + ") colour error " +
                                      Fixed(p.stats.error));
    if (result.unused) result.failures.push_back(std::to_string(result.unused) + " unused palette entries");
    if (result.underMin) result.failures.push_back(std::to_string(result.underMin) + " colours under 4 cells");
    if (result.nearDuplicates) result.failures.push_back(std::to_string(result.nearDuplicates) + " near-duplicate pairs");
    if (with150 < targets.categoriesWith150) result.failures.push_back(std::to_string(with150) + " categories with 150x150 pictures");
    if (!fewGrids.empty()) result.failures.push_back("fewer than " + std::to_string(targets.gridSizesPerCategory) + " grid sizes in" + fewGrids);
    // The failures also hold the count mismatches noted while the lists were read.
    out << (result.failures.empty() ? "   every target met\n" : "   targets missed:\n");
    for (const auto& f : result.failures) out << "     " << f << "\n";
    return result;
}

}  // namespace content
