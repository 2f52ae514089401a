/*
 * Turns layout XML into detached node trees and attaches them only after the whole load has
 * succeeded. Load and LoadString both end in BuildText, which parses one document and hands its
 * top element to BuildChildren; that recurses through BuildNode for nodes and through BuildFile
 * for includes. Finished nodes travel through a sink, which either collects them as top-level
 * nodes or attaches them to the node being built. Component elements are looked up in a
 * process-wide registry, so their factories must be registered before a file that uses them is
 * loaded. Errors leave as a LayoutError.
 */
#include "engine/scene/layout.hpp"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/core/log.hpp"
#include "engine/io/read_file.hpp"
#include "engine/io/storage_error.hpp"

namespace engine {

namespace {

// The std::less<> comparator lets both maps be searched with a string_view without building a
// std::string.
struct Registry {
    std::map<std::string, ComponentFactory, std::less<>> components;
    std::map<std::string, ComponentFactory, std::less<>> behaviours;
};

// The registry is created on first use, so static registrar objects in other source files can add
// to it before main, whatever order they are initialised in.
Registry& Reg() {
    static Registry r;
    return r;
}

// The result is a view into the caller's text. The casts matter because std::isspace is undefined
// for negative char values, which UTF-8 bytes can give.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The whole text must be one finite number. from_chars refuses a leading plus, so it is removed
// first: " +1.5 " gives 1.5, while "1.5px" fails because parsing stops before the end, and "inf"
// and "nan" are caught by isfinite.
bool ParseFloat(std::string_view s, float& out) {
    s = Trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// BuildNode rejects attributes outside this list, so a new node attribute has to be added here as
// well as read there.
constexpr std::string_view kNodeAttrs[] = {"name", "active", "pos", "scale", "rot"};

}  // namespace

Node* LayoutResult::Template(std::string_view name) const {
    auto it = templates.find(name);
    return it == templates.end() ? nullptr : it->second;
}

// Registering the same element again replaces the earlier factory.
void LayoutRegistry::RegisterComponent(std::string element, ComponentFactory factory) {
    Reg().components[std::move(element)] = std::move(factory);
}

void LayoutRegistry::RegisterBehaviour(std::string type, ComponentFactory factory) {
    Reg().behaviours[std::move(type)] = std::move(factory);
}

// The pointer stays good while other names are registered, because std::map does not move its
// entries.
const ComponentFactory* LayoutRegistry::FindComponent(std::string_view element) {
    auto& m = Reg().components;
    auto it = m.find(element);
    return it == m.end() ? nullptr : &it->second;
}

const ComponentFactory* LayoutRegistry::FindBehaviour(std::string_view type) {
    auto& m = Reg().behaviours;
    auto it = m.find(type);
    return it == m.end() ? nullptr : &it->second;
}

int LayoutContext::LineOf(const pugi::xml_node& xml) const {
    auto off = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, xml.offset_debug()));
    off = std::min(off, text_.size());
    return 1 + static_cast<int>(std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(off), '\n'));
}

std::string LayoutContext::Where(const pugi::xml_node& xml) const {
    return file_.string() + ":" + std::to_string(LineOf(xml));
}

void LayoutContext::Fail(const pugi::xml_node& xml, const std::string& message) const {
    throw LayoutError(Where(xml) + ": " + message);
}

// The fallback stands in only for a missing attribute; one written as attr="" gives an empty
// string.
std::string LayoutContext::String(const pugi::xml_node& xml, const char* attr, const std::string& fallback) const {
    auto a = xml.attribute(attr);
    return a.empty() ? fallback : std::string(a.value());
}

// Only presence is checked, so an empty value passes.
std::string LayoutContext::RequireString(const pugi::xml_node& xml, const char* attr) const {
    auto a = xml.attribute(attr);
    if (a.empty()) Fail(xml, std::string("<") + xml.name() + "> needs the attribute " + attr);
    return a.value();
}

