/*
 * Offers numbers, text, an enum, a nested struct, references, lists and a callback list on one
 * component. The Describe functions tie string names to members, and the EnumMembers
 * specialisation at the end does so for the values of Mood, so generic code can reach them all
 * without knowing the class. A new field therefore needs its own entry in Describe to be covered.
 */
#pragma once
// A component with a field of every kind, for data-file and copy tests.

#include <string>
#include <vector>

#include "engine/scene/callback_list.h"
#include "engine/scene/scene_object.h"
#include "recorder.h"

namespace scene_tests {

// Each value needs an entry in EnumMembers below, which supplies its name.
enum class Mood { Calm = 0, Busy = 1, Angry = 2 };

struct Range {
    int32_t low = 0;
    int32_t high = 0;
    // A template, so that Range is not tied to one builder type as the component is.
    template <class Builder>
    static void Describe(Builder& type) {
        type.Field("low", &Range::low).Field("high", &Range::high);
    }
};

class Specimen : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Specimen>& type) {
        type.Field("count", &Specimen::count)
            .Field("speed", &Specimen::speed)
            .Field("flag", &Specimen::flag)
            .Field("text", &Specimen::text)
            .Field("mood", &Specimen::mood)
            .Field("offset", &Specimen::offset)
            .Field("tint", &Specimen::tint)
            .Field("turn", &Specimen::turn)
            .Field("numbers", &Specimen::numbers)
            .Field("range", &Specimen::range)
            .Field("target", &Specimen::target)
            .Field("place", &Specimen::place)
            .Field("recorder", &Specimen::recorder)
            .Field("templates", &Specimen::templates)
            .Field("onHit", &Specimen::onHit);
        // The three operations take nothing, an int32_t and a string, so each argument form has a
        // target.
        type.Operation("Bump", &Specimen::Bump).Operation("AddCount", &Specimen::AddCount);
        type.Operation("Rename", &Specimen::Rename);
    }

    void Bump() { ++count; }
    void AddCount(int32_t amount) { count += amount; }
    void Rename(const std::string& name) { text = name; }

    int32_t count = 0;
    float speed = 0;
    bool flag = false;
    std::string text;
    Mood mood = Mood::Calm;
    engine::Vector3 offset{0.0f};
    engine::Color tint;
    // The scalar part comes first, so this is the identity rotation.
    engine::Quaternion turn{1, 0, 0, 0};
    std::vector<int32_t> numbers;
    Range range;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<engine::Transform> place;
    engine::Ref<Recorder> recorder;
    std::vector<engine::Ref<engine::SceneObject>> templates;
    engine::CallbackList onHit;
};

}  // namespace scene_tests

// Stands outside scene_tests because a specialisation must be declared in a namespace that
// encloses its template.
template <>
struct engine::EnumMembers<scene_tests::Mood> {
    static constexpr std::array values{std::pair{std::string_view("Calm"), scene_tests::Mood::Calm},
                                       std::pair{std::string_view("Busy"), scene_tests::Mood::Busy},
                                       std::pair{std::string_view("Angry"), scene_tests::Mood::Angry}};
};
