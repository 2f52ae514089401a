#pragma once

namespace engine {
class Node;
}

namespace app {

class CameraContoroller;
class ChooseLanguagesScreenController;
class CreditsController;
class CreatePictureScreenController;
class CreateNewOrChooseExistingPictureController;
class DialogController;
class FooterController;
class HeaderController;
class MyWorksController;
class MyWorksChooseActionDialog;
class RateUsDialog;
class SettingsDialog;
class SideMenuController;
class ToastController;
class TutorialController;

// The shell as loaded from its layouts: the bars, the side menu, the dialogs, the tutorial, the
// credits, the toast and the screens that have no content of their own yet.
struct ShellParts {
    HeaderController* header = nullptr;
    FooterController* footer = nullptr;
    SideMenuController* sideMenu = nullptr;
    DialogController* dialogs = nullptr;
    SettingsDialog* settings = nullptr;
    RateUsDialog* rate = nullptr;
    ChooseLanguagesScreenController* languages = nullptr;
    TutorialController* tutorial = nullptr;
    CreditsController* credits = nullptr;
    ToastController* toast = nullptr;
    MyWorksController* myWorks = nullptr;
    MyWorksChooseActionDialog* myWorksDialog = nullptr;
    CreatePictureScreenController* createPicture = nullptr;
    CreateNewOrChooseExistingPictureController* createNewOrChoose = nullptr;
    CameraContoroller* camera = nullptr;
};

// Makes the shell's behaviours known to layout files by their type names. Safe to call again.
void RegisterShellBehaviours();

// Loads the My Works screen (layouts/my_works_screen.xml) as a root of the scene being built, with
// its list, tile container, empty view and filter bar set. Throws engine::LayoutError.
MyWorksController* LoadMyWorksScreen();

// Loads the shell's layouts from the resources as roots of the scene being built and sets the
// references between them; the My Works screen is `myWorks` when given, else loaded here first.
// The header's view references to the gallery and the board are set by WireScreensToHeader once
// those exist. Throws engine::LayoutError for a broken layout.
ShellParts LoadShell(MyWorksController* myWorks = nullptr);

// Gives the back rule the views it tests: the shell's own and the screens given (null skips).
void WireScreensToHeader(const ShellParts& shell, engine::Node* galleryScreen, engine::Node* coloringScreen,
                         engine::Node* shareScreen);

}  // namespace app
