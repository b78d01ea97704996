#pragma once
// An editor-bound callback list: (target object, operation, optional argument) entries
// stored in a data file, resolved at load against the operations a component type
// registers (component_type.h), invoked by code. In a file:
//
//     "onRestartClick": [{"target": "#game", "call": "GameController.RestartScene"},
//                        {"target": "#panel", "call": "SceneObject.SetActive", "argument": false}]

#include <vector>

#include "engine/core/handle.h"
#include "engine/scene/codecs.h"
#include "engine/scene/component_type.h"

namespace engine {

class CallbackList {
public:
    struct Entry {
        Ref<SceneObject> target;
        const ComponentType* type = nullptr;  // nullptr: an operation of the scene object itself
        const engine::Operation* operation = nullptr;
        bool setActive = false;  // the scene object's own SetActive
        Argument argument;
    };

    // Runs every entry in order. An entry whose target is gone, or no longer has the
    // component, is skipped with a warning.
    void Invoke() const;

    void Add(Entry entry) { _entries.push_back(std::move(entry)); }
    const std::vector<Entry>& Entries() const { return _entries; }
    bool Empty() const { return _entries.empty(); }

private:
    friend struct Codec<CallbackList>;
    std::vector<Entry> _entries;
};

template <>
struct Codec<CallbackList> {
    static void Read(CallbackList& out, const Json& value, ReadContext& context, const std::string& path);
    static Json Write(const CallbackList& list);
    static void Copy(CallbackList& target, const CallbackList& source, const CopyContext& context);
};

}  // namespace engine
