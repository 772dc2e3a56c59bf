/*
 * Turns a JSON scene into objects of a World in two stages. Parsing checks the text, expands
 * templates into a tree of specs, puts components and fields in order, then decodes the field
 * values once without building, so errors come out before the world gets an object. Building
 * creates the whole tree first and then decodes the same values again, this time setting them, so
 * a field may refer to an object that appears later in the file. The specs point into the parsed
 * document, so one model owns both, and the tree must not change shape once its addresses are in
 * the lookup maps. For a registered scene, prepare reads the file into a shared slot and build
 * takes it out, so prepare has to run first.
 */
#include "engine/scene/scene_file.hpp"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/assets/json_load_error.hpp"
#include "engine/assets/json_only_keys.hpp"
#include "engine/core/text_limits.hpp"
#include "engine/graphics/quad_mesh.hpp"
#include "engine/scene/field_json.hpp"
#include "engine/ui/root_canvas.hpp"
#include "engine/ui/widget_rect.hpp"

namespace engine {

using nlohmann::json;

namespace {

// Scene files are hand-written text; one this big is a mistake.
constexpr std::uintmax_t kMaxSceneFileBytes = 8u * 1024u * 1024u;
// Deeper trees or template chains are a loop or a mistake, not a screen.
constexpr int kMaxDepth = 64;
// Has to match the name the type is registered under. If the registry lacks it, a "rect" key is
// refused as an unknown type, while AddCanvasRects just adds nothing.
constexpr const char* kWidgetRect = "WidgetRect";

// One key of a component. The value is not copied: it points into the document held by the same
// SceneFileModel, and is decoded afresh in both the check and the build.
struct FieldSpec {
    std::string name;
    const json* value = nullptr;
    // Where the value stands in the file, for error messages. For a field taken from a template
    // this is the place inside the template, not the object that uses it.
    std::string pointer;
};

// One component of an object, with what the template and the object say about it already merged.
// An object has at most one spec per type, and a field name occurs at most once in its list.
struct ComponentSpec {
    std::string type;
    std::string pointer;
    // Set by the code that creates the spec, after the registry has found the type, so the later
    // passes use it without a null check.
    const ComponentRegistry::Entry* entry = nullptr;
    // Empty means the file does not say, and CreateObjects then leaves the component as the
    // registry's add made it.
    std::optional<bool> enabled;
    std::vector<FieldSpec> fields;
};

// One object after template expansion. The optionals separate "not mentioned" from a real value:
// an object's own keys override a template's only where they are present, and CreateObjects keeps
// the world's default for what is still empty.
struct ObjectSpec {
    std::string name;
    std::string pointer;
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<Vec3> position;
    std::optional<Vec3> scale;
    std::vector<ComponentSpec> components;
    std::vector<ObjectSpec> children;
};

// A mesh or material declaration, kept as raw JSON. SceneResolver turns it into a real mesh or
// material the first time its name is asked for.
struct MeshSpec {
    std::string pointer;
    const json* value = nullptr;
};

}  // namespace

// Owns the document together with the specs that point into it. Replacing or editing the document
// after parsing would leave those pointers dangling; handing on the unique_ptr is fine, as the
// model itself stays where it is.
struct SceneFileModel {
    std::string fileName;
    json document;
    std::vector<ObjectSpec> roots;
    std::map<std::string, MeshSpec, std::less<>> meshes;
    std::map<std::string, MeshSpec, std::less<>> materials;
};

namespace {

// Hands the same node back so that a check can sit inside an expression. The text in "what"
// completes a sentence that Located starts with "expected", so it is worded as the thing wanted,
// not as a complaint.
const json& RequireObject(const json& node, const std::string& at, const char* what) {
    if (!node.is_object()) {
        throw JsonLoadError(at, what);
    }
    return node;
}

// Reads scene objects into specs, expanding templates: an object naming a template starts as a
// copy of it, and its own keys are laid over the copy.
class ModelReader {
  public:
    // Keeps references to both arguments, and hands out pointers into the document, so the
    // document has to outlive the specs as well as the reader.
    ModelReader(const json& document, const ComponentRegistry& registry)
        : document_(document), registry_(registry) {}

    // Must run before the first Apply, which looks template names up in this map. It records where
    // the bodies are; they are read when an object names them. A file without "templates" is
    // valid.
    void ReadTemplates() {
        const auto it = document_.find("templates");
        if (it == document_.end()) {
            return;
        }
        RequireObject(*it, "/templates", "an object of templates by name");
        for (const auto& [name, node] : it->items()) {
            templateNodes_[name] = &node;
        }
    }

