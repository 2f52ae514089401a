/*
 * Gives the photo tests real files to work on: a temporary folder, a small two-coloured PNG and a
 * sorted folder listing.
 */
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/atomic_file.hpp"
#include "engine/render/texture2d.hpp"
#include "tests/engine/io_temp_dir.hpp"

namespace app::testing {

// A fresh folder per test, removed afterwards.
using TempFolder = engine_test::TempDir;

// A small opaque PNG of two colour halves, written to `file`.
inline void WriteTestPng(const std::filesystem::path& file, int w = 40, int h = 40) {
    engine::Texture2D t(w, h);
    // With w = 40, columns 0 to 19 are red and 20 to 39 blue; an odd width gives blue the extra
    // column.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t.SetPixel32(x, y, x < w / 2 ? engine::Color::Bytes{200, 30, 30, 255} : engine::Color::Bytes{30, 30, 200, 255});
    engine::WriteFileAtomic(file, t.EncodeToPNG());
}

inline std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    // A missing folder counts as empty.
    if (!std::filesystem::exists(folder)) return out;
    for (const auto& e : std::filesystem::directory_iterator(folder)) out.push_back(e.path().filename());
    // Directory iteration has no fixed order, so sorting makes comparisons repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace app::testing
