/*
 * Builds a SceneModel into game objects in two passes: first the objects with their components,
 * then the field values through FillFields. Check() does this on throwaway objects and reports the
 * first error; Instantiate() does it in the given engine. Both must fill their object and
 * component lists in model order, because FillFields and the reference lookup find things by model
 * index.
 */
#include "platform/scene/PreparedJsonScene.hpp"

#include "platform/scene/SceneFieldContext.hpp"

namespace cl {

namespace {

// A message about a prefab's own file says which instance brought it in.
std::string Located(const SceneModel& model, const ContentLocation& at, const SceneScope* scope,
                    std::string_view reason) {
    std::string line = at.Message(reason);
    // The names are compared as text, so two separate strings for the same file still count as one
    // file and add no note.
    if (scope && at.file && model.file && *at.file != *model.file) line += scope->placedNote;
    return line;
}

}  // namespace

bool PreparedJsonScene::Check(std::string& error) const {
    // Scratch objects belong to an engine only by name: nothing here calls into it.
    std::unique_ptr<Engine> own;
    // Uses the running engine when there is one. Otherwise a temporary one is made, declared
    // before the scratch objects so that it is destroyed after them.
    Engine* host = Engine::Current();
    if (!host) {
        own = std::make_unique<Engine>();
        host = own.get();
    }
    std::vector<std::unique_ptr<GameObject>> scratch;
    std::vector<GameObject*> objects;
    std::vector<std::vector<Component*>> components(model_.objects.size());
    scratch.reserve(model_.objects.size());
    for (std::size_t i = 0; i < model_.objects.size(); ++i) {
        // Parents, transforms and tags are left out here, since loading fields needs only the
        // objects and their components.
        scratch.push_back(std::make_unique<GameObject>(*host, model_.objects[i].name));
        objects.push_back(scratch.back().get());
        for (const ComponentSpec& c : model_.objects[i].components)
            components[i].push_back(objects.back()->AttachUnregistered(c.type->create()));
    }
    return FillFields(objects, components, error);
}

void PreparedJsonScene::Instantiate(Engine& engine) {
    std::vector<GameObject*> objects;
    std::vector<std::vector<Component*>> components(model_.objects.size());
    objects.reserve(model_.objects.size());
    for (std::size_t i = 0; i < model_.objects.size(); ++i) {
        const ObjectSpec& entry = model_.objects[i];
        // Parents precede their children in the model, so objects[entry.parent] is already made;
        // -1 means no parent.
        GameObject* o = engine.CreateObject(entry.name, entry.parent >= 0 ? objects[entry.parent] : nullptr);
        o->tag = entry.tag;
        o->layer = entry.layer;
        o->sceneId = entry.sceneId;
        o->transform().SetLocalPosition(entry.position);
        o->transform().SetLocalEulerAngles(entry.rotation);
        o->transform().SetLocalScale(entry.scale);
        o->SetActive(entry.active);
        if (entry.dontDestroyOnLoad) engine.DontDestroyOnLoad(o);
        for (const ComponentSpec& c : entry.components) {
            Component* made = o->AddComponent(c.type->create());
            made->SetEnabled(c.enabled);
            components[i].push_back(made);
        }
        objects.push_back(o);
    }
    // Fields last, so references reach objects that come later in the file.
    std::string error;
    // A failure is logged and not undone: the objects stay, and the fields after the failing one
    // are not loaded.
    if (!FillFields(objects, components, error)) engine.log().Error(error);
}

bool PreparedJsonScene::FillFields(const std::vector<GameObject*>& objects,
                                   const std::vector<std::vector<Component*>>& components, std::string& error) const {
    SceneFieldContext context(model_, objects, assets_);
    for (std::size_t i = 0; i < model_.objects.size(); ++i) {
        const ObjectSpec& entry = model_.objects[i];
        for (std::size_t k = 0; k < entry.components.size(); ++k) {
            const ComponentSpec& c = entry.components[k];
            Component& target = *components[i][k];
            for (const FieldSpec& f : c.fields) {
                // Each field carries its own scope, so it has to be set again before every load.
                context.SetScope(f.scope);
                FieldResult result;
                try {
                    result = f.info->load(target, f.value, context);
                } catch (const std::exception& e) {
                    result = FieldError{"", e.what()};
                }
                // A FieldResult that holds something is an error, the reverse of the bool returns
                // around it. Its path continues the field's pointer: "/a" with path "/2" reports
                // "/a/2".
                if (result) {
                    ContentLocation at{f.where.file, f.where.pointer + result->path};
                    error = Located(model_, at, f.scope, result->reason);
                    return false;
                }
            }
            // Runs after all fields of the component are loaded, because it measures the arrays
            // the component now holds.
            if (levels_ <= 0) continue;
            for (const FieldInfo& info : c.type->fields) {
                if (!info.perLevel || !info.length) continue;
                const std::size_t found = info.length(target).value_or(0);
                // Longer arrays pass: with 5 levels, 5 or 7 elements are accepted and 3 are
                // refused. An array whose length is unknown counts as 0.
                if (found >= static_cast<std::size_t>(levels_)) continue;
                const FieldSpec* given = nullptr;
                for (const FieldSpec& f : c.fields)
                    if (f.info == &info) given = &f;
                // An array the content never set has no location of its own, so the message points
                // to where the field would stand in the component.
                const ContentLocation at = given ? given->where : c.where.At(info.name);
                error = Located(model_, at, given ? given->scope : c.scope,
                                "expected " + std::to_string(levels_) + " elements (one per level), found " +
                                    std::to_string(found));
                return false;
            }
        }
    }
    return true;
}

}  // namespace cl