    // Lays one JSON object over "into", which may be empty, already filled by a template, or an
    // existing child. The order matters: the template goes in first through a recursive call, then
    // the keys of this node replace or extend what it left. "isTemplate" says that the node comes
    // from a template body, which affects the recorded position.
    void Apply(const json& node, const std::string& at, ObjectSpec& into, int depth,
               bool isTemplate) {
        // Children and template steps share this counter, so a template that names itself,
        // directly or through others, ends here instead of exhausting the stack. The root starts
        // at 0, so depth 64 still passes and 65 is refused.
        if (depth > kMaxDepth) {
            throw JsonLoadError(
                at, "a tree (or template chain) at most " + std::to_string(kMaxDepth) + " deep");
        }
        RequireObject(node, at, "an object");
        OnlyKeys(node, at,
                 {"name", "template", "tag", "layer", "active", "position", "scale", "rect",
                  "components", "children"});
        if (const auto t = node.find("template"); t != node.end()) {
            const std::string templateAt = JsonPointerAppend(at, "template");
            const std::string name = JsonToText(*t, templateAt);
            const auto found = templateNodes_.find(name);
            if (found == templateNodes_.end()) {
                std::string known;
                for (const auto& [n, unused] : templateNodes_) {
                    known += (known.empty() ? "" : ", ") + n;
                }
                throw JsonLoadError(
                    templateAt,
                    "the name of a template (" + (known.empty() ? "there are none" : known) + ")");
            }
            // Fills the same spec before the node's own keys are read. With a template of layer 5
            // and tag "a", and an object that says only layer 7, the result is layer 7 and tag
            // "a".
            Apply(*found->second, JsonPointerAppend("/templates", name), into, depth + 1, true);
        }
        if (const auto n = node.find("name"); n != node.end()) {
            const std::string nameAt = JsonPointerAppend(at, "name");
            into.name = JsonToText(*n, nameAt);
            if (into.name.empty() || into.name.find('/') != std::string::npos) {
                throw JsonLoadError(nameAt, "a name that is not empty and has no '/'");
            }
        }
        // An object outside templates records its own place, overwriting the one its template
        // left. Inside templates the first place recorded stays, which in a chain is that of the
        // innermost template.
        if (!isTemplate || into.pointer.empty()) {
            into.pointer = at;
        }
        if (const auto v = node.find("tag"); v != node.end()) {
            into.tag = JsonToText(*v, JsonPointerAppend(at, "tag"));
        }
        if (const auto v = node.find("layer"); v != node.end()) {
            into.layer = JsonToInt(*v, JsonPointerAppend(at, "layer"), 0, 31);
        }
        if (const auto v = node.find("active"); v != node.end()) {
            into.active = JsonToBool(*v, JsonPointerAppend(at, "active"));
        }
        if (const auto v = node.find("position"); v != node.end()) {
            into.position = JsonToVec3(*v, JsonPointerAppend(at, "position"));
        }
        if (const auto v = node.find("scale"); v != node.end()) {
            into.scale = JsonToVec3(*v, JsonPointerAppend(at, "scale"));
        }
        if (const auto v = node.find("rect"); v != node.end()) {
            const std::string rectAt = JsonPointerAppend(at, "rect");
            RequireObject(*v, rectAt, "a widget rectangle {\"anchorMin\", \"anchorMax\", ...}");
            // "rect" is shorthand for a component of type WidgetRect. It has no "type" key, so its
            // keys are taken as field names, "type" and "enabled" included.
            MergeComponent(into, kWidgetRect, rectAt, *v, /*typeKeyed=*/false);
        }
        if (const auto v = node.find("components"); v != node.end()) {
            const std::string listAt = JsonPointerAppend(at, "components");
            if (!v->is_array()) {
                throw JsonLoadError(listAt, "an array of components");
            }
            for (std::size_t i = 0; i < v->size(); ++i) {
                const std::string entryAt = JsonPointerAppend(listAt, i);
                const json& entry = RequireObject((*v)[i], entryAt, "a component {\"type\": ...}");
                const auto type = entry.find("type");
                if (type == entry.end()) {
                    throw JsonLoadError(JsonPointerAppend(entryAt, "type"),
                                        "the component's \"type\"");
                }
                MergeComponent(into, JsonToText(*type, JsonPointerAppend(entryAt, "type")), entryAt,
                               entry, /*typeKeyed=*/true);
            }
        }
        if (const auto v = node.find("children"); v != node.end()) {
            const std::string listAt = JsonPointerAppend(at, "children");
            if (!v->is_array()) {
                throw JsonLoadError(listAt, "an array of objects");
            }
            for (std::size_t i = 0; i < v->size(); ++i) {
                const std::string childAt = JsonPointerAppend(listAt, i);
                const json& child = RequireObject((*v)[i], childAt, "an object");
                // A child that states a name already in the list is merged into that child, which
                // is how an object adjusts a child its template gave it. The same holds for two
                // siblings of one name in a single list: the second is laid over the first. If
                // several children already share the name, the last one is taken.
                ObjectSpec* existing = nullptr;
                // Looks at the name written in the child itself. A child that gets its name from
                // its own template is not matched but appended, so siblings with equal names can
                // still arise.
                if (const auto n = child.find("name"); n != child.end() && n->is_string()) {
                    for (ObjectSpec& c : into.children) {
                        if (c.name == n->get<std::string>()) {
                            existing = &c;
                        }
                    }
                }
                if (existing != nullptr) {
                    Apply(child, childAt, *existing, depth + 1, isTemplate);
                } else {
                    ObjectSpec spec;
                    Apply(child, childAt, spec, depth + 1, isTemplate);
                    // Checked after Apply because the name may have come from the template.
                    RequireName(spec, childAt);
                    into.children.push_back(std::move(spec));
                }
            }
        }
    }

