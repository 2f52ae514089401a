/*
 * Builds the content report in one pass over the built-in lists followed by checks over everything
 * gathered. Each picture of the catalogue's lists is measured against its reference image and
 * joined to its credit by position; the measurements are kept in one vector, which the later
 * stages read. Those stages compare the pictures pairwise for near-duplicates, hold them to the
 * play goals, look for repeated subjects and finally test the targets. Text goes to the stream as
 * the work proceeds, while the same findings collect in the returned result. Target failures and
 * play-goal misses stay in separate lists, so a missed goal alone doesn't count as a failed
 * target.
 */
#include "tools/content/content_report.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/data/utils.hpp"
#include "app/gallery/photo_tile_controller.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/io/read_file.hpp"
#include "engine/io/resources.hpp"
#include "tools/content/content_measure.hpp"

namespace content {

namespace {

using nlohmann::json;

// One list to load. `configured` is the count the catalogue states, later compared with the number
// of pictures really loaded; `category` is set only for entries under "categories", and only those
// are held to the grid-size targets.
struct ListInfo {
    std::string name;
    int configured = 0;
    bool category = false;
};

struct Credit {
    std::string title, source;
    bool own = false;  // drawn by our own generators at the picture's grid
};

// List and index together identify a picture in the output. The signature is kept with it because
// near-duplicates are sought across all lists, after the last one is loaded.
struct Picture {
    std::string list, title;
    int index = 0, width = 0, height = 0;
    PictureStats stats;
    Signature signature;
    Credit credit;
    int minutes = 0;  // the tiles' estimate
};

// A subject's name for spotting repeats: letters and digits only, lower case.
std::string SubjectKey(const std::string& text) {
    std::string k;
    // The bytes are taken as unsigned char because std::isalnum and std::tolower are undefined for
    // negative values, which a plain char may hold for non-ASCII text. A text without letters or
    // digits gives an empty key, and the repeat check skips those.
    for (unsigned char c : text)
        if (std::isalnum(c)) k += static_cast<char>(std::tolower(c));
    return k;
}

// The drawing's name within its art set ("Noto Emoji: red-heart" gives "redheart"); empty for our own.
std::string DrawingKey(const Credit& c) {
    const auto colon = c.source.find(": ");
    // The npos test has to come before the substr, since npos + 2 would wrap round to a small
    // offset and cut the text at a meaningless place.
    return c.own || colon == std::string::npos ? std::string() : SubjectKey(c.source.substr(colon + 2));
}

// Emoji-set faces ("Grinning face", "Face with tears of joy"): the smileys a category of
// characters should hold few of.
bool Smiley(const Picture& p) {
    const std::string t = SubjectKey(p.title);
    // The key has no spaces left, so the third test catches names with "face with" in the middle:
    // "Grinning face with sweat" becomes "grinningfacewithsweat", which neither starts nor ends
    // with "face".
    return !p.credit.own && (t.starts_with("face") || t.ends_with("face") || t.find("facewith") != std::string::npos);
}

const char* kTile[] = {"easy", "medium", "hard"};

std::string Fixed(double v, int decimals = 2) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

// Takes a copy because it sorts. An even count averages the two middle values: {1, 10, 3, 4} sorts
// to 1, 3, 4, 10 and gives 3.5. An empty vector gives 0, which passes any upper limit.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Read errors and parse errors are both rethrown with the path in front, so the message tells
// which file is at fault.
json ReadJson(const std::filesystem::path& path) {
    try {
        const auto bytes = engine::ReadFileBytes(path, engine::kMaxTextFileBytes);
        return json::parse(bytes.begin(), bytes.end());
    } catch (const std::exception& e) {
        throw std::runtime_error(path.string() + ": " + e.what());
    }
}

// The order here is the order of the report and of the pictures in `all`: categories, then the
// bonus list, then special events. `at` throws on a missing key, so an incomplete catalogue stops
// the report.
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

// Problems that make measuring impossible, such as an absent list or an empty slot, throw and end
// the report. Everything else is noted in the result and the run goes on, so one report shows all
// shortfalls.
ReportResult WriteReport(const ReportOptions& options, std::ostream& out, const ReportTargets& targets, const PlayGoals& goals) {
    ReportResult result;
    const json catalogue = ReadJson(options.resources / "catalogue.json");
    const json credits = ReadJson(options.resources / "attribution.json");
    std::map<std::string, std::vector<Credit>> creditsOf;
    for (const auto& c : credits) {
        const std::string source = c.value("source", "");
        // Credits are appended in file order, and the n-th credit of a list later belongs to its
        // n-th picture, so the order within a list matters. Absent fields become empty strings;
        // the CC0 licence text is what marks a drawing as our own.
        creditsOf[c.value("list", "")].push_back({c.value("name", ""), source, c.value("licence", "") == "CC0 1.0"});
    }

    // The lists are read as the app reads them, from the resource folder given; the folder the
    // process had is put back afterwards.
    struct RootScope {
        // The member initialiser runs before the constructor body, so the old root is saved before
        // SetRoot replaces it. The destructor restores it on a throw as well.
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
        if (n != l.configured) {
            result.failures.push_back(l.name + " holds " + std::to_string(n) + " pictures, the catalogue says " +
                                      std::to_string(l.configured));
        }
        if (options.perPicture)
            out << "     #  grid     cells colours fewest isolated  near  pale  error  worst  tile    min.  name\n";
        std::vector<double> listErrors;
        std::map<std::string, int> sizes;
        int unused = 0, under = 0, isolated = 0, cells = 0;
        for (int i = 0; i < n; ++i) {
            const auto& r = list->newHolder[i];
            if (!r) throw std::runtime_error(l.name + " has an empty slot at " + std::to_string(i));
            Picture p{l.name, "", i, r->width, r->height, {}, Sign(*r), {}, 0};
            const auto& names = creditsOf[l.name];
            // The comma keeps both assignments under the `if`. A picture beyond the credits keeps
            // an empty title and `own` false, and so is treated as outside art by the goals.
            if (i < static_cast<int>(names.size())) p.credit = names[i], p.title = names[i].title;
            std::vector<engine::Color> reference;
            const auto refPath = options.references / l.name / (std::to_string(i) + ".png");
            engine::Texture2D image;
            // A reference that is absent, unreadable or of another size leaves `reference` empty.
            // Measure then reports an error of -1, and the picture counts among the missing
            // references, which become a failure at the end.
            if (std::filesystem::exists(refPath) && image.LoadImage(engine::ReadFileBytes(refPath, engine::kMaxImageFileBytes)) &&
                image.width() == r->width && image.height() == r->height) {
                // Cell order runs down each column before moving to the next, so x must be the
                // outer loop. In a picture 3 wide and 2 high, pixel (1, 0) lands at index 2.
                for (int x = 0; x < r->width; ++x)
                    for (int y = 0; y < r->height; ++y) reference.push_back(image.GetPixel(x, y));
            } else {
                ++result.missingReferences;
            }
            p.stats = Measure(*r, reference);
            // Must follow Measure, because the estimate uses the number of non-empty cells.
            p.minutes = app::PhotoTileController::EstimatedMinutes(r->width, static_cast<int>(r->colors.size()), p.stats.cells);
            // Only real measurements enter the medians and maxima; the -1 of a picture without a
            // reference would pull them down.
            if (p.stats.error >= 0) {
                listErrors.push_back(p.stats.error);
                errors.push_back(p.stats.error);
            }
            ++sizes[Size(r->width, r->height)];
            if (l.category) gridsOf[l.name].insert(r->width);
            unused += p.stats.unused;
            under += p.stats.underMin;
            isolated += p.stats.isolated;
            cells += p.stats.cells;
            if (options.perPicture) {
                char line[256];
                // The temporary strings behind the c_str() calls live until the end of this full
                // expression, so they may be used as arguments but not kept. Negative measurements
                // print as "-".
                std::snprintf(line, sizeof line, "  %4d  %-7s %6d %7d %6d %7.1f%% %5s %4.0f%% %6s %6s  %-6s %4d  %s\n", i,
                              Size(r->width, r->height).c_str(), p.stats.cells, p.stats.colours, p.stats.fewestCells,
                              100 * p.stats.IsolatedShare(), p.stats.closestPair < 0 ? "-" : Fixed(p.stats.closestPair, 1).c_str(),
                              100 * p.stats.PaleEdgeShare(), p.stats.error < 0 ? "-" : Fixed(p.stats.error).c_str(),
                              p.stats.worstCell < 0 ? "-" : Fixed(p.stats.worstCell, 1).c_str(),
                              kTile[TileDifficulty(p.stats.cells)], p.minutes, p.title.c_str());
                out << line;
            }
            all.push_back(std::move(p));
        }
        out << "   " << l.name << ": grids";
        for (const auto& [s, k] : sizes) out << " " << s << ":" << k;
        out << "; median error " << Fixed(Median(listErrors)) << ", max "
            << Fixed(listErrors.empty() ? 0 : *std::max_element(listErrors.begin(), listErrors.end()))
            << "; unused entries " << unused << ", colours under 4 cells " << under << ", isolated cells "
            << Fixed(cells ? 100.0 * isolated / cells : 0, 1) << " %\n";
        result.unused += unused;
        result.underMin += under;
        // What the list is made of, for a look at whether it is honest to its name.
        std::map<std::string, int> kinds;
        int smileys = 0;
        std::map<int, int> minutes;
        // Each pass of the loop above added exactly one picture, so this list's pictures are the
        // last n of `all`. With 120 gathered and n = 20, k runs from 100 to 119.
        for (std::size_t k = all.size() - n; k < all.size(); ++k) {
            // Groups by the text before the first colon: "Noto Emoji: red-heart" counts under
            // "Noto Emoji". Without a colon, find returns npos and the whole source is the group.
            ++kinds[all[k].credit.source.substr(0, all[k].credit.source.find(':'))];
            smileys += Smiley(all[k]);
            ++minutes[all[k].minutes];
        }
        out << "   " << l.name << ": sources";
        for (const auto& [kind, k] : kinds) out << " " << (kind.empty() ? "?" : kind) << ":" << k;
        out << "; smiley faces " << smileys << "; labelled minutes";
        // Printed as minutes, then the number of pictures: "5x12" means twelve pictures labelled
        // five minutes.
        for (const auto& [m, k] : minutes) out << " " << m << "x" << k;
        out << "\n";
    }

    out << "== Near-duplicate pictures (same drawing, other colours)\n";
    struct Pair {
        double likeness;
        std::size_t a, b;
    };
    std::vector<Pair> closest;
    // Starting j at i + 1 visits each pair once and never compares a picture with itself. The work
    // grows with the square of the picture count; pairs at 0.4 or below are dropped to keep the
    // sort small.
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            const double l = Likeness(all[i].signature, all[j].signature);
            if (l > 0.4) closest.push_back({l, i, j});
        }
    std::sort(closest.begin(), closest.end(), [](const Pair& x, const Pair& y) { return x.likeness > y.likeness; });
    for (std::size_t k = 0; k < closest.size(); ++k) {
        const Pair& p = closest[k];
        const bool duplicate = NearDuplicate(all[p.a].signature, all[p.b].signature);
        // Duplicates go on being listed past the fifth place, until the first distinct pair there.
        // With two duplicates in front, three distinct pairs follow and the next one ends the
        // loop; with seven in front, no distinct pair is printed.
        if (!duplicate && k >= 5) break;  // the closest few that pass, for a sense of the margin
        result.nearDuplicates += duplicate;
        out << "   " << (duplicate ? "duplicate " : "distinct  ") << Fixed(p.likeness, 3) << "  " << all[p.a].list << " "
            << all[p.a].index << " (" << all[p.a].title << ") ~ " << all[p.b].list << " " << all[p.b].index << " ("
            << all[p.b].title << ")\n";
    }

