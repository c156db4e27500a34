#pragma once
// Scene files and templates: JSON with comments.
//
//   { "objects": [
//       { "name": "Bus", "tag": "Untagged", "active": false,
//         "position": [4, -0.7, 0], "rotation": 0, "scale": [1, 1, 1],    // local placement
//         "components": [ { "type": "SpriteRenderer", "sprite": "bus", "sortingOrder": 3 },
//                         { "type": "MoveObject", "enabled": true, "speed": 2.5 } ],
//         "children": [ { "name": "Mary", "active": false } ] },
//       { "template": "NextPanelPrefab", "name": "NextPanel", "active": false } ] }
//
// "rotation" is degrees about z, or [x, y, z] degrees. A reference names an object by its path
// from the file's top level ("Bus/Mary"), through template instances too. A template file
// holds exactly one top-level object. Every number is checked against the type it is read
// into: a float must be finite and within float's range, an int within int32.
//
// An object with "template" is an instance of that template whose root takes the name, tag,
// activation and placement given here. Each entry of its "components" sets fields on the
// template's component of that type, wherever it stands in the template, and leaves the rest
// of that component as the template has it:
//
//       { "template": "MenuTile", "name": "Tile3",
//         "components": [ { "type": "SpriteRenderer", "sprite": "cow" },       // the tile's own
//                         { "type": "SoundSource", "add": true, "clip": "moo" } ] }
//
//       { "template": "MenuTile", "components": [ { "type": "SpriteRenderer", "on": "Picture", "sprite": "cow" } ] }
//
// When the template has no component of the type, the entry adds one to the instance's root,
// as it would to any object; "add": true adds one even when the template has one. "on" names
// one object of the template by its path below the root ("" is the root itself), and the
// entry then sets, or adds, the component there. A template with two or more components of the type and no "on" is an
// error naming two of their objects, since which one to set would be a guess. The instance's
// "children" are added to the template's.
//
// Objects nest at most kMaxObjectNesting deep, counting through template instances, and a
// template that contains itself, directly or through others, is an error naming the chain of
// files; the JSON text itself nests at most kMaxJsonDepth deep.
//
// Building is two-phase: every object of the file is created and every field set, then the
// references are resolved; only then do the objects go live. Any problem is a SceneError
// naming the file, the object path and the field, and nothing of the file is left behind.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/content/Json.h"
#include "platform/content/LoadContext.h"

namespace plimble {

class Assets;
class SceneObject;
class World;

constexpr int kMaxObjectNesting = 1000;

// A parsed scene or template file.
struct SceneFileData {
    std::string file;  // for errors
    Json objects;      // the "objects" list
};

// Parses and checks the top-level shape; throws SceneError.
std::shared_ptr<const SceneFileData> ParseSceneFile(const std::string& text, const std::string& file);

// Builds the file's objects under `parent` (nullptr: as roots staged for activation) without
// running any lifecycle. Returns the top-level objects. Throws SceneError.
std::vector<SceneObject*> BuildSceneObjects(World& world, Assets& assets, const SceneFileData& data, SceneObject* parent);

// Runs the component types' checks (see ComponentType::Builder::Check) over the built,
// not yet live objects of `file` and their descendants; throws SceneError at the first problem.
void CheckSceneObjects(const std::vector<SceneObject*>& roots, const std::string& file);

// The same, then handed to the lifecycle at once (creation and enabling run before it returns).
std::vector<SceneObject*> LoadSceneObjects(World& world, Assets& assets, const SceneFileData& data, SceneObject* parent);

struct Template;
// The template's instance under `parent`, built but not yet live. A template that fails to
// build is reported to the World and stands as an empty object, so that play goes on.
SceneObject& BuildInstance(World& world, Assets& assets, const Template& tmpl, SceneObject* parent);

struct Template {
    std::string name;
    std::shared_ptr<const SceneFileData> data;
    static constexpr const char* kKind = "template";
    // Reads templates/<name>.json.
    static std::shared_ptr<const Template> Load(Assets& assets, const std::string& name);
};

}  // namespace plimble