    // Kept apart from Apply, since a template body may leave the name to the objects that use it.
    static void RequireName(const ObjectSpec& spec, const std::string& at) {
        if (spec.name.empty()) {
            throw JsonLoadError(JsonPointerAppend(at, "name"), "the object's \"name\"");
        }
    }

  private:
    // Adds the component, or lays the entry over the one of the same type that is already there.
    // Fields the entry leaves out keep their earlier values: a template with size 12 and text "a",
    // overlaid with text "b", ends with size 12 and text "b".
    void MergeComponent(ObjectSpec& into, const std::string& type, const std::string& at,
                        const json& entry, bool typeKeyed) {
        const ComponentRegistry::Entry* registered = registry_.Find(type);
        if (registered == nullptr) {
            // Points at the "type" key where there is one; for "rect" the rectangle itself is the
            // nearest place.
            throw JsonLoadError(typeKeyed ? JsonPointerAppend(at, "type") : at,
                                "a registered component type (" + registry_.Names() +
                                    "): unknown component type \"" + type + "\"");
        }
        ComponentSpec* spec = nullptr;
        for (ComponentSpec& c : into.components) {
            if (c.type == type) {
                spec = &c;
                break;
            }
        }
        if (spec == nullptr) {
            // The pointer to the new element is taken after the push, as growing the vector can
            // move its elements.
            into.components.push_back(ComponentSpec{type, at, registered, std::nullopt, {}});
            spec = &into.components.back();
        }
        for (const auto& [key, value] : entry.items()) {
            if (typeKeyed && key == "type") {
                continue;
            }
            const std::string fieldAt = JsonPointerAppend(at, key);
            // In a typed entry "enabled" belongs to the component itself, so it is handled before
            // the field table is asked.
            if (typeKeyed && key == "enabled") {
                spec->enabled = JsonToBool(value, fieldAt);
                continue;
            }
            const Field* field = registered->fields->Find(key);
            if (field == nullptr) {
                std::string known;
                // The message lists what the type accepts, its own fields first and then those of
                // the types it inherits from.
                for (const FieldTable* t = registered->fields; t != nullptr; t = t->Inherited()) {
                    for (const Field& f : t->Own()) {
                        known += (known.empty() ? "" : ", ") + f.name;
                    }
                }
                throw JsonLoadError(fieldAt, "a field of " + type + " (" +
                                                 (known.empty() ? "it has none" : known) + ")");
            }
            bool merged = false;
            for (FieldSpec& f : spec->fields) {
                if (f.name == key) {
                    // Replaces value and position together, so that an error names the place the
                    // winning value came from.
                    f = FieldSpec{key, &value, fieldAt};
                    merged = true;
                }
            }
            if (!merged) {
                spec->fields.push_back(FieldSpec{key, &value, fieldAt});
            }
        }
    }

    const json& document_;
    const ComponentRegistry& registry_;
    std::map<std::string, const json*> templateNodes_;
};

// The position of a field in its type's table (inherited fields first), so that fields are set in
// the order the type declares them, whatever order the file lists them in.
int FieldRank(const FieldTable& table, std::string_view name) {
    // The tables link from a type up to its base, so the chain is collected that way and then read
    // backwards. If the base has a and b and the type adds c, the ranks are 0, 1 and 2; an unknown
    // name gets 3, behind them all.
    std::vector<const FieldTable*> chain;
    for (const FieldTable* t = &table; t != nullptr; t = t->Inherited()) {
        chain.push_back(t);
    }
    int rank = 0;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (const Field& f : (*it)->Own()) {
            if (f.name == name) {
                return rank;
            }
            ++rank;
        }
    }
    return rank;
}

// Maps paths such as "Menu/Title" to specs. A path holds a list because several objects may share
// it, and Spec needs to tell that case from a unique match. The pointers lead into the vectors of
// the tree, so nothing may be added to or reordered in those vectors while the map is in use.
void Index(std::vector<ObjectSpec>& objects, const std::string& parentPath,
           std::map<std::string, std::vector<ObjectSpec*>, std::less<>>& byPath) {
    for (ObjectSpec& o : objects) {
        const std::string path = parentPath.empty() ? o.name : parentPath + "/" + o.name;
        byPath[path].push_back(&o);
        Index(o.children, path, byPath);
    }
}

// Whether an operation can take the argument. One without a parameter goes with any argument, and
// an Int fits a Float parameter, but a Float does not fit an Int one.
bool Compatible(ArgumentKind parameter, ArgumentKind given) {
    return parameter == ArgumentKind::None || parameter == given ||
           (parameter == ArgumentKind::Float && given == ArgumentKind::Int);
}

// Answers for both passes: assets from the world's registry, meshes and materials as the file
// declares them, references against the file's tree (check pass) or the built objects (build).
class SceneResolver final : public FieldResolver {
  public:
    // Holds references to the model, the world and the path map, so it must not outlive them.
    // Parse and Build each make one for a single run.
    SceneResolver(const SceneFileModel& model, World& world,
                  const std::map<std::string, std::vector<ObjectSpec*>, std::less<>>& specs)
        : model_(model), world_(world), specs_(specs) {}