// Splits at commas and parses each part, so "1, 2,3" gives three numbers, and a trailing comma
// fails on the empty part after it. A missing attribute reads as empty text and fails too, so
// callers with a fallback test Has first.
std::vector<float> LayoutContext::Floats(const pugi::xml_node& xml, const char* attr, std::size_t minCount,
                                         std::size_t maxCount) const {
    std::string_view v = xml.attribute(attr).value();
    std::vector<float> out;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = v.find(',', start);
        std::string_view part = v.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        float f = 0;
        if (!ParseFloat(part, f))
            Fail(xml, std::string("attribute ") + attr + ": \"" + std::string(v) + "\" is not a list of numbers");
        out.push_back(f);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (out.size() < minCount || out.size() > maxCount) {
        std::string want = minCount == maxCount ? std::to_string(minCount)
                                                : std::to_string(minCount) + " to " + std::to_string(maxCount);
        Fail(xml, std::string("attribute ") + attr + ": \"" + std::string(v) + "\" needs " + want + " numbers");
    }
    return out;
}

float LayoutContext::Float(const pugi::xml_node& xml, const char* attr, float fallback) const {
    if (!Has(xml, attr)) return fallback;
    return Floats(xml, attr, 1, 1)[0];
}

// from_chars must consume the whole text: "2.5" stops at the point and fails, and a value too
// large for int fails through ec.
int LayoutContext::Int(const pugi::xml_node& xml, const char* attr, int fallback) const {
    if (!Has(xml, attr)) return fallback;
    std::string_view v = Trim(xml.attribute(attr).value());
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    int out = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    if (v.empty() || ec != std::errc() || p != v.data() + v.size())
        Fail(xml, std::string("attribute ") + attr + ": \"" + xml.attribute(attr).value() + "\" is not a whole number");
    return out;
}

bool LayoutContext::Bool(const pugi::xml_node& xml, const char* attr, bool fallback) const {
    if (!Has(xml, attr)) return fallback;
    std::string_view v = Trim(xml.attribute(attr).value());
    if (v == "true" || v == "1") return true;
    if (v == "false" || v == "0") return false;
    // Fail never returns, so no value is needed after it.
    Fail(xml, std::string("attribute ") + attr + ": \"" + std::string(v) + "\" is not true or false");
}

// A single number fills both axes: "3" gives (3, 3).
Vector2 LayoutContext::Vec2(const pugi::xml_node& xml, const char* attr, Vector2 fallback) const {
    if (!Has(xml, attr)) return fallback;
    auto f = Floats(xml, attr, 1, 2);
    return f.size() == 1 ? Vector2{f[0], f[0]} : Vector2{f[0], f[1]};
}

// Needs at least x and y; with "4,5" the z comes from the fallback.
Vector3 LayoutContext::Vec3(const pugi::xml_node& xml, const char* attr, Vector3 fallback) const {
    if (!Has(xml, attr)) return fallback;
    auto f = Floats(xml, attr, 2, 3);
    return {f[0], f[1], f.size() > 2 ? f[2] : fallback.z};
}

void LayoutContext::AllowOnly(const pugi::xml_node& xml, std::initializer_list<std::string_view> attrs) const {
    for (auto a : xml.attributes()) {
        std::string_view n = a.name();
        if (std::find(attrs.begin(), attrs.end(), n) == attrs.end())
            Fail(xml, std::string("<") + xml.name() + "> has no attribute " + std::string(n));
    }
}

