/*
 * Exercises the loader that turns JSON data files into object templates and resources. Each test
 * writes its files into the fixture's own folder, asks Files() for them by a path without the
 * leading folder or the .json ending, then inspects the objects or the DataError that came out.
 * Good files are checked by field values, by references that must land on the right object, and by
 * identity when the same path is asked for twice. Bad files are checked by the error text, which
 * has to lead the reader to the file and the JSON path at fault.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/data_error.h"
#include "engine/scene/world.h"
#include "tests/engine/assets/assets_fixture.h"
#include "tests/engine/scene/specimen.h"

namespace scene_tests {
namespace {

// Base for the tests here: adds the two component types the JSON names and one small template that
// other files can refer to.
class DataFiles : public assets_tests::AssetsTest {
protected:
    // The results of both Of calls are dropped; they run for their effect, before a file mentions
    // the types by name. The "Finish" tag on the marker is what a test later reads to prove that
    // an "@templates/marker" reference reached this file.
    DataFiles() {
        engine::ComponentTypes::Of<Specimen>();
        engine::ComponentTypes::Of<Recorder>();
        WriteAsset("templates/marker.json", R"({"objects": [{"name": "Marker", "tag": "Finish"}]})");
    }
};

// One object carries every field form at once, so a single load covers scalars, enums, vectors,
// colours, lists, nested structs, references and callbacks.
TEST_F(DataFiles, ReadEveryKindOfField) {
    // The root refers to "#kid" before the object with that id appears in the array, so references
    // have to work forwards as well as backwards. A rotation of three numbers is Euler angles in
    // degrees, while "turn" gives a quaternion as four.
    WriteAsset("templates/full.json", R"({"objects": [
        {"id": "root", "name": "Full", "position": [1, 2, 3], "rotation": [0, 90, 0],
         "components": [{"type": "Specimen", "count": 7, "speed": 2.5, "flag": true, "text": "hi",
                         "mood": "Angry", "offset": [0, 1, 0], "tint": "#FF000080", "turn": [0, 0, 0, 1],
                         "numbers": [1, 2, 3], "range": {"low": -1, "high": 4}, "target": "#kid",
                         "place": "#kid", "recorder": "#kid/Recorder", "templates": ["@templates/marker", null],
                         "onHit": [{"target": "#root", "call": "Specimen.AddCount", "argument": 5},
                                   {"target": "#kid", "call": "SceneObject.SetActive", "argument": false}]}]},
        {"id": "kid", "name": "Kid", "parent": "#root", "components": [{"type": "Recorder", "label": "k"}]}
    ]})");
    engine::SceneObject& root = Files().Template("templates/full");
    const auto& s = *root.GetComponent<Specimen>();
    EXPECT_EQ(s.count, 7);
    EXPECT_FLOAT_EQ(s.speed, 2.5f);
    EXPECT_TRUE(s.flag);
    EXPECT_EQ(s.text, "hi");
    EXPECT_EQ(s.mood, Mood::Angry);
    EXPECT_EQ(s.offset, engine::Vector3(0, 1, 0));
    EXPECT_FLOAT_EQ(s.tint.r, 1.0f);
    // The last two hex digits are alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(s.tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(s.numbers, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(s.range.low, -1);
    EXPECT_EQ(s.range.high, 4);
    engine::SceneObject& kid = root.GetTransform().GetChild(0).GetObject();
    // Three reference forms lead to the same child: "#kid" gives the object or its transform
    // depending on the field's type, and "#kid/Recorder" gives the component.
    EXPECT_EQ(s.target.Get(), &kid);
    EXPECT_EQ(s.place.Get(), &kid.GetTransform());
    EXPECT_EQ(s.recorder.Get(), kid.GetComponent<Recorder>());
    ASSERT_EQ(s.templates.size(), 2u);
    EXPECT_EQ(s.templates[0]->Tag(), "Finish");
    // A null in the list keeps its slot as an empty reference, which is why the size is still 2.
    EXPECT_FALSE(s.templates[1]);
    // Compared with a tolerance, since the angle is computed back from the stored rotation.
    EXPECT_NEAR(engine::EulerAngles(root.GetTransform().LocalRotation()).y, 90.0f, 1e-3f);

    // The loaded form is a template: copies carry the values, the callbacks reach the copy.
    auto& copy = World().Instantiate(root);
    auto& copied = *copy.GetComponent<Specimen>();
    // Runs both callbacks: AddCount with 5 takes the copy from 7 to 12, and SetActive with false
    // switches off the copy's own child. Had the targets still pointed into the template, the copy
    // would stay at 7 and s.count would change instead.
    copied.onHit.Invoke();
    EXPECT_EQ(copied.count, 12);
    EXPECT_FALSE(copy.GetTransform().GetChild(0).GetObject().ActiveSelf());
    EXPECT_EQ(s.count, 7) << "the template is untouched";
    // Compares addresses, so a second load that built an equal object would fail here.
    EXPECT_EQ(&Files().Template("templates/full"), &root) << "loaded once";
}

// Two copies of one template in the same file, only one of them edited: the edits must stay with
// that copy.
TEST_F(DataFiles, TemplateCopiesInsideFilesTakeEdits) {
    WriteAsset("templates/base.json", R"({"objects": [{"id": "b", "name": "Base", "components": [{"type": "Specimen", "count": 1}]},
                                                       {"name": "Part", "parent": "#b"}]})");
    // Left lists a Specimen, which the template already has, and a Recorder, which it lacks. The
    // first changes the existing component, the second is added.
    WriteAsset("templates/level.json", R"({"objects": [
        {"id": "level", "name": "Level"},
        {"name": "Left", "parent": "#level", "template": "templates/base", "position": [-1, 0, 0],
         "components": [{"type": "Specimen", "count": 3}, {"type": "Recorder", "label": "extra"}]},
        {"name": "Right", "parent": "#level", "template": "templates/base", "position": [1, 0, 0]}
    ]})");
    engine::SceneObject& level = Files().Template("templates/level");
    ASSERT_EQ(level.GetTransform().ChildCount(), 2);
    engine::SceneObject& left = level.GetTransform().GetChild(0).GetObject();
    engine::SceneObject& right = level.GetTransform().GetChild(1).GetObject();
    EXPECT_EQ(left.Name(), "Left");
    EXPECT_EQ(left.GetComponent<Specimen>()->count, 3);
    EXPECT_NE(left.GetComponent<Recorder>(), nullptr);
    // Two, not three: listing Specimen again did not attach a second one.
    EXPECT_EQ(left.Components().size(), 2u);
    // Still the template's own value, so Left's 3 leaked neither into the template nor into its
    // sibling.
    EXPECT_EQ(right.GetComponent<Specimen>()->count, 1);
    EXPECT_EQ(right.GetTransform().ChildCount(), 1) << "the copy brings the template's children";
    EXPECT_EQ(right.GetTransform().Position(), engine::Vector3(1, 0, 0));
}

// One row of the table below: a file's text and the error it must produce.
struct BadFile {
    // Becomes the test's suffix, so it must be unique in the table and made of letters and digits,
    // as GoogleTest requires.
    const char* name;
    const char* text;
    const char* message;  // the whole error text, file and JSON path first
};

class BadDataFiles : public DataFiles, public ::testing::WithParamInterface<BadFile> {};

// Every row is written to the same path, which is why all messages begin alike and why the
// SelfReference row can name its own file.
TEST_P(BadDataFiles, FailWithTheFileAndTheFieldNamed) {
    WriteAsset("levels/level_03.json", GetParam().text);
    try {
        Files().Template("levels/level_03");
        FAIL() << "expected a DataError";
    } catch (const engine::DataError& error) {
        EXPECT_STREQ(error.what(), GetParam().message);
    }
    // Matters most for rows whose fault sits past the first object, such as UnknownType: whatever
    // was built before the fault has to be gone too.
    EXPECT_EQ(World().ObjectCount(), 0u) << "a failed load leaves nothing behind";
}

// Indices in the JSON paths count from zero, so WrongType's /objects/4/components/1 is the fifth
// object's second component. The numeric rows sit just past different limits: 4294967296 is 2^32,
// too big for 32 bits; 1e39 fits a double but not a float, whose largest value is about 3.4e38;
// 1e400 fits not even a double, so the JSON parser itself rejects it. MissingComponent shows that
// an object without a name is reported as 'Object'. The lambda at the end names each test after
// its row.
INSTANTIATE_TEST_SUITE_P(
    EveryKindOfFault, BadDataFiles,
    ::testing::Values(
        BadFile{"NotAnObject", "[]", "assets/levels/level_03.json:/: expected an object with \"objects\""},
        BadFile{"NoObjects", "{}", "assets/levels/level_03.json:/objects: expected array"},
        BadFile{"UnknownTopLevel", R"({"objects": [], "extra": 1})", "assets/levels/level_03.json:/extra: unknown field"},
        BadFile{"UnknownType", R"({"objects": [{"name": "a"}, {"components": [{"type": "Nope"}]}]})",
                "assets/levels/level_03.json:/objects/1/components/0/type: unknown component type 'Nope'"},
        BadFile{"UnknownField", R"({"objects": [{"components": [{"type": "Specimen", "cuont": 1}]}]})",
                "assets/levels/level_03.json:/objects/0/components/0/cuont: unknown field"},
        BadFile{"UnknownObjectKey", R"({"objects": [{"nmae": "x"}]})",
                "assets/levels/level_03.json:/objects/0/nmae: unknown field"},
        BadFile{"WrongType", R"({"objects": [{}, {}, {}, {}, {"parent": "#r", "components": [{"type": "Specimen"}, {"type": "Specimen", "count": "3"}]}, {"id": "r"}]})",
                "assets/levels/level_03.json:/objects/4/components/1/count: expected integer"},
        BadFile{"FloatForInteger", R"({"objects": [{"components": [{"type": "Specimen", "count": 1.5}]}]})",
                "assets/levels/level_03.json:/objects/0/components/0/count: expected integer"},
        BadFile{"IntegerOutOfRange", R"({"objects": [{"components": [{"type": "Specimen", "count": 4294967296}]}]})",
                "assets/levels/level_03.json:/objects/0/components/0/count: integer out of 32-bit range"},
        BadFile{"FloatOutOfRange", R"({"objects": [{"components": [{"type": "Specimen", "speed": 1e39}]}]})",
                "assets/levels/level_03.json:/objects/0/components/0/speed: 1e+39 is out of the float range"},
        BadFile{"NumberTooLargeForJson", R"({"objects": [{"id": "a"}, {"position": [0, 1e400, 0]}]})",
                "assets/levels/level_03.json:/objects/1/position/1: not valid JSON: [json.exception.out_of_range.406] "
                "number overflow parsing '1e400'"},
        BadFile{"ZeroQuaternion", R"({"objects": [{"rotation": [0, 0, 0, 0]}]})",
                "assets/levels/level_03.json:/objects/0/rotation: a rotation [x, y, z, w] cannot be all zero"},
        BadFile{"EnumValueNoMember", R"({"objects": [{"components": [{"type": "Specimen", "mood": 99}]}]})",
                "assets/levels/level_03.json:/objects/0/components/0/mood: 99 is no member of Mood"},
        BadFile{"BadEnumName", R"({"objects": [{"components": [{"type": "Specimen", "mood": "Sleepy"}]}]})",
                "assets/levels/level_03.json:/objects/0/components/0/mood: expected a member name or integer"},
        BadFile{"ShortVector", R"({"objects": [{"position": [1, 2]}]})",
                "assets/levels/level_03.json:/objects/0/position: expected [x, y, z]"},
        BadFile{"BadListItem", R"({"objects": [{"components": [{"type": "Specimen", "numbers": [1, "x"]}]}]})",
                "assets/levels/level_03.json:/objects/0/components/0/numbers/1: expected integer"},
        BadFile{"BadStructField", R"({"objects": [{"components": [{"type": "Specimen", "range": {"lo": 1}}]}]})",
                "assets/levels/level_03.json:/objects/0/components/0/range/lo: unknown field"},
        BadFile{"MissingObject", R"({"objects": [{"components": [{"type": "Specimen", "target": "#ghost"}]}]})",
                "assets/levels/level_03.json:/objects/0/components/0/target: no object with id 'ghost' in this file"},
        BadFile{"MissingComponent", R"({"objects": [{"id": "a", "components": [{"type": "Specimen", "recorder": "#a"}]}]})",
                "assets/levels/level_03.json:/objects/0/components/0/recorder: object 'Object' has no Recorder component"},
        BadFile{"MissingTemplate", R"({"objects": [{"components": [{"type": "Specimen", "target": "@templates/ghost"}]}]})",
                "assets/levels/level_03.json:/objects/0/components/0/target: referenced template failed to load: "
                "assets/templates/ghost.json: file not found"},
        BadFile{"NotAReference", R"({"objects": [{"components": [{"type": "Specimen", "target": 5}]}]})",
                "assets/levels/level_03.json:/objects/0/components/0/target: expected a reference (\"#id\", "
                "\"@template/path\" or null)"},
        BadFile{"DuplicateId", R"({"objects": [{"id": "a"}, {"id": "a"}]})",
                "assets/levels/level_03.json:/objects/1/id: duplicate id 'a'"},
        BadFile{"ParentCycle", R"({"objects": [{"id": "a", "parent": "#b"}, {"id": "b", "parent": "#a"}]})",
                "assets/levels/level_03.json:/objects/1/parent: an object cannot be its own ancestor"},
        BadFile{"TwoRoots", R"({"objects": [{}, {}]})",
                "assets/levels/level_03.json:/objects: a template has exactly one root object, found 2"},
        BadFile{"SelfReference", R"({"objects": [{"template": "levels/level_03"}]})",
                "assets/levels/level_03.json:/objects/0/template: referenced template failed to load: "
                "assets/levels/level_03.json: template refers to itself"},
        BadFile{"UnknownOperation", R"({"objects": [{"id": "a", "components": [{"type": "Specimen", "onHit": [{"target": "#a", "call": "Specimen.Explode"}]}]}]})",
                "assets/levels/level_03.json:/objects/0/components/0/onHit/0/call: Specimen has no operation 'Explode'"},
        BadFile{"MissingArgument", R"({"objects": [{"id": "a", "components": [{"type": "Specimen", "onHit": [{"target": "#a", "call": "Specimen.AddCount"}]}]}]})",
                "assets/levels/level_03.json:/objects/0/components/0/onHit/0: the operation takes an integer argument"},
        BadFile{"WrongArgument", R"({"objects": [{"id": "a", "components": [{"type": "Specimen", "onHit": [{"target": "#a", "call": "Specimen.Rename", "argument": 3}]}]}]})",
                "assets/levels/level_03.json:/objects/0/components/0/onHit/0/argument: expected a string argument"}),
    [](const ::testing::TestParamInfo<BadFile>& param) { return std::string(param.param.name); });

TEST_F(DataFiles, ChainsOfTemplatesLoadUpToTheLimitAndFailPastItWithTheChainNamed) {
    // t0 copies t1, which copies t2, ... down to a plain last link; deep enough to overflow the
    // stack of a loader that recursed without a limit.
    const auto chain = [&](const std::string& prefix, std::size_t links) {
        // Writes links + 1 files: numbers 0 to links - 1 each copy the next, and number links is
        // the plain end.
        for (std::size_t i = 0; i < links; ++i) {
            WriteAsset("templates/" + prefix + std::to_string(i) + ".json",
                       R"({"objects": [{"template": "templates/)" + prefix + std::to_string(i + 1) + R"("}]})");
        }
        WriteAsset("templates/" + prefix + std::to_string(links) + ".json", R"({"objects": [{"name": "End"}]})");
    };
    // One less than the limit in links makes exactly kMaxTemplateChain files, the longest chain
    // that loads. No link sets a name, so "End" has to travel through every copy up to ok0.
    chain("ok", engine::Assets::kMaxTemplateChain - 1);
    EXPECT_EQ(Files().Template("templates/ok0").Name(), "End");

    chain("deep", 2000);
    try {
        Files().Template("templates/deep0");
        FAIL() << "expected a DataError";
    } catch (const engine::DataError& error) {
        const std::string limit = std::to_string(engine::Assets::kMaxTemplateChain);
        // Numbering starts at 0, so deep<limit> is template number limit + 1 in the chain, the
        // first one past what is allowed, and the error names that file rather than deep0.
        EXPECT_EQ(error.File(), "assets/templates/deep" + limit + ".json");
        // rfind with position 0 matches only at the start, making this a prefix test; the middle
        // of the long chain is left unchecked.
        EXPECT_EQ(error.Problem().rfind("templates copy templates more than " + limit +
                                            " deep: templates/deep0 -> templates/deep1 -> ",
                                        0),
                  0u)
            << error.what();
        EXPECT_TRUE(error.Problem().ends_with("templates/deep" + limit)) << error.what();
    }
    // Ten links from the end, well inside the limit, so it loads although the chain it belongs to
    // was just refused.
    EXPECT_EQ(Files().Template("templates/deep1990").Name(), "End") << "the loader is usable after the failure";
}

TEST_F(DataFiles, NotJsonNamesTheFile) {
    WriteAsset("levels/broken.json", "{\"objects\": [");
    try {
        Files().Template("levels/broken");
        FAIL();
    } catch (const engine::DataError& error) {
        EXPECT_EQ(error.File(), "assets/levels/broken.json");
        // Only the beginning is matched, because the parser's own description follows it.
        EXPECT_NE(std::string(error.what()).find("assets/levels/broken.json: not valid JSON"), std::string::npos);
    }
    // A missing template is an error, unlike a missing resource, which the next test expects to be
    // null.
    EXPECT_THROW(Files().Template("levels/missing"), engine::DataError);
}

TEST_F(DataFiles, ResourcesLoadByNameAndAreAbsentWithoutAFile) {
    WriteAsset("resources/Limits.json", R"({"low": 2, "high": 9})");
    auto limits = Files().Resource<Range>("Limits");
    ASSERT_NE(limits, nullptr);
    EXPECT_EQ(limits->high, 9);
    // Compares pointers, not contents: the second request has to return the object already loaded.
    EXPECT_EQ(Files().Resource<Range>("Limits"), limits) << "loaded once";
    EXPECT_EQ(Files().Resource<Range>("Missing"), nullptr);
    WriteAsset("resources/Bad.json", R"({"low": "two"})");
    // Null stands only for an absent file; one that exists but does not fit the type throws.
    EXPECT_THROW(Files().Resource<Range>("Bad"), engine::DataError);
}

}  // namespace
}  // namespace scene_tests