    result.pictures = static_cast<int>(all.size());
    result.medianError = Median(errors);
    result.maxError = errors.empty() ? 0 : *std::max_element(errors.begin(), errors.end());
    int with150 = 0;
    std::string fewGrids;
    for (const auto& [name, grids] : gridsOf) {
        with150 += grids.count(150) > 0;
        // Each name carries a leading space, so the string can be joined straight after "grid
        // sizes:" and "grid sizes in".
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

    // The play goals, picture by picture.
    std::map<std::string, std::vector<std::string>> misses;
    // Records a miss twice: structured in the result, and as text under its goal for printing. The
    // goal must match an entry of kPlayGoals letter for letter, or the printing loop below won't
    // find it.
    const auto miss = [&](const char* goal, const Picture& p, const std::string& what) {
        result.misses.push_back({goal, p.list, p.index, what});
        misses[goal].push_back(p.list + " " + std::to_string(p.index) + " (" + p.title + ", " + Size(p.width, p.height) + ") " + what);
    };
    std::vector<double> allErrors;
    for (const Picture& p : all) {
        const PictureStats& s = p.stats;
        if (s.error >= 0) allErrors.push_back(s.error);
        // An error of -1 never exceeds the limit, so a picture without a reference isn't blamed
        // here. The closest pair needs its own >= 0 test, because there -1 would fall below the
        // minimum.
        if (s.error > goals.maxError) miss("colour error", p, Fixed(s.error));
        if (s.IsolatedShare() > goals.specks) miss("specks", p, Fixed(100 * s.IsolatedShare(), 1) + " %");
        if (s.closestPair >= 0 && s.closestPair < goals.colourDistance) miss("close colours", p, "CIEDE2000 " + Fixed(s.closestPair, 1));
        if (s.fewestCells < goals.cellsPerColour) miss("rare colour", p, std::to_string(s.fewestCells) + " cells");
        const int side = std::max(p.width, p.height);
        if (!p.credit.own && side < goals.outsideArtGrid) miss("small outside art", p, "");
        // Two separate bands by the longer side: up to 15, and 16 to 20. With the default goals a
        // 20x18 picture may have 12 colours, while one with a side of 21 has no upper limit here.
        if ((side <= 15 && s.colours > goals.coloursUpTo15) || (side > 15 && side <= 20 && s.colours > goals.coloursAt20))
            miss("small grid colours", p, std::to_string(s.colours) + " colours");
        if (side >= 80 && s.colours < goals.coloursFrom80) miss("few colours", p, std::to_string(s.colours) + " colours");
        if (s.PaleEdgeShare() > goals.paleEdge) miss("pale on white", p, Fixed(100 * s.PaleEdgeShare(), 0) + " % of the outline");
        // 900 cells labelled 3 minutes give 300 a minute, inside the default range. A label of
        // zero minutes gives 0 instead of a division by zero, which falls below the default lower
        // bound and is reported.
        const double perMinute = p.minutes > 0 ? static_cast<double>(s.cells) / p.minutes : 0;
        if (perMinute < goals.cellsPerMinuteLow || perMinute > goals.cellsPerMinuteHigh)
            miss("time label", p, std::to_string(p.minutes) + " min. for " + std::to_string(s.cells) + " cells");
    }
    // A subject twice in one list, by title or by drawing, whatever the set; the bonus pictures
    // join the category whose row shows them.
    std::map<std::string, std::string> shownIn;
    {
        const auto& bonus = catalogue.at("bonus");
        const auto& lists = catalogue.at("categories");
        int k = 0;
        for (const auto& b : bonus.at("bonusList")) {
            const int c = b.value("categoryIndex", -1);
            if (c >= 0 && c < static_cast<int>(lists.size())) shownIn[bonus.at("name").get<std::string>() + "#" + std::to_string(k)] = lists[c].at("name");
            // Counts every bonus entry, also those without a valid category, so that k stays equal
            // to the picture's index in the bonus list. Entries left out of the map are grouped
            // under the bonus list itself.
            ++k;
        }
    }
    // Maps a group and key to the first picture that had them. The pointers stay valid because
    // `all` no longer grows.
    std::map<std::pair<std::string, std::string>, const Picture*> seen;
    for (const Picture& p : all) {
        auto where = shownIn.find(p.list + "#" + std::to_string(p.index));
        const std::string group = where != shownIn.end() ? where->second : p.list;
        for (const std::string& key : {SubjectKey(p.title), DrawingKey(p.credit)}) {
            if (key.empty()) continue;
            auto [it, fresh] = seen.emplace(std::pair{group, key}, &p);
            // Title and drawing can give the same key: "Red heart" and "Noto Emoji: red-heart"
            // both become "redheart". The pointer test keeps a picture from being reported as a
            // repeat of itself.
            if (!fresh && it->second != &p) {
                miss("repeat", p, "same subject as " + it->second->list + " " + std::to_string(it->second->index) + " (" + it->second->title + ")");
                ++result.repeats;
                // One matching key is enough; going on could count the same picture twice.
                break;
            }
        }
    }
    const double allMedian = Median(allErrors);
    out << "== Play goals\n"
        << "   colour error median " << Fixed(allMedian) << " (goal <= " << Fixed(goals.medianError, 1) << "), none above "
        << Fixed(goals.maxError, 1) << "\n";
    if (allMedian > goals.medianError) result.playMisses.push_back("colour error: median " + Fixed(allMedian));
    const auto& order = kPlayGoals;
    // Matched to kPlayGoals by position, so a goal added, removed or moved there needs the same
    // change here; the loop below indexes this array by the length of the other.
    const char* told[] = {"mean colour error above the goal", "single-cell specks above 12 %",
                          "two colours within CIEDE2000 5", "a colour of fewer than 10 cells",
                          "outside-set art under 30 cells a side", "too many colours for a 10-20 grid",
                          "fewer than 5 colours at 80 or more", "outline hardly seen on white",
                          "labelled minutes far from the cell count", "a subject twice in a list"};
    for (std::size_t g = 0; g < std::size(order); ++g) {
        const auto& v = misses[order[g]];
        out << "   " << order[g] << ": " << v.size() << " pictures (" << told[g] << ")\n";
        for (std::size_t k = 0; k < v.size(); ++k) {
            // Without per-picture output only the first six misses of a goal are printed, but all
            // of them go into the result.
            if (options.perPicture || k < 6) out << "     " << v[k] << "\n";
            result.playMisses.push_back(std::string(order[g]) + ": " + v[k]);
        }
        if (!options.perPicture && v.size() > 6) out << "     ... and " << v.size() - 6 << " more\n";
    }

    if (result.missingReferences)
        result.failures.push_back(std::to_string(result.missingReferences) + " pictures have no art to compare with");
    // From here on the shipped targets are tested, apart from the list-size mismatches already
    // noted during loading. The play goals have no part in `failures`.
    if (result.medianError > targets.medianError) result.failures.push_back("median colour error " + Fixed(result.medianError));
    for (const Picture& p : all)
        if (p.stats.error > targets.maxError)
            result.failures.push_back(p.list + " " + std::to_string(p.index) + " (" + p.title + ") colour error " +
                                      Fixed(p.stats.error));
    if (result.unused) result.failures.push_back(std::to_string(result.unused) + " unused palette entries");
    if (result.underMin) result.failures.push_back(std::to_string(result.underMin) + " colours under 4 cells");
    if (result.nearDuplicates) result.failures.push_back(std::to_string(result.nearDuplicates) + " near-duplicate pairs");
    if (with150 < targets.categoriesWith150) result.failures.push_back(std::to_string(with150) + " categories with 150x150 pictures");
    if (!fewGrids.empty()) result.failures.push_back("fewer than " + std::to_string(targets.gridSizesPerCategory) + " grid sizes in" + fewGrids);
    out << (result.failures.empty() ? "   every target met\n" : "   targets missed:\n");
    for (const auto& f : result.failures) out << "     " << f << "\n";
    return result;
}

}  // namespace content
