/*
 * Hands out shared materials from one process-wide table, so callers that ask for the same name
 * get the same object and a colour change made through one shows for the others.
 */
#include "engine/render/material_library.hpp"

#include <map>

namespace engine {

namespace {
std::map<std::string, std::shared_ptr<Material>, std::less<>>& Table() {
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> t;
    return t;
}
}  // namespace

std::shared_ptr<Material> MaterialLibrary::Get(std::string_view name) {
    auto& t = Table();
    // The transparent comparator lets a string_view be looked up directly; a string is built only
    // on a miss.
    auto it = t.find(name);
    if (it != t.end()) return it->second;
    auto m = Material::Create(std::string(name));
    t.emplace(std::string(name), m);
    return m;
}

std::shared_ptr<Material> MaterialLibrary::Find(std::string_view name) {
    auto& t = Table();
    auto it = t.find(name);
    return it == t.end() ? nullptr : it->second;
}

void MaterialLibrary::Set(std::string name, std::shared_ptr<Material> material) { Table()[std::move(name)] = std::move(material); }

void MaterialLibrary::Clear() { Table().clear(); }

}  // namespace engine
