/*
 * Reads lists of callbacks from JSON and calls them in list order. Read() resolves each item's
 * target, component type and operation and checks the argument's kind, so data errors surface at
 * load time with their path. Invoke() then only has to deal with targets or components that have
 * gone since. Copy() points a copied list at the targets its copy context gives. The code after
 * each Fail() uses what was just tested, so it relies on Fail() not returning.
 */
#include "engine/scene/callback_list.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

ArgumentKind KindOf(const Json& value) {
    if (value.is_boolean()) return ArgumentKind::Bool;
    // Must precede is_number(), which is true for integers as well: 3 is an Int, 3.0 a Float.
    // Null, arrays and objects end up as None.
    if (value.is_number_integer()) return ArgumentKind::Int;
    if (value.is_number()) return ArgumentKind::Float;
    if (value.is_string()) return ArgumentKind::String;
    return ArgumentKind::None;
}

std::string_view KindName(ArgumentKind kind) {
    switch (kind) {
        case ArgumentKind::None:
            return "no argument";
        case ArgumentKind::Bool:
            return "a boolean argument";
        case ArgumentKind::Int:
            return "an integer argument";
        case ArgumentKind::Float:
            return "a number argument";
        case ArgumentKind::String:
            return "a string argument";
    }
    return "an argument";
}

// Checks the entry's argument against the kind the operation wants. An integer is accepted for a
// float, so 3 becomes 3.0f, but 3.0 for an integer operation fails. An explicit null has kind None
// and so fails wherever an argument is wanted; an operation without one rejects the field itself.
Argument ReadArgument(const Json& entry, ArgumentKind wanted, ReadContext& context, const std::string& path) {
    const auto found = entry.find("argument");
    if (wanted == ArgumentKind::None) {
        if (found != entry.end()) context.Fail(path + "/argument", "this operation takes no argument");
        return {};
    }
    if (found == entry.end()) context.Fail(path, std::string("the operation takes ") + std::string(KindName(wanted)));
    const ArgumentKind given = KindOf(*found);
    const bool numberForFloat = wanted == ArgumentKind::Float && given == ArgumentKind::Int;
    if (given != wanted && !numberForFloat) {
        context.Fail(path + "/argument", std::string("expected ") + std::string(KindName(wanted)));
    }
    switch (wanted) {
        case ArgumentKind::Bool:
            return found->get<bool>();
        case ArgumentKind::Int: {
            int32_t v = 0;
            // The codec receives the context and path for reporting errors; get<int32_t>() would
            // narrow a number such as 3000000000 without an error.
            Codec<int32_t>::Read(v, *found, context, path + "/argument");
            return v;
        }
        case ArgumentKind::Float:
            return found->get<float>();
        case ArgumentKind::String:
            return found->get<std::string>();
        case ArgumentKind::None:
            break;
    }
    return {};
}

}  // namespace

// A missing target or component costs a warning and skips that entry; the rest still run.
void CallbackList::Invoke() const {
    for (const Entry& entry : _entries) {
        SceneObject* target = entry.target.Get();
        if (target == nullptr) {
            Log::Warning("CallbackList: target of '{}' is gone", entry.operation ? entry.operation->name : "SetActive");
            continue;
        }
        // Must come before the component lookup: these entries have no type or operation to
        // dereference. Read() has made sure the argument is a bool.
        if (entry.setActive) {
            target->SetActive(std::get<bool>(entry.argument));
            continue;
        }
        // Looked up at each call, because the component may have been removed since the list was
        // read.
        Component* component = target->GetComponent(*entry.type);
        if (component == nullptr) {
            Log::Warning("CallbackList: '{}' has no {} component", target->Name(), entry.type->Name());
            continue;
        }
        entry.operation->invoke(*component, entry.argument);
    }
}

void Codec<CallbackList>::Read(CallbackList& out, const Json& value, ReadContext& context, const std::string& path) {
    if (!value.is_array()) context.Fail(path, "expected an array of callbacks");
    out._entries.clear();
    for (std::size_t i = 0; i < value.size(); ++i) {
        const Json& item = value[i];
        const std::string at = path + "/" + std::to_string(i);
        if (!item.is_object()) context.Fail(at, "expected {\"target\": ..., \"call\": \"Type.Operation\"}");
        // Unknown keys are errors, so a misspelt "argument" is reported under its own path.
        for (const auto& [key, unused] : item.items()) {
            if (key != "target" && key != "call" && key != "argument") context.Fail(at + "/" + key, "unknown field");
        }
        if (!item.contains("target")) context.Fail(at, "missing \"target\"");
        const auto call = item.find("call");
        if (call == item.end() || !call->is_string()) context.Fail(at + "/call", "expected \"Type.Operation\"");
        const std::string& text = call->get_ref<const std::string&>();
        // Splits at the last dot, so a type name may itself contain dots: "A.B.Run" gives type
        // "A.B" and operation "Run".
        const auto dot = text.rfind('.');
        if (dot == std::string::npos) context.Fail(at + "/call", "expected \"Type.Operation\", got \"" + text + "\"");
        const std::string typeName = text.substr(0, dot);
        const std::string opName = text.substr(dot + 1);

        CallbackList::Entry entry;
        const auto target = context.ResolveReference(item["target"], at + "/target");
        if (target.object == nullptr) context.Fail(at + "/target", "a callback needs a target");
        entry.target = target.object;
        // SceneObject is handled apart from the component types, with SetActive as its one
        // operation and a boolean argument required.
        if (typeName == "SceneObject") {
            if (opName != "SetActive") context.Fail(at + "/call", "SceneObject has no operation '" + opName + "'");
            entry.setActive = true;
            entry.argument = ReadArgument(item, ArgumentKind::Bool, context, at);
        } else {
            entry.type = ComponentTypes::Find(typeName);
            if (entry.type == nullptr) context.Fail(at + "/call", "unknown component type '" + typeName + "'");
            entry.operation = entry.type->FindOperation(opName);
            if (entry.operation == nullptr) {
                context.Fail(at + "/call", typeName + " has no operation '" + opName + "'");
            }
            // Reports a wrong target while the data's path is known, where Invoke() could only log
            // a warning.
            if (target.object->GetComponent(*entry.type) == nullptr) {
                context.Fail(at + "/target", "object '" + target.object->Name() + "' has no " + typeName + " component");
            }
            entry.argument = ReadArgument(item, entry.operation->argument, context, at);
        }
        out._entries.push_back(std::move(entry));
    }
}

Json Codec<CallbackList>::Write(const CallbackList& list) {
    Json array = Json::array();
    for (const auto& entry : list._entries) {
        const std::string type = entry.type != nullptr ? std::string(entry.type->Name()) : "SceneObject";
        array.push_back({{"target", nullptr}, {"call", type + "." + (entry.operation ? entry.operation->name : "SetActive")}});
    }
    return array;
}

// The type, operation and argument carry over unchanged; only the target depends on which object
// tree the list belongs to, so it goes through Remap().
void Codec<CallbackList>::Copy(CallbackList& target, const CallbackList& source, const CopyContext& context) {
    target._entries = source._entries;
    for (auto& entry : target._entries) entry.target = context.Remap(entry.target.Get());
}

}  // namespace engine
