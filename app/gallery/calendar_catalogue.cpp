/*
 * Reads the catalogue's JSON text into event and bonus settings, tolerating bad data at each
 * level. Parse reduces unusable text to an empty object, so both readers simply find no list;
 * inside a list each entry has its own try block, so one bad entry cannot stop the rest. The two
 * readers differ on failure: events are dropped, while bonus entries keep their position.
 */
#include "app/gallery/calendar_catalogue.hpp"

#include <algorithm>
#include <limits>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/io/resources.hpp"
#include "engine/render/texture2d.hpp"
#include "engine/ui/sprite.hpp"

namespace app {

namespace {

using nlohmann::json;

json Parse(std::string_view text) {
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // test catches together with valid JSON that is not an object.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Warn("{}: not a JSON object; no events or bonus pictures", CalendarCatalogue::kResource);
        return json::object();
    }
    return doc;
}

// The named image resource as a sprite whose sides keep `border` pixels when sliced; null (and
// logged) when the entry names none that loads.
std::shared_ptr<engine::Sprite> ArtOf(const json& e, const char* field, float border, const std::string& event) {
    const auto it = e.find(field);
    // An absent field is normal and gives null without a log line.
    if (it == e.end()) return nullptr;
    if (!it->is_string()) {
        engine::Log::Warn("{}: event {}: {} is not a resource name; not used", CalendarCatalogue::kResource, event, field);
        return nullptr;
    }
    const auto texture = engine::Resources::LoadTexture(it->get<std::string>());
    if (!texture) {
        engine::Log::Warn("{}: event {}: no image {}; not used", CalendarCatalogue::kResource, event, it->get<std::string>());
        return nullptr;
    }
    auto sprite = engine::Sprite::Create(texture);
    sprite->name = it->get<std::string>();
    // Half the shorter side is the limit, so opposite borders never overlap: a 64 by 40 image
    // asked for 30 gets 20, and a negative border becomes 0.
    const float b = std::clamp(border, 0.0f, static_cast<float>(std::min(texture->width(), texture->height())) / 2.0f);
    sprite->border = {b, b, b, b};
    return sprite;
}

const std::string& ShippedText() {
    static const std::string text = [] {
        auto t = engine::Resources::LoadText(CalendarCatalogue::kResource);
        if (!t) engine::Log::Warn("{} missing; no events or bonus pictures", CalendarCatalogue::kResource);
        return t.value_or(std::string("{}"));
    }();
    return text;
}

}  // namespace

std::vector<SpecialEventSO> CalendarCatalogue::EventsFromJson(std::string_view text) {
    std::vector<SpecialEventSO> out;
    const json doc = Parse(text);
    const auto it = doc.find("specialEvents");
    if (it == doc.end() || !it->is_array()) return out;
    for (std::size_t i = 0; i < it->size(); ++i) {
        const json& e = (*it)[i];
        try {
            SpecialEventSO ev;
            ev.specialEventName = e.at("specialEventName").get<std::string>();
            ev.xmlIndex = e.at("xmlIndex").get<int>();
            ev.numberOfPhotos = e.at("numberOfPhotos").get<int>();
            ev.startingDay = e.at("startingDay").get<int>();
            ev.startingMonth = e.at("startingMonth").get<int>();
            ev.endingDay = e.at("endingDay").get<int>();
            ev.endingMonth = e.at("endingMonth").get<int>();
            ev.endsNextYear = e.value("endsNextYear", false);
            // Art is optional: without it the row keeps its plain icon and the tiles their frame.
            ev.categoryIconSprite = ArtOf(e, "categoryIconSprite", 0, ev.specialEventName);
            // A border of the wrong type throws and drops the whole event, whereas a bad image
            // name only costs the sprite.
            ev.categoryBoxSprite = ArtOf(e, "categoryBoxSprite", e.value("categoryBoxBorder", 0.0f), ev.specialEventName);
            // Reached only after every field has been read, so a half-filled event never enters
            // the list.
            out.push_back(std::move(ev));
        } catch (const json::exception& ex) {
            engine::Log::Warn("{}: special event {} left out: {}", kResource, i, ex.what());
        }
    }
    return out;
}

BonusContentSO CalendarCatalogue::BonusFromJson(std::string_view text) {
    BonusContentSO out;
    const json doc = Parse(text);
    const auto bonus = doc.find("bonus");
    if (bonus == doc.end() || !bonus->is_object()) return out;
    const auto list = bonus->find("bonusList");
    if (list == bonus->end() || !list->is_array()) return out;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& e = (*list)[i];
        BonusContentSO::BonusContentSettings s;
        try {
            s.name = e.value("name", std::string());
            s.categoryIndex = e.at("categoryIndex").get<int>();
            // The defaults cover absent keys only; a present value of the wrong type still throws.
            s.bonusBatch = e.value("bonusBatch", 1);
            s.dayToStart = e.value("dayToStart", 1);
            s.daysLasting = e.value("daysLasting", 3);
        } catch (const json::exception& ex) {
            // Kept in its slot so later entries still match their pictures, but never released.
            engine::Log::Warn("{}: bonus entry {} never released: {}", kResource, i, ex.what());
            // No real day count reaches this value, and since it is not 1 the early day-1 release
            // cannot apply either. Halving the maximum leaves room to add daysLasting.
            s.dayToStart = std::numeric_limits<int>::max() / 2;
        }
        out.bonusList.push_back(std::move(s));
    }
    return out;
}

const std::vector<SpecialEventSO>& CalendarCatalogue::ShippedEvents() {
    static const std::vector<SpecialEventSO> events = EventsFromJson(ShippedText());
    return events;
}

// Parses again on each call and returns a separate object, so release flags written into one
// result do not show up in another.
BonusContentSO CalendarCatalogue::ShippedBonus() { return BonusFromJson(ShippedText()); }

}  // namespace app