    // The build pass: references lead to these objects.
    std::map<std::string, SceneObject*, std::less<>> built;
    // Keyed by the address of the spec, so CreateObjects and VisitFields have to walk the very
    // same tree, not a copy of it.
    std::map<const ComponentSpec*, Component*> builtComponents;
    // False means values are only decoded and references come back empty. Set it after both maps
    // are filled, because from then on lookups use at() and throw on a missing entry.
    bool building = false;

    const std::string& FileName() const { return model_.fileName; }

    TextureHandle Texture(std::string_view name, std::string& error) override {
        return world_.Assets().Texture(name, &error);
    }
    std::optional<engine::Sprite> Sprite(std::string_view name, std::string& error) override {
        return world_.Assets().Sprite(name, &error);
    }
    AudioClipHandle Clip(std::string_view name, std::string& error) override {
        return world_.Assets().Clip(name, &error);
    }
    FontHandle Font(std::string_view name, std::string& error) override {
        return world_.Assets().Font(name, &error);
    }
    AnimatorControllerHandle Controller(std::string_view name, std::string& error) override {
        return world_.Assets().Controller(name, &error);
    }

    // Builds a declared mesh on first use and caches it, so fields that name the same mesh share
    // one handle within a run. An unknown name is the caller's error and comes back as null with a
    // text; a bad declaration throws instead, since the place to report is the declaration and not
    // the field.
    MeshHandle Mesh(std::string_view name, std::string& error) override {
        if (const auto it = meshes_.find(name); it != meshes_.end()) {
            return it->second;
        }
        const auto spec = model_.meshes.find(name);
        if (spec == model_.meshes.end()) {
            error = "the name of a mesh under \"meshes\"";
            return nullptr;
        }
        MeshHandle mesh = MakeMesh();
        const json& node = *spec->second.value;
        const std::string& at = spec->second.pointer;
        // "quad" takes precedence: when it is present, the vertex, uv and triangle lists are not
        // read.
        if (const auto quad = node.find("quad"); quad != node.end()) {
            const Vec2 size = JsonToVec2(*quad, JsonPointerAppend(at, "quad"));
            SetQuadMesh(*mesh, size.x, size.y);
        } else {
            const std::string verticesAt = JsonPointerAppend(at, "vertices");
            const auto vertices = node.find("vertices");
            if (vertices == node.end() || !vertices->is_array()) {
                throw JsonLoadError(verticesAt, "a list of [x, y, z] (or \"quad\": [w, h])");
            }
            for (std::size_t i = 0; i < vertices->size(); ++i) {
                mesh->vertices.push_back(
                    JsonToVec3((*vertices)[i], JsonPointerAppend(verticesAt, i)));
            }
            if (const auto uv = node.find("uv"); uv != node.end()) {
                const std::string uvAt = JsonPointerAppend(at, "uv");
                // Texture coordinates may be left out, but a list that is given must pair up with
                // the vertices one to one.
                if (!uv->is_array() || uv->size() != mesh->vertices.size()) {
                    throw JsonLoadError(uvAt, "one [u, v] for each vertex");
                }
                for (std::size_t i = 0; i < uv->size(); ++i) {
                    mesh->uv.push_back(JsonToVec2((*uv)[i], JsonPointerAppend(uvAt, i)));
                }
            }
            const std::string trianglesAt = JsonPointerAppend(at, "triangles");
            const auto triangles = node.find("triangles");
            // An empty list passes, as 0 divides by 3, but a missing one does not.
            if (triangles == node.end() || !triangles->is_array() || triangles->size() % 3 != 0) {
                throw JsonLoadError(trianglesAt, "a list of vertex indexes, three per triangle");
            }
            // The highest index a triangle may use: 3 for four vertices. The size is cast to a
            // signed type before subtracting, so an empty vertex list gives -1, a range with no
            // valid index, instead of wrapping to a huge number.
            const auto last = static_cast<std::int64_t>(mesh->vertices.size()) - 1;
            for (std::size_t i = 0; i < triangles->size(); ++i) {
                mesh->triangles.push_back(
                    JsonToInt((*triangles)[i], JsonPointerAppend(trianglesAt, i), 0, last));
            }
            mesh->RecalculateNormals();
        }
        // Stored only once complete, so a declaration that throws leaves no half-filled mesh in
        // the cache.
        meshes_.emplace(std::string(name), mesh);
        return mesh;
    }