// Builds one element with its whole subtree and returns it still detached, so a failure deeper
// down frees everything through the unique_ptr.
std::unique_ptr<Node> Layout::BuildNode(const pugi::xml_node& xml, LayoutContext& ctx, bool isTemplate) {
    for (auto a : xml.attributes()) {
        std::string_view n = a.name();
        if (std::find(std::begin(kNodeAttrs), std::end(kNodeAttrs), n) == std::end(kNodeAttrs))
            ctx.Fail(xml, std::string("<") + xml.name() + "> has no attribute " + std::string(n));
    }
    std::string name = isTemplate ? ctx.RequireString(xml, "name") : ctx.String(xml, "name", "Node");
    auto node = Node::CreateDetached(name);
    if (ctx.Has(xml, "scale")) {
        auto s = ctx.Floats(xml, "scale", 1, 3);
        // One number scales all axes, and two leave z at 1: "2" gives (2, 2, 2) and "2,3" gives
        // (2, 3, 1).
        node->SetLocalScale(s.size() == 1 ? Vector3{s[0], s[0], s[0]}
                                         : Vector3{s[0], s[1], s.size() > 2 ? s[2] : 1.0f});
    }
    node->SetLocalPosition(ctx.Vec3(xml, "pos", Vector3::zero()));
    if (ctx.Has(xml, "rot")) {
        auto r = ctx.Floats(xml, "rot", 1, 3);
        // One number turns about z, but two are x and y: "90" gives (0, 0, 90) and "10,20" gives
        // (10, 20, 0).
        node->SetLocalEulerAngles(r.size() == 1 ? Vector3{0, 0, r[0]} : Vector3{r[0], r[1], r.size() > 2 ? r[2] : 0.0f});
    }
    // A template starts inactive whatever its active attribute says.
    node->SetActive(isTemplate ? false : ctx.Bool(xml, "active", true));
    if (isTemplate) {
        // The result is shared by the whole load, so template names must be unique across included
        // files and nested templates too.
        if (ctx.result().templates.count(name)) ctx.Fail(xml, "a template named \"" + name + "\" already exists");
        ctx.result().templates[name] = node.get();
    }
    // Children are attached through this plain pointer while the unique_ptr keeps ownership until
    // the return.
    Node* self = node.get();
    BuildChildren(xml, self, [self](std::unique_ptr<Node> child) { Node::Attach(std::move(child), self); }, ctx,
                  false);
    return node;
}

// Nodes go to the sink, while components are made directly on parent. At the top of a file parent
// is null, so only nodes, templates and includes may stand there.
void Layout::BuildChildren(const pugi::xml_node& parentXml, Node* parent, const Sink& sink, LayoutContext& ctx,
                           bool topLevel) {
    for (pugi::xml_node x : parentXml.children()) {
        // Comments and stray text between elements are skipped without an error.
        if (x.type() != pugi::node_element) continue;
        std::string_view el = x.name();
        if (el == "node" || el == "template") {
            sink(BuildNode(x, ctx, el == "template"));
        } else if (el == "include") {
            ctx.AllowOnly(x, {"file"});
            std::filesystem::path f = ctx.RequireString(x, "file");
            // Passing on the same sink puts the included nodes where the include stands. The
            // included file is still read as a top level, so it cannot add bare components to the
            // surrounding node.
            BuildFile(f, &ctx, x, sink, ctx.result());
        } else if (topLevel || !parent) {
            ctx.Fail(x, "<" + std::string(el) + "> cannot stand at the top of a layout; put it inside a <node>");
        } else {
            const ComponentFactory* f = nullptr;
            std::string what;
            if (el == "behaviour") {
                std::string type = ctx.RequireString(x, "type");
                f = LayoutRegistry::FindBehaviour(type);
                if (!f) ctx.Fail(x, "unknown behaviour type \"" + type + "\"");
            } else {
                // A component wins over a behaviour registered under the same name.
                f = LayoutRegistry::FindComponent(el);
                if (!f) f = LayoutRegistry::FindBehaviour(el);
                if (!f) ctx.Fail(x, "unknown element <" + std::string(el) + ">");
            }
            try {
                (*f)(*parent, x, ctx);
            } catch (const LayoutError&) {
                // A LayoutError already carries its file and line, so it passes unchanged; other
                // exceptions get this element's position added below.
                throw;
            } catch (const std::exception& ex) {
                ctx.Fail(x, std::string("<") + std::string(el) + ">: " + ex.what());
            }
        }
    }
}

