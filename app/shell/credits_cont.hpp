#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"

namespace engine {
class Node;
class ScrollRect;
}  // namespace engine

namespace app {

class OneCredit;

// The picture credits: five parallel lists, one entry per built-in picture, read from the
// shipped attribution data, and the list view that shows them. The list holds only the rows that
// fit its viewport and hands them the entries scrolled into view, so the screen stays light
// however many pictures there are.
class CreditsCont : public engine::BehaviourT<CreditsCont> {
public:
    std::vector<std::string> names;
    std::vector<std::string> authorName;
    std::vector<std::string> authorURL;
    std::vector<std::string> licence;
    std::vector<std::string> licenceURL;
    // What was changed in each picture's art ("rendered to a bitmap and converted ..."), as the
    // CC BY licences ask to be told; empty for our own art, which is drawn for its grid.
    std::vector<std::string> changes;

    engine::Node* rowTemplate = nullptr;
    // The scroll view's content; rows are placed in it.
    engine::Node* credParent = nullptr;
    engine::ScrollRect* scroll = nullptr;
    float rowHeight = 232.0f;

    std::string GetPictureName(int i) const { return At(names, i); }
    std::string GetAuthorName(int i) const { return At(authorName, i); }
    std::string GetAuthorURL(int i) const { return At(authorURL, i); }
    std::string GetLicence(int i) const { return At(licence, i); }
    std::string GetLicenceURL(int i) const { return At(licenceURL, i); }
    std::string GetChanges(int i) const { return At(changes, i); }
    int count() const { return static_cast<int>(names.size()); }

    // Fills the lists from the attribution document (a JSON array of objects with "name",
    // "author", "authorUrl", "licence", "licenceUrl" and "changes"; the changes of our own art,
    // licensed CC0, are left out). Entries without a name are skipped; a missing or broken
    // document gives no entries and a log line. Returns the entry count.
    int LoadAttribution(const std::string& json);
    // The same from resources/attribution.json.
    int LoadShippedAttribution();

    // The licence names in first-use order.
    std::vector<std::string> Licences() const;
    // A licence's full text as shipped in resources/Licences/, empty when none is shipped.
    static std::string LicenceText(const std::string& licenceName);

    // The rows made so far, in the order they were made.
    const std::vector<OneCredit*>& rows() const { return rows_; }
    // Places the rows for the current scroll position; LateUpdate does it every frame.
    void Refresh();

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    static std::string At(const std::vector<std::string>& v, int i) {
        return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : std::string();
    }
    void EnsureRows();

    std::vector<OneCredit*> rows_;
};

}  // namespace app