    // Follows the same scheme as Mesh: cached by name, null with a text for an unknown name, and
    // an exception that points into the declaration when its contents are bad.
    MaterialHandle Material(std::string_view name, std::string& error) override {
        if (const auto it = materials_.find(name); it != materials_.end()) {
            return it->second;
        }
        const auto spec = model_.materials.find(name);
        if (spec == model_.materials.end()) {
            error = "the name of a material under \"materials\"";
            return nullptr;
        }
        const json& node = *spec->second.value;
        const std::string& at = spec->second.pointer;
        // The default applies when "properties" is absent. A list in the file replaces it rather
        // than adding to it, so it must name _MainTex itself if that is wanted.
        std::vector<std::string> properties{"_MainTex"};
        if (const auto p = node.find("properties"); p != node.end()) {
            const std::string propertiesAt = JsonPointerAppend(at, "properties");
            if (!p->is_array()) {
                throw JsonLoadError(propertiesAt, "a list of texture property names");
            }
            properties.clear();
            for (std::size_t i = 0; i < p->size(); ++i) {
                properties.push_back(JsonToText((*p)[i], JsonPointerAppend(propertiesAt, i)));
            }
        }
        auto material = std::make_shared<engine::Material>(std::string(name), properties);
        if (const auto t = node.find("textures"); t != node.end()) {
            const std::string texturesAt = JsonPointerAppend(at, "textures");
            RequireObject(*t, texturesAt, "an object of texture names by property");
            for (const auto& [property, textureName] : t->items()) {
                const std::string textureAt = JsonPointerAppend(texturesAt, property);
                std::string textureError;
                TextureHandle texture = Texture(JsonToText(textureName, textureAt), textureError);
                if (!texture) {
                    // The asset error arrives as plain text; throwing it here attaches the exact
                    // texture entry instead of the field that asked for the material.
                    throw JsonLoadError(textureAt, textureError);
                }
                material->SetTexture(property, std::move(texture));
            }
        }
        materials_.emplace(std::string(name), material);
        return material;
    }

    // An empty optional means the path is wrong. An empty Ref inside the optional means the path
    // is right but nothing is built yet, which is the normal answer in the check pass.
    std::optional<Ref<SceneObject>> Object(std::string_view path, std::string& error) override {
        if (!Spec(path, error)) {
            return std::nullopt;
        }
        if (!building) {
            return Ref<SceneObject>();
        }
        return Ref<SceneObject>(built.at(std::string(path)));
    }

    // Finds the first component on the object that has the requested type, if one is named, and
    // that the field accepts. With no type name the field's own test decides alone.
    std::optional<Ref<Component>> ComponentAt(std::string_view path, std::string_view typeName,
                                              const FieldType& type, std::string& error) override {
        const ObjectSpec* spec = Spec(path, error);
        if (spec == nullptr) {
            return std::nullopt;
        }
        const ComponentRegistry::Entry* wanted = nullptr;
        if (!typeName.empty()) {
            wanted = world_.Components().Find(typeName);
            if (wanted == nullptr) {
                error = "a registered component type (" + world_.Components().Names() +
                        "): unknown component type \"" + std::string(typeName) + "\"";
                return std::nullopt;
            }
        }
        const ComponentSpec* match = nullptr;
        for (const ComponentSpec& c : spec->components) {
            // The test runs on the registry's prototype, so the check pass can answer before a
            // real component exists, and both passes pick the same one.
            if ((wanted == nullptr || c.entry == wanted) &&
                (!type.accepts || type.accepts(*c.entry->prototype))) {
                match = &c;
                break;
            }
        }
        if (match == nullptr) {
            error = "an object with " +
                    (typeName.empty() ? std::string("a component of the field's type")
                                      : "a " + std::string(typeName)) +
                    (type.accepts && !typeName.empty() ? " that the field takes" : "") + " at '" +
                    std::string(path) + "'";
            return std::nullopt;
        }
        if (!building) {
            return Ref<Component>();
        }
        return Ref<Component>(builtComponents.at(match));
    }

    // Tells whether an operation on an object can be called with this kind of argument. It reads
    // just the specs and the registry, so the answer does not depend on the pass.
    bool CanRun(std::string_view path, std::string_view typeName, std::string_view operation,
                ArgumentKind argument, std::string& error) override {
        const ObjectSpec* spec = Spec(path, error);
        if (spec == nullptr) {
            return false;
        }
        std::string offered;
        for (const ComponentSpec& c : spec->components) {
            if (!typeName.empty() && c.type != typeName) {
                continue;
            }
            // The first component that offers the operation settles the matter: if its parameter
            // does not fit, the answer is no, even when a later component has an operation of that
            // name.
            if (const Operation* op = c.entry->operations->Find(operation)) {
                if (Compatible(op->FirstParameterKind(), argument)) {
                    return true;
                }
                error = "an argument of " +
                        std::string(ArgumentKindName(op->FirstParameterKind())) + " for " + c.type +
                        "." + std::string(operation);
                return false;
            }
            // Collects the types that were looked at without success, for the message below.
            offered += (offered.empty() ? "" : ", ") + c.type;
        }
        error = "an operation that " +
                (typeName.empty() ? "a component on '" + std::string(path) + "'"
                                  : std::string(typeName) + " on '" + std::string(path) + "'") +
                " offers ('" + std::string(operation) + "' is not one" +
                (offered.empty() ? "" : " of " + offered) + ")";
        return false;
    }

