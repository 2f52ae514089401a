#include "app/shell/credits_cont.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "app/shell/one_credit.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/io/resources.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"

namespace app {

namespace {

std::string Field(const nlohmann::json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

int CreditsCont::LoadAttribution(const std::string& json) {
    names.clear();
    authorName.clear();
    authorURL.clear();
    licence.clear();
    licenceURL.clear();
    changes.clear();
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (!doc.is_array()) {
        engine::Log::Error("picture credits: the attribution data is not a list");
        return 0;
    }
    for (const auto& e : doc) {
        if (!e.is_object()) continue;
        std::string name = Field(e, "name");
        if (name.empty()) continue;
        names.push_back(std::move(name));
        authorName.push_back(Field(e, "author"));
        authorURL.push_back(Field(e, "authorUrl"));
        licence.push_back(Field(e, "licence"));
        licenceURL.push_back(Field(e, "licenceUrl"));
        changes.push_back(licence.back() == "CC0 1.0" ? std::string() : Field(e, "changes"));
    }
    return count();
}

int CreditsCont::LoadShippedAttribution() {
    auto text = engine::Resources::LoadText("attribution.json");
    if (!text) {
        engine::Log::Warn("picture credits: no attribution data among the resources");
        names.clear();
        return 0;
    }
    nlohmann::json all = nlohmann::json::parse(*text, nullptr, false);
    if (!all.is_array()) return LoadAttribution(*text);
    // The decoration art of finished pictures and the sample photos the own-picture colours are
    // tried on have credits of their own, listed after the pictures'.
    for (const char* extra : {"Decor/credits.json", "Photos/credits.json"}) {
        auto more = engine::Resources::LoadText(extra);
        if (!more) continue;
        nlohmann::json art = nlohmann::json::parse(*more, nullptr, false);
        if (!art.is_array()) {
            engine::Log::Warn("credits: {} is not a list", extra);
            continue;
        }
        for (auto& e : art) all.push_back(std::move(e));
    }
    return LoadAttribution(all.dump());
}

namespace {

// Licence files are wrapped at about 80 columns; the viewer wraps to its own width, so a long
// line that runs on into a non-blank one is joined to it. Short lines (titles, headings) and
// blank lines keep their breaks.
std::string ReflowParagraphs(const std::string& text) {
    constexpr std::size_t kWrappedLine = 50;
    std::string out;
    out.reserve(text.size());
    std::size_t lineLength = 0;  // of the current output line, leading blanks left out
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') continue;
        if (c != '\n') {
            if (lineLength > 0 || (c != ' ' && c != '\t')) ++lineLength;
            out += c;
            continue;
        }
        std::size_t next = i + 1;
        while (next < text.size() && (text[next] == ' ' || text[next] == '\t')) ++next;
        const bool runsOn = next < text.size() && text[next] != '\n' && text[next] != '\r';
        if (lineLength >= kWrappedLine && runsOn) {
            out += ' ';
            i = next - 1;  // the joined line's indent goes
            continue;
        }
        out += '\n';
        lineLength = 0;
    }
    return out;
}

}  // namespace

std::vector<std::string> CreditsCont::Licences() const {
    std::vector<std::string> out;
    for (const auto& l : licence)
        if (!l.empty() && std::find(out.begin(), out.end(), l) == out.end()) out.push_back(l);
    return out;
}

std::string CreditsCont::LicenceText(const std::string& licenceName) {
    // "CC BY 4.0" is shipped as Licences/CC-BY-4.0.txt, as the content build names it. The name comes from data, so only
    // letters, digits, dots and dashes make it into the file name.
    std::string file;
    for (char c : licenceName) {
        if (c == ' ')
            file += '-';
        else if (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-')
            file += c;
        else
            return {};
    }
    if (file.empty() || file.front() == '.') return {};
    auto text = engine::Resources::LoadText("Licences/" + file + ".txt");
    return text ? ReflowParagraphs(*text) : std::string();
}

void CreditsCont::Awake() {
    if (names.empty()) LoadShippedAttribution();
}

void CreditsCont::Start() { Refresh(); }

void CreditsCont::LateUpdate() { Refresh(); }

void CreditsCont::EnsureRows() {
    if (!rowTemplate || !credParent || rowHeight <= 0) return;
    engine::RectTransform* content = engine::RectTransform::Of(credParent);
    engine::RectTransform* view = scroll ? scroll->viewport() : nullptr;
    // Before the canvas has its size the view can measure negative: that is no room yet, not a
    // count of rows to make (cast to a size it would make one row per entry).
    const float viewHeight = view ? std::max(view->rect().height, 0.0f) : 1920.0f;
    const float height = rowHeight * static_cast<float>(count());
    // Only a change is written: a write marks the layout dirty and the page is walked again.
    if (content->rect().height != height) content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
    const std::size_t wanted = std::min<std::size_t>(names.size(), static_cast<std::size_t>(std::ceil(viewHeight / rowHeight)) + 2);
    while (rows_.size() < wanted) {
        engine::Node* row = engine::Node::Instantiate(*rowTemplate, credParent);
        row->name = "Credit" + std::to_string(rows_.size());
        row->SetActive(true);
        auto* credit = row->GetComponent<OneCredit>();
        if (!credit) credit = row->AddComponent<OneCredit>();
        rows_.push_back(credit);
    }
}

void CreditsCont::Refresh() {
    EnsureRows();
    if (rows_.empty() || !credParent) return;
    const float offset = std::max(0.0f, engine::RectTransform::Of(credParent)->anchoredPosition().y);
    const int first = static_cast<int>(std::floor(offset / rowHeight));
    for (std::size_t k = 0; k < rows_.size(); ++k) {
        OneCredit* row = rows_[k];
        // Each row keeps its place modulo the pool size, so scrolling by one row re-fills one row.
        const int base = first - (first % static_cast<int>(rows_.size()));
        int i = base + static_cast<int>(k);
        if (i < first) i += static_cast<int>(rows_.size());
        const bool used = i < count();
        if (row->node()->activeSelf() != used) row->node()->SetActive(used);
        if (!used) continue;
        engine::RectTransform* rt = engine::RectTransform::Of(row->node());
        const engine::Vector2 at{0.0f, -rowHeight * static_cast<float>(i)};
        if (rt->anchoredPosition() != at) rt->SetAnchoredPosition(at);
        if (row->entry != i) {
            row->InitializeCredit(names[static_cast<std::size_t>(i)], authorName[static_cast<std::size_t>(i)],
                                  authorURL[static_cast<std::size_t>(i)], licence[static_cast<std::size_t>(i)],
                                  licenceURL[static_cast<std::size_t>(i)]);
            row->SetChanges(GetChanges(i));
            row->entry = i;
        }
    }
}

}  // namespace app
