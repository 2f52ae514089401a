#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/material.hpp"

namespace engine {

// Shared materials by name, so layout files and code reach the same slot: a layout's
// <QuadRenderer material="Border"/> and the board's border slot are one object.
class MaterialLibrary {
public:
    // The material of that name, made (white, no texture) on first use.
    static std::shared_ptr<Material> Get(std::string_view name);
    // Null when none has that name.
    static std::shared_ptr<Material> Find(std::string_view name);
    // Puts a material under a name, replacing what was there (parts already holding the old one keep it).
    static void Set(std::string name, std::shared_ptr<Material> material);
    static void Clear();
};

}  // namespace engine
