#pragma once

#include "app/shell/close_drawer_behaviour.hpp"

namespace app {

// On the language chooser's closing state: hides the chooser once its closing animation has
// played. The timing is the drawer's.
class ChooseLanguagesAnimScript : public CloseDrawerBehaviour {
protected:
    void Finished() override;
};

}  // namespace app