  private:
    // Refuses a path shared by several objects as well as an unknown one, because a reference
    // could not tell which of them is meant.
    const ObjectSpec* Spec(std::string_view path, std::string& error) const {
        const auto it = specs_.find(path);
        if (it == specs_.end()) {
            error = "the path of an object of this scene ('" + std::string(path) +
                    "' names none; paths start at a root object)";
            return nullptr;
        }
        if (it->second.size() > 1) {
            error = "a path that names one object ('" + std::string(path) + "' names " +
                    std::to_string(it->second.size()) + ")";
            return nullptr;
        }
        return it->second.front();
    }

    const SceneFileModel& model_;
    World& world_;
    const std::map<std::string, std::vector<ObjectSpec*>, std::less<>>& specs_;
    std::map<std::string, MeshHandle, std::less<>> meshes_;
    std::map<std::string, MaterialHandle, std::less<>> materials_;
};

// Decodes (and, when building, sets) every field of every component of the tree.
void VisitFields(std::vector<ObjectSpec>& objects, const std::string& parentPath,
                 SceneResolver& resolver, World& world) {
    for (ObjectSpec& o : objects) {
        const std::string path = parentPath.empty() ? o.name : parentPath + "/" + o.name;
        for (ComponentSpec& c : o.components) {
            // Null in the check pass, which makes the loop below decode and then skip the setter.
            Component* component = resolver.building ? resolver.builtComponents.at(&c) : nullptr;
            for (const FieldSpec& f : c.fields) {
                // Not null: MergeComponent has already refused keys that the type's table does not
                // have.
                const Field* field = c.entry->fields->Find(f.name);
                FieldValue value = DecodeFieldValue(*f.value, field->type, f.pointer, resolver);
                if (component == nullptr) {
                    continue;
                }
                std::string expected;
                // A setter can refuse a value by returning what it expected or by throwing. Both
                // end up as a log entry and the loop goes on, so one bad value does not keep the
                // remaining fields from being set.
                try {
                    expected = field->set(*component, value);
                } catch (const std::exception& e) {
                    expected = std::string("a value its setter takes (") + e.what() + ")";
                }
                if (!expected.empty()) {
                    world.GetLog().Error(resolver.FileName() + ": " + f.pointer + ": expected " +
                                         expected);
                }
            }
        }
        VisitFields(o.children, path, resolver, world);
    }
}

}  // namespace

namespace {

// Widgets under a root canvas are laid out in its rectangle: a root canvas always has one.
void AddCanvasRects(std::vector<ObjectSpec>& objects, const ComponentRegistry& registry) {
    for (ObjectSpec& o : objects) {
        const bool hasCanvas =
            std::any_of(o.components.begin(), o.components.end(),
                        [](const ComponentSpec& c) { return c.type == "RootCanvas"; });
        const bool hasRect =
            std::any_of(o.components.begin(), o.components.end(),
                        [](const ComponentSpec& c) { return c.type == kWidgetRect; });
        // The added rectangle has no fields and so keeps its defaults. This insertion and the
        // reordering below move specs around, so they must happen before Index runs and before
        // component addresses become map keys.
        if (hasCanvas && !hasRect) {
            if (const ComponentRegistry::Entry* rect = registry.Find(kWidgetRect)) {
                o.components.insert(o.components.begin(),
                                    ComponentSpec{kWidgetRect, o.pointer, rect, std::nullopt, {}});
            }
        }
        // The rectangle first: the other widgets read it as they are added.
        std::stable_partition(o.components.begin(), o.components.end(),
                              [](const ComponentSpec& c) { return c.type == kWidgetRect; });
        // Puts the fields in declaration order once, here, so that VisitFields can simply follow
        // the list in both passes.
        for (ComponentSpec& c : o.components) {
            std::stable_sort(c.fields.begin(), c.fields.end(),
                             [&c](const FieldSpec& a, const FieldSpec& b) {
                                 return FieldRank(*c.entry->fields, a.name) <
                                        FieldRank(*c.entry->fields, b.name);
                             });
        }
        AddCanvasRects(o.children, registry);
    }
}

// Lists a parent before its children, in file order. Objects that share a path appear once each,
// so the result can contain repeats.
void CollectPaths(const std::vector<ObjectSpec>& objects, const std::string& parentPath,
                  std::vector<std::string>& out) {
    for (const ObjectSpec& o : objects) {
        const std::string path = parentPath.empty() ? o.name : parentPath + "/" + o.name;
        out.push_back(path);
        CollectPaths(o.children, path, out);
    }
}

// Creates the tree parents first and records what it made in the two maps. Field values are not
// set here: they may refer to objects that do not exist until the whole walk is over.
void CreateObjects(const std::vector<ObjectSpec>& objects, const std::string& parentPath,
                   SceneObject* parent, World& world,
                   std::map<std::string, SceneObject*, std::less<>>& built,
                   std::map<const ComponentSpec*, Component*>& components) {
    for (const ObjectSpec& o : objects) {
        const std::string path = parentPath.empty() ? o.name : parentPath + "/" + o.name;
        SceneObject& object = world.CreateObject(o.name, parent);
        // With a shared path the last object wins, but that entry is not read back, as Spec turns
        // such a path down before the lookup.
        built[path] = &object;
        if (o.tag) {
            object.tag = *o.tag;
        }
        if (o.layer) {
            object.layer = *o.layer;
        }
        if (o.position) {
            object.localPosition = *o.position;
        }
        if (o.scale) {
            object.localScale = *o.scale;
        }
        for (const ComponentSpec& c : o.components) {
            // Added in spec order, where AddCanvasRects has put the WidgetRect first.
            Component& component = c.entry->add(object);
            components[&c] = &component;
            if (c.enabled) {
                component.SetEnabled(*c.enabled);
            }
        }
        CreateObjects(o.children, path, &object, world, built, components);
        // Applied after the components and the whole subtree are in place, so these are added
        // while the object is still in the state it was created in.
        if (o.active) {
            object.SetActive(*o.active);
        }
    }
}

// Gives messages like: menu.json: /objects/0/name: expected the object's "name". The empty pointer
// stands for the whole document and is shown as "/".
std::string Located(const std::string& fileName, const std::string& pointer,
                    const std::string& expected) {
    return fileName + ": " + (pointer.empty() ? std::string("/") : pointer) + ": expected " +
           expected;
}

}  // namespace

