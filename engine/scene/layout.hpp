#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/math.hpp"
#include "engine/core/node.hpp"

namespace engine {

// Layout files describe node trees in XML:
//
//   <layout>
//     <node name="Canvas" pos="0,0,0" scale="1" rot="0" active="true">
//       <Image sprite="bar"/>                      <!-- a registered component element -->
//       <behaviour type="PixelArt" speed="2"/>     <!-- a registered behaviour by type name -->
//       <PixelArt/>                                <!-- the same, shorter -->
//       <node name="Child"/>
//       <include file="shared/header.xml"/>        <!-- its nodes become children here -->
//     </node>
//     <template name="Tile"> ... </template>       <!-- a node loaded inactive, for Instantiate -->
//   </layout>
//
// Node attributes: name, active (true/false), pos ("x,y" or "x,y,z"), scale ("s", "x,y" or
// "x,y,z"), rot ("z" or "x,y,z", degrees). Anything else, an unknown element or a bad number fails
// the whole load with a LayoutError "file:line: message"; nothing of a failed load is attached.
// A file's trees are built apart and attached when complete, so behaviours wake (Awake/OnEnable)
// only once the whole tree and its components exist.

class LayoutError : public std::runtime_error {
public:
    explicit LayoutError(const std::string& what) : std::runtime_error(what) {}
};

struct LayoutResult {
    std::vector<Node*> roots;                          // top-level nodes and templates, in file order
    std::map<std::string, Node*, std::less<>> templates;  // by template name
    Node* root(std::size_t i = 0) const { return i < roots.size() ? roots[i] : nullptr; }
    Node* Template(std::string_view name) const;
};

// What a component factory gets besides its node and element: where it is, and strict readers of
// attribute values that fail with the file and line.
class LayoutContext {
public:
    const std::filesystem::path& file() const { return file_; }
    int LineOf(const pugi::xml_node& xml) const;
    std::string Where(const pugi::xml_node& xml) const;
    [[noreturn]] void Fail(const pugi::xml_node& xml, const std::string& message) const;

    bool Has(const pugi::xml_node& xml, const char* attr) const { return !xml.attribute(attr).empty(); }
    std::string String(const pugi::xml_node& xml, const char* attr, const std::string& fallback = "") const;
    std::string RequireString(const pugi::xml_node& xml, const char* attr) const;
    float Float(const pugi::xml_node& xml, const char* attr, float fallback) const;
    int Int(const pugi::xml_node& xml, const char* attr, int fallback) const;
    bool Bool(const pugi::xml_node& xml, const char* attr, bool fallback) const;
    Vector2 Vec2(const pugi::xml_node& xml, const char* attr, Vector2 fallback) const;
    Vector3 Vec3(const pugi::xml_node& xml, const char* attr, Vector3 fallback) const;
    // A comma-separated list of numbers with a count between minCount and maxCount.
    std::vector<float> Floats(const pugi::xml_node& xml, const char* attr, std::size_t minCount,
                              std::size_t maxCount) const;
    // Fails on any attribute not listed: catches typos in layout files.
    void AllowOnly(const pugi::xml_node& xml, std::initializer_list<std::string_view> attrs) const;

    LayoutResult& result() { return *result_; }

private:
    friend class Layout;
    LayoutContext(std::filesystem::path file, std::string_view text, LayoutResult* result)
        : file_(std::move(file)), text_(text), result_(result) {}
    std::filesystem::path file_;
    std::string_view text_;
    LayoutResult* result_;
    std::vector<std::filesystem::path> includeStack_;
};

// Makes the component an element stands for, on its (not yet attached) node.
using ComponentFactory = std::function<void(Node& node, const pugi::xml_node& xml, LayoutContext& ctx)>;

// Element names and behaviour type names known to layout files. Process-wide; modules register
// their components (the interface module RectTransform, Image, Text, Button...; the render module
// its renderers and colliders) and the app its behaviours.
class LayoutRegistry {
public:
    static void RegisterComponent(std::string element, ComponentFactory factory);
    static void RegisterBehaviour(std::string type, ComponentFactory factory);
    static const ComponentFactory* FindComponent(std::string_view element);
    static const ComponentFactory* FindBehaviour(std::string_view type);

    // Adds a T; if T has `void ReadLayout(const pugi::xml_node&, LayoutContext&)` it reads its
    // simple attributes there, before it wakes.
    template <class T>
    static void RegisterBehaviour(std::string type) {
        RegisterBehaviour(std::move(type), [](Node& n, const pugi::xml_node& xml, LayoutContext& ctx) {
            T* b = n.AddComponent<T>();
            if constexpr (requires { b->ReadLayout(xml, ctx); }) {
                b->ReadLayout(xml, ctx);
            } else {
                ctx.AllowOnly(xml, {"type"});
            }
        });
    }
};

template <class T>
struct BehaviourRegistrar {
    explicit BehaviourRegistrar(const char* type) { LayoutRegistry::RegisterBehaviour<T>(type); }
};

// Registers a behaviour under its class name at start-up. The object file holding the macro must
// be linked in; from a static library that means something else in that file is used (scene
// wiring usually is), or register explicitly with LayoutRegistry::RegisterBehaviour<T>("T").
#define REGISTER_BEHAVIOUR(T) \
    static const ::engine::BehaviourRegistrar<T> pixelart_behaviour_registrar_##T(#T)

class Layout {
public:
    // Loads a layout file and attaches its top-level nodes under parent (null: as roots of the
    // scene being built, or of the active scene). Throws LayoutError.
    static LayoutResult Load(const std::filesystem::path& file, Node* parent = nullptr);
    // The same from text; includes resolve against baseDir.
    static LayoutResult LoadString(std::string_view xml, const std::string& sourceName = "<layout>",
                                   Node* parent = nullptr, const std::filesystem::path& baseDir = {});

private:
    using Sink = std::function<void(std::unique_ptr<Node>)>;
    static void BuildFile(const std::filesystem::path& file, LayoutContext* including,
                          const pugi::xml_node& includeAt, const Sink& sink, LayoutResult& result);
    static void BuildText(const std::string& text, const std::filesystem::path& where,
                          std::vector<std::filesystem::path> includeStack, const Sink& sink, LayoutResult& result);
    static void BuildChildren(const pugi::xml_node& parentXml, Node* parent, const Sink& sink,
                              LayoutContext& ctx, bool topLevel);
    static std::unique_ptr<Node> BuildNode(const pugi::xml_node& xml, LayoutContext& ctx, bool isTemplate);
};

}  // namespace engine
