#pragma once

#include <string>

#include "engine/core/behaviour.hpp"

namespace engine {
class Text;
}

namespace app {

// One row of the credits list: a picture, its author and its licence, with their links.
class OneCredit : public engine::BehaviourT<OneCredit> {
public:
    engine::Text* nameOfPhoto = nullptr;
    engine::Text* nameOfAuthor = nullptr;
    engine::Text* nameOfLicence = nullptr;
    engine::Text* changesNote = nullptr;  // what was changed in the art, under the picture's name
    std::string authorURL;
    std::string licenceURL;
    // The entry of the credits list this row shows, -1 for none.
    int entry = -1;

    void InitializeCredit(const std::string& photoName, const std::string& authorName, const std::string& authorLink,
                          const std::string& licenceName, const std::string& licenceLink);
    // "Changes: ..." under the name, nothing when the art is shown as it was drawn.
    void SetChanges(const std::string& changes);
    void AuthorClicked();
    void LicenceClicked();

protected:
    void Awake() override;
    void Start() override;

private:
    void FindParts();
};

}  // namespace app