SceneFile::SceneFile(std::unique_ptr<SceneFileModel> model) : model_(std::move(model)) {}
// Defined here because the unique_ptr needs the complete SceneFileModel type to delete it.
SceneFile::~SceneFile() = default;

// Returns null and fills "error" on failure. The size is looked at before the file is opened, so
// an oversized one is not loaded into memory first.
std::shared_ptr<const SceneFile> SceneFile::Read(const std::filesystem::path& path, World& world,
                                                 std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = path.string() + ": cannot be read (" + ec.message() + ")";
        return nullptr;
    }
    if (size > kMaxSceneFileBytes) {
        error =
            path.string() + ": is too big for a scene file (" + std::to_string(size) + " bytes)";
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Tests the file stream, which is in a failed state if the open did not work. An empty file
    // marks the other stream as failed instead, and so goes on to Parse, where empty text is
    // refused as not being JSON.
    if (!in) {
        error = path.string() + ": cannot be read";
        return nullptr;
    }
    return Parse(text.str(), path.string(), world, error);
}

// Does the whole check: the result is either null with an error or a model whose values have all
// been decoded once against this world's components and assets. The first problem found ends it.
std::shared_ptr<const SceneFile> SceneFile::Parse(std::string_view text, std::string fileName,
                                                  World& world, std::string& error) {
    auto model = std::make_unique<SceneFileModel>();
    model->fileName = std::move(fileName);
    // Checked before parsing: reading the objects, templates and values walks them recursively.
    if (const std::string nesting = JsonNestingRefusal(text); !nesting.empty()) {
        error = model->fileName + ": " + nesting;
        return nullptr;
    }
    try {
        model->document = json::parse(text);
    } catch (const json::exception& e) {  // a syntax error, or a number beyond a double's range
        error = model->fileName + ": not JSON (" + Shortened(e.what(), 300) + ")";
        return nullptr;
    }
    try {
        // A reference, not a copy: the specs made below keep pointers into the model's own
        // document.
        const json& document = model->document;
        RequireObject(document, "", "an object {\"objects\": [...]}");
        OnlyKeys(document, "", {"templates", "objects", "meshes", "materials"});
        for (const char* key : {"meshes", "materials"}) {
            if (const auto it = document.find(key); it != document.end()) {
                const std::string at = JsonPointerAppend("", key);
                RequireObject(*it, at, "an object of declarations by name");
                for (const auto& [name, node] : it->items()) {
                    const std::string declarationAt = JsonPointerAppend(at, name);
                    RequireObject(node, declarationAt, "an object");
                    if (std::string(key) == "meshes") {
                        OnlyKeys(node, declarationAt, {"quad", "vertices", "uv", "triangles"});
                        // Checks the key names here and leaves the values to the resolver, which
                        // needs the world's assets to judge them.
                        model->meshes[name] = MeshSpec{declarationAt, &node};
                    } else {
                        OnlyKeys(node, declarationAt, {"properties", "textures"});
                        model->materials[name] = MeshSpec{declarationAt, &node};
                    }
                }
            }
        }
        ModelReader reader(document, world.Components());
        reader.ReadTemplates();
        const auto objects = document.find("objects");
        if (objects == document.end() || !objects->is_array()) {
            throw JsonLoadError("/objects", "an array of objects");
        }
        for (std::size_t i = 0; i < objects->size(); ++i) {
            const std::string at = JsonPointerAppend("/objects", i);
            ObjectSpec spec;
            reader.Apply((*objects)[i], at, spec, 0, false);
            ModelReader::RequireName(spec, at);
            model->roots.push_back(std::move(spec));
        }
        // The steps from here depend on their order: the component lists must be final before
        // Index takes addresses, and the resolver needs that index to follow references.
        AddCanvasRects(model->roots, world.Components());
        std::map<std::string, std::vector<ObjectSpec*>, std::less<>> specs;
        Index(model->roots, "", specs);
        SceneResolver resolver(*model, world, specs);
        VisitFields(model->roots, "", resolver, world);
        // Declarations no object uses are still checked.
        std::string unused;
        for (const auto& [name, unusedSpec] : model->meshes) {
            // Names already used by a field come from the cache, so only the others are built. The
            // names are taken from the model itself, so the unknown-name text cannot occur, and
            // bad declarations throw.
            resolver.Mesh(name, unused);
        }
        for (const auto& [name, unusedSpec] : model->materials) {
            resolver.Material(name, unused);
        }
    } catch (const JsonLoadError& e) {
        // The exception text is just the expected thing; Located adds the file name and the
        // position.
        error = Located(model->fileName, e.Pointer(), e.what());
        return nullptr;
    } catch (const json::exception& e) {
        error = model->fileName + ": " + e.what();
        return nullptr;
    }
    return std::shared_ptr<const SceneFile>(new SceneFile(std::move(model)));
}

