/*
 * Writes structs to JSON text, reads them back and feeds the reader faulty text. A struct takes
 * part by its static Describe, which names each field and its member pointer, and an enum by its
 * EnumMembers table of names. The reader fills an object in place or starts from a default one,
 * and raises a DataError that points to the faulty field.
 */
#include "engine/json/json_utility.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/codecs.h"
#include "engine/scene/data_error.h"

namespace {

enum class Medal { None, Bronze, Gold };

struct Stage {
    std::string name;
    int32_t stars = 0;
    bool operator==(const Stage&) const = default;
    template <class B>
    static void Describe(B& type) {
        type.Field("name", &Stage::name).Field("stars", &Stage::stars);
    }
};

// Declared out of alphabetical order on purpose.
struct Progress {
    int32_t zeta = 1;
    float alpha = 0.0f;
    bool sound = true;
    Medal medal = Medal::None;
    engine::Vector3 spawn{0.0f};
    std::vector<Stage> stages;
    bool operator==(const Progress&) const = default;
    template <class B>
    static void Describe(B& type) {
        type.Field("zeta", &Progress::zeta)
            .Field("alpha", &Progress::alpha)
            .Field("sound", &Progress::sound)
            .Field("medal", &Progress::medal)
            .Field("spawn", &Progress::spawn)
            .Field("stages", &Progress::stages);
    }
};

}  // namespace

// A specialization has to stand in a namespace that encloses its template, so the unnamed
// namespace is closed around it. It must also come before the first use of Medal in JSON.
template <>
struct engine::EnumMembers<Medal> {
    static constexpr std::array values{std::pair{"None", Medal::None}, std::pair{"Bronze", Medal::Bronze},
                                       std::pair{"Gold", Medal::Gold}};
};

namespace {

using engine::JsonUtility;

// Every field differs from its default, so one lost on the way to text and back makes the
// comparison fail.
Progress Sample() {
    return Progress{7, 0.3f, false, Medal::Gold, {1.5f, -2.0f, 0.1f}, {{"meadow", 3}, {"pond", 1}}};
}

TEST(JsonUtility, WritesCompactTextInDeclarationOrderWithShortestFloats) {
    // 0.3f comes out as 0.3 and not as the longer digits of its value as a double, and -2.0f loses
    // its fraction.
    EXPECT_EQ(JsonUtility::ToJson(Sample()),
              R"({"zeta":7,"alpha":0.3,"sound":false,"medal":"Gold","spawn":[1.5,-2,0.1],)"
              R"("stages":[{"name":"meadow","stars":3},{"name":"pond","stars":1}]})");
}

TEST(JsonUtility, ReadsBackWhatItWrote) {
    EXPECT_EQ(JsonUtility::FromJson<Progress>(JsonUtility::ToJson(Sample())), Sample());
}

TEST(JsonUtility, EscapesTextAndReadsItBack) {
    const Stage odd{"say \"hi\"\n\\ \xC3\xA9", 2};
    EXPECT_EQ(JsonUtility::FromJson<Stage>(JsonUtility::ToJson(odd)), odd);
}

TEST(JsonUtility, IgnoresUnknownMembersAndKeepsMissingFields) {
    Progress progress = Sample();
    // The name stars belongs to Stage and not to Progress, so at this level it is as unknown as
    // removedLongAgo.
    JsonUtility::FromJsonOverwrite(R"({"stars":9,"zeta":2,"removedLongAgo":{"x":1}})", progress);
    Progress expected = Sample();
    expected.zeta = 2;
    EXPECT_EQ(progress, expected);
    // FromJson starts from a new Progress, so the missing zeta keeps its initial value of 1.
    EXPECT_EQ(JsonUtility::FromJson<Progress>(R"({"alpha":2.5})").zeta, 1);
}

TEST(JsonUtility, EmptyTextChangesNothing) {
    for (const std::string_view text : {"", "  \n\t"}) {
        Progress progress = Sample();
        JsonUtility::FromJsonOverwrite(text, progress);
        EXPECT_EQ(progress, Sample()) << "text: '" << text << "'";
    }
}

TEST(JsonUtility, BadTextRaisesAnErrorNamingTheField) {
    struct Case {
        std::string_view text;
        std::string_view pointer;
    };
    // Positions in lists count from 0, so a fault in the second stage is under /stages/1. The
    // numbers probe the limits: 4294967296 is 2 to the 32nd and would turn into 0, which is None,
    // if cut to 32 bits; 1e39 and 3.5e38 fit a double but not a float, whose largest value is
    // about 3.4e38; 1e400 does not even fit a double.
    for (const Case& c :
         {Case{"{\"zeta\":", ""}, Case{"[1,2]", ""}, Case{"\"zeta\"", ""},
          Case{R"({"zeta":"seven"})", "/zeta"}, Case{R"({"stages":[{"stars":1.5}]})", "/stages/0/stars"},
          Case{R"({"medal":"Platinum"})", "/medal"}, Case{R"({"medal":7})", "/medal"},
          Case{R"({"medal":4294967296})", "/medal"}, Case{R"({"alpha":1e39})", "/alpha"},
          Case{R"({"alpha":-1e400})", "/alpha"}, Case{R"({"spawn":[0,3.5e38,0]})", "/spawn/1"},
          Case{R"({"stages":[{"stars":1},{"name":"x","stars":1e400}]})", "/stages/1/stars"}}) {
        try {
            JsonUtility::FromJson<Progress>(c.text);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const engine::DataError& error) {
            EXPECT_EQ(error.File(), "JsonUtility") << c.text;
            EXPECT_EQ(error.Pointer(), c.pointer) << c.text;
        }
    }
}

}  // namespace
