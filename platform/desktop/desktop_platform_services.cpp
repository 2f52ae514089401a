#include "platform/desktop/desktop_platform_services.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <random>
#include <system_error>

#include "app/photo/file_dialogs.hpp"
#include "engine/core/log.hpp"

namespace platform {

namespace {

constexpr std::size_t kMaxPath = 4096;
constexpr std::uintmax_t kMaxImageBytes = 200ull << 20;
constexpr int kMaxNameTries = 1000;

// Album and base names become one path component each.
bool IsNameComponent(std::string_view s) {
    return !s.empty() && s.size() <= 128 && s != "." && s != ".." && s.find('/') == std::string_view::npos &&
           std::none_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }) &&
           s.front() != '-';
}

}  // namespace

bool DesktopPlatformServices::IsSafePath(std::string_view path) {
    return !path.empty() && path.size() <= kMaxPath && path.front() != '-' &&
           std::none_of(path.begin(), path.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

std::filesystem::path DesktopPlatformServices::GalleryRoot() const {
    if (!picturesFolder.empty()) return picturesFolder;
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg == '/') return xdg;
    if (const char* home = std::getenv("HOME"); home && *home == '/') return std::filesystem::path(home) / "Pictures";
    return {};
}

void DesktopPlatformServices::Share(const ShareRequest& r) {
    if (!r.imagePath.empty() && !IsSafePath(r.imagePath)) {
        engine::Log::Warn("not sharing a picture with an unusable path");
        return;
    }
    engine::Log::Info("share: text \"{}\", link \"{}\", picture \"{}\", to {}", r.text, r.url, r.imagePath,
                      r.targetApp.empty() ? std::string("the user's choice") : r.targetApp);
}

std::optional<std::string> DesktopPlatformServices::SaveImageToGallery(const std::string& path, const std::string& album,
                                                                       const std::string& baseName) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!IsSafePath(path) || !IsNameComponent(album) || !IsNameComponent(baseName)) {
        engine::Log::Warn("not saving to the gallery: unusable path or name");
        return std::nullopt;
    }
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) > kMaxImageBytes || ec) {
        engine::Log::Warn("not saving {} to the gallery: not a picture file of a usable size", path);
        return std::nullopt;
    }
    const fs::path root = GalleryRoot();
    if (root.empty()) {
        engine::Log::Warn("no pictures folder to save into");
        return std::nullopt;
    }
    const fs::path folder = root / album;
    fs::create_directories(folder, ec);
    std::random_device rd;
    const fs::path temp = folder / (".saving-" + std::to_string(rd()) + std::to_string(::getpid()));
    if (!fs::copy_file(path, temp, fs::copy_options::none, ec)) {
        engine::Log::Error("cannot save to the gallery: {}", ec.message());
        fs::remove(temp, ec);
        return std::nullopt;
    }
    const std::string ext = fs::path(path).extension().string().empty() ? ".png" : fs::path(path).extension().string();
    // A hard link takes the name only if nobody has it, so two saves in one minute never collide.
    for (int n = 1; n <= kMaxNameTries; ++n) {
        const fs::path target = folder / (baseName + (n == 1 ? "" : " (" + std::to_string(n) + ")") + ext);
        if (::link(temp.c_str(), target.c_str()) == 0) {
            fs::remove(temp, ec);
            engine::Log::Info("saved {} to the gallery as {}", path, target.string());
            return target.string();
        }
        if (errno != EEXIST) break;
    }
    engine::Log::Error("cannot save to the gallery: no free name for {}", baseName);
    fs::remove(temp, ec);
    return std::nullopt;
}

void DesktopPlatformServices::PickImage(std::function<void(std::optional<std::string>)> done) {
    app::FileDialogRequest request;
    request.kind = app::FileDialogRequest::Kind::OpenFiles;
    request.filterName = "Images";
    request.extensions = {"png", "jpg", "jpeg", "gif"};
    picks_.push_back({app::FileDialogs::Show(request), std::move(done)});
}

void DesktopPlatformServices::Tick() {
    for (std::size_t i = 0; i < picks_.size();) {
        if (!picks_[i].dialog || !picks_[i].dialog->Poll()) {
            ++i;
            continue;
        }
        Pick pick = std::move(picks_[i]);
        picks_.erase(picks_.begin() + static_cast<std::ptrdiff_t>(i));
        std::optional<std::string> path;
        if (!pick.dialog->error.empty()) engine::Log::Warn("no picture picker: {}", pick.dialog->error);
        if (!pick.dialog->paths.empty() && IsSafePath(pick.dialog->paths.front())) path = pick.dialog->paths.front();
        pick.done(path);
    }
}

int DesktopPlatformServices::LocalOffsetAt(long long utcSeconds) {
    const std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<int>(local.tm_gmtoff);
}

}  // namespace platform