// Leaves the model unchanged, so it can be called again. Each call makes its own index and
// resolver, and therefore its own meshes and materials.
void SceneFile::Build(World& world) const {
    std::map<std::string, std::vector<ObjectSpec*>, std::less<>> specs;
    Index(model_->roots, "", specs);
    SceneResolver resolver(*model_, world, specs);
    CreateObjects(model_->roots, "", nullptr, world, resolver.built, resolver.builtComponents);
    // Switched on between the two steps: CreateObjects has filled the maps that lookups now rely
    // on, and without the flag VisitFields would decode the values but set none.
    resolver.building = true;
    try {
        VisitFields(model_->roots, "", resolver, world);
    } catch (const JsonLoadError& e) {
        // Read() checked the same values; only a changed asset folder gets here.
        world.GetLog().Error(Located(model_->fileName, e.Pointer(), e.what()));
    }
}

std::vector<std::string> SceneFile::ObjectPaths() const {
    std::vector<std::string> paths;
    CollectPaths(model_->roots, "", paths);
    return paths;
}

// The name "menu" leads to scenes/menu.json under the asset root.
std::filesystem::path SceneFilePath(const World& world, std::string_view name) {
    return world.Assets().Root() / "scenes" / (std::string(name) + ".json");
}

// Returns false for a name it does not take or a file that is not there. The contents are not read
// yet, so a broken scene still registers and reports its error when it is prepared.
bool RegisterSceneFile(World& world, std::string name) {
    // Without separators and dots the name stays a plain file name directly in the scenes folder;
    // "../menu" and "ui/menu" are both refused.
    if (name.empty() || name.find_first_of("/\\.") != std::string::npos) {
        return false;
    }
    const std::filesystem::path path = SceneFilePath(world, name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return false;
    }
    SceneFileEntry entry = MakeSceneFileEntry(path);
    world.RegisterScene(std::move(name), std::move(entry.build), std::move(entry.prepare));
    return true;
}

// Makes the two callbacks of a scene. They are separate closures, so the parsed file passes
// between them through a shared slot that lives as long as either of them does.
SceneFileEntry MakeSceneFileEntry(std::filesystem::path path) {
    auto prepared = std::make_shared<std::shared_ptr<const SceneFile>>();
    SceneFileEntry entry;
    entry.build = [prepared](World& world) {
        // Takes the file out of the slot, so the model is freed after the build. A build with no
        // prepare before it finds the slot empty and does nothing.
        if (const std::shared_ptr<const SceneFile> file = std::exchange(*prepared, nullptr)) {
            file->Build(world);
        }
    };
    // Reads the file anew on each call, so edits on disk are picked up. A failed read also empties
    // the slot, which drops a file left there by an earlier prepare.
    entry.prepare = [prepared, path = std::move(path)](World& world) -> SceneLoadStatus {
        std::string error;
        *prepared = SceneFile::Read(path, world, error);
        if (!*prepared) {
            return {false, error};
        }
        return {};
    };
    return entry;
}

// Gives the names without folder or extension, sorted because a directory is listed in no
// particular order. If the folder cannot be opened, the error code keeps the iterator from
// throwing and the list stays empty.
std::vector<std::string> SceneFileNames(const World& world) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(world.Assets().Root() / "scenes", ec)) {
        if (entry.path().extension() == ".json") {
            names.push_back(entry.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
