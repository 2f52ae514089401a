#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture2D;
class AudioClip;

// Read-only files the app ships with, found by name under the resource folder.
//
// A name is a relative path with "/" between parts and usually without extension; each loader
// tries a fixed list of extensions in order, after the name as given:
//   bytes:   .bytes .txt .json .xml .csv
//   text:    .txt .xml .json .csv .bytes
//   texture: .png .jpg .jpeg
//   audio:   .wav .ogg
// So "Localization/Interface/English" finds English.txt or English.xml, "Animals" finds
// Animals.bytes. Names may come from outside data, so any name that could leave the folder
// (absolute, "..", backslash, empty parts, NUL) finds nothing.
//
// The folder: SetRoot() if called, else $PIXELART_RESOURCES, else "<exe dir>/../resources" when
// it exists, else the source tree's resources folder.
class Resources {
public:
    static void SetRoot(const std::filesystem::path& root);
    // Forgets SetRoot(); the folder is resolved again on next use.
    static void ResetRoot();
    static std::filesystem::path Root();

    static bool IsValidName(std::string_view name);

    // Files above `maxBytes` are refused (logged) like unreadable ones.
    static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view name, std::size_t maxBytes = std::size_t{16} << 20);
    static std::optional<std::string> LoadText(std::string_view name);
    // nullptr when missing or not a decodable image (the reason is logged).
    static std::shared_ptr<Texture2D> LoadTexture(std::string_view name);
    // nullptr when missing or not a usable sound (the reason is logged).
    static std::shared_ptr<AudioClip> LoadAudioClip(std::string_view name);
    // True when any loader would find a file of this name.
    static bool Exists(std::string_view name);

    // The file a loader with these extensions would read; "" stands for the name as given.
    static std::optional<std::filesystem::path> Find(std::string_view name, std::span<const std::string_view> extensions);
};

}  // namespace engine
