// The desktop's file dialogs: the argument lists given to zenity and kdialog, and how their
// answers (picked, cancelled, failed, missing) come back.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/desktop/desktop_file_dialogs.hpp"
#include "tests/engine/io_temp_dir.hpp"

namespace {

using app::FileDialogRequest;
using platform::DesktopFileDialogs;
using Args = std::vector<std::string>;

FileDialogRequest OpenImages() {
    FileDialogRequest r;
    r.kind = FileDialogRequest::Kind::OpenFiles;
    r.title = "Open File";
    r.filterName = "Image Files";
    r.extensions = {"png", "jpg"};
    r.multiple = true;
    return r;
}

FileDialogRequest ChooseFolder() {
    FileDialogRequest r;
    r.kind = FileDialogRequest::Kind::ChooseFolder;
    r.title = "Save Location";
    return r;
}

TEST(DesktopFileDialogs, ArgumentListsForEachProgram) {
    ::setenv("HOME", "/home/me", 1);
    // Each extension is given in lower and upper case, so "png" becomes "*.png *.PNG" and files
    // named either way are listed. Zenity wants the filter's name before the bar, kdialog after
    // it.
    EXPECT_EQ(DesktopFileDialogs::Arguments("zenity", OpenImages()),
              (Args{"zenity", "--file-selection", "--title=Open File", "--multiple", "--separator=\n",
                    "--file-filter=Image Files | *.png *.PNG *.jpg *.JPG"}));
    EXPECT_EQ(DesktopFileDialogs::Arguments("zenity", ChooseFolder()),
              (Args{"zenity", "--file-selection", "--title=Save Location", "--directory"}));
    // Kdialog takes a start folder as an argument, which is why HOME is fixed before these checks.
    EXPECT_EQ(DesktopFileDialogs::Arguments("kdialog", OpenImages()),
              (Args{"kdialog", "--title", "Open File", "--getopenfilename", "--multiple", "--separate-output", "/home/me",
                    "*.png *.PNG *.jpg *.JPG|Image Files"}));
    EXPECT_EQ(DesktopFileDialogs::Arguments("kdialog", ChooseFolder()),
              (Args{"kdialog", "--title", "Save Location", "--getexistingdirectory", "/home/me"}));
}

// Puts a temporary folder at the front of PATH, so that the dialog code finds a scripted program
// there before an installed one, and restores PATH after each test.
class DialogAnswers : public ::testing::Test {
protected:
    void SetUp() override {
        // PATH may be unset, and a std::string must not be built from a null pointer.
        oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        ::setenv("PATH", (dir.path().string() + ":/usr/bin:/bin").c_str(), 1);
        ::unsetenv("XDG_CURRENT_DESKTOP");
    }
    void TearDown() override { ::setenv("PATH", oldPath_.c_str(), 1); }

    // A stand-in zenity that prints `out` and exits with `code`.
    void FakeZenity(const std::string& out, int code) {
        // The text is used as printf's format inside single quotes, so "\\n" in a C++ literal
        // reaches the script as \n and is printed as a line end. It must not contain a single
        // quote or a stray percent sign.
        std::ofstream(dir / "zenity") << "#!/bin/sh\nprintf '" << out << "'\nexit " << code << "\n";
        ::chmod((dir / "zenity").c_str(), 0755);
    }
    std::unique_ptr<app::PendingDialog> Answered(const FileDialogRequest& r) {
        // The DesktopFileDialogs object is a temporary that is gone after this statement, so the
        // pending dialog has to work without it.
        auto d = DesktopFileDialogs().Open(r);
        for (int i = 0; i < 20000 && !d->Poll(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(d->Poll());
        return d;
    }

    engine_test::TempDir dir;

private:
    std::string oldPath_;
};

TEST_F(DialogAnswers, PickedCancelledFailedAndMissing) {
    // The answer is split at line ends only, so the space in "my cat.png" stays part of the path.
    FakeZenity("/a/my cat.png\\n/b/dog.png\\n", 0);
    auto picked = Answered(OpenImages());
    EXPECT_EQ(picked->paths, (Args{"/a/my cat.png", "/b/dog.png"}));
    EXPECT_EQ(picked->error, "");

    // Exit code 1 with no output is the user cancelling, which gives no paths and no error either.
    FakeZenity("", 1);
    auto cancelled = Answered(ChooseFolder());
    EXPECT_TRUE(cancelled->paths.empty());
    EXPECT_EQ(cancelled->error, "");

    // Any output printed before a failure is dropped: "half an answer" must not come back as a
    // path.
    FakeZenity("half an answer", 5);
    auto failed = Answered(ChooseFolder());
    EXPECT_TRUE(failed->paths.empty());
    EXPECT_EQ(failed->error, "zenity failed with exit code 5");

    // With zenity deleted and PATH reduced to the test folder, neither program can be found, and
    // the error tells the user what to install.
    std::filesystem::remove(dir / "zenity");
    ::setenv("PATH", dir.path().c_str(), 1);  // no kdialog either
    auto missing = Answered(OpenImages());
    EXPECT_TRUE(missing->paths.empty());
    EXPECT_EQ(missing->error, "no file dialog program found; install zenity or kdialog");
}

}  // namespace