// Reads a file and passes it to BuildText together with the chain of files that led to it. A null
// including means the first file of a load, which has no element to report errors at.
void Layout::BuildFile(const std::filesystem::path& file, LayoutContext* including, const pugi::xml_node& includeAt,
                       const Sink& sink, LayoutResult& result) {
    std::filesystem::path path = file;
    std::vector<std::filesystem::path> stack;
    if (including) {
        // Relative includes start from the including file's folder: "shared/header.xml" inside
        // "ui/main.xml" means "ui/shared/header.xml".
        if (path.is_relative()) path = including->file().parent_path() / path;
        // The chain is copied, so it holds only the files above this one; including one file twice
        // side by side is no cycle. Canonical paths make different spellings of a file compare
        // equal.
        stack = including->includeStack_;
        std::error_code ec;
        auto canon = std::filesystem::weakly_canonical(path, ec);
        if (std::find(stack.begin(), stack.end(), canon) != stack.end())
            including->Fail(includeAt, "include cycle: " + path.string() + " includes itself");
        // The first file counts too, so a load started from a file can go 16 files deep and the
        // 17th fails.
        if (stack.size() >= 16) including->Fail(includeAt, "includes nest too deep");
    }
    std::string text;
    try {
        text = ReadFileText(path, kMaxTextFileBytes);
    } catch (const StorageError& e) {
        std::string msg = std::string("cannot read layout file: ") + e.what();
        if (including) including->Fail(includeAt, msg);
        throw LayoutError(msg);
    }
    std::error_code ec;
    stack.push_back(std::filesystem::weakly_canonical(path, ec));
    BuildText(text, path, std::move(stack), sink, result);
}

// The document and context live only during this call, so a factory must not keep the xml node or
// the context it receives.
void Layout::BuildText(const std::string& text, const std::filesystem::path& where,
                       std::vector<std::filesystem::path> includeStack, const Sink& sink, LayoutResult& result) {
    pugi::xml_document doc;
    auto parsed = doc.load_buffer(text.data(), text.size());
    LayoutContext ctx(where, text, &result);
    ctx.includeStack_ = std::move(includeStack);
    if (!parsed) {
        // After a parse error there is no element to ask for a line, so it is counted from the
        // parser's offset.
        auto off = std::min(text.size(), static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, parsed.offset)));
        int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(off), '\n'));
        throw LayoutError(where.string() + ":" + std::to_string(line) + ": " + parsed.description());
    }
    pugi::xml_node top = doc.document_element();
    if (std::string_view(top.name()) != "layout")
        ctx.Fail(top, "a layout file starts with <layout>, not <" + std::string(top.name()) + ">");
    ctx.AllowOnly(top, {});
    BuildChildren(top, nullptr, sink, ctx, true);
}

namespace {
// Runs after building has finished. Moving the unique_ptrs leaves the nodes in place, so the
// pointers in result.templates stay valid.
LayoutResult AttachAll(std::vector<std::unique_ptr<Node>>& built, LayoutResult result, Node* parent) {
    for (auto& n : built) result.roots.push_back(Node::Attach(std::move(n), parent));
    return result;
}
}  // namespace

LayoutResult Layout::Load(const std::filesystem::path& file, Node* parent) {
    LayoutResult result;
    // Owns the finished top-level nodes until they are attached; if building throws, they are
    // freed here and the scene is untouched.
    std::vector<std::unique_ptr<Node>> built;
    BuildFile(file, nullptr, {}, [&](std::unique_ptr<Node> n) { built.push_back(std::move(n)); }, result);
    return AttachAll(built, std::move(result), parent);
}

LayoutResult Layout::LoadString(std::string_view xml, const std::string& sourceName, Node* parent,
                                const std::filesystem::path& baseDir) {
    LayoutResult result;
    std::vector<std::unique_ptr<Node>> built;
    // Includes resolve against this path's parent: baseDir "ui" with the name "<layout>" gives
    // "ui/<layout>", whose parent is "ui". Without baseDir and with a bare name, they resolve
    // against the working directory.
    std::filesystem::path where = baseDir.empty() ? std::filesystem::path(sourceName) : baseDir / sourceName;
    BuildText(std::string(xml), where, {}, [&](std::unique_ptr<Node> n) { built.push_back(std::move(n)); }, result);
    return AttachAll(built, std::move(result), parent);
}

}  // namespace engine
