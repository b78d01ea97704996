/*
 * Checks two JSON clients against the same Record, which describes its fields to them through a
 * Describe template. The typed suite runs each shared test once per client and covers what both
 * must keep: compact text, an equal object after a round trip, and exceptions for bad input. The
 * plain tests after it pin where the clients differ: key order, float digits and the treatment of
 * empty text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/data_error.h"
#include "framework/json/engine_json_client.h"
#include "framework/json/library_json_client.h"

namespace {

struct Stage {
    std::string name;
    int32_t stars = 0;
    bool operator==(const Stage&) const = default;
    template <class B>
    static void Describe(B& type) {
        type.Field("name", &Stage::name).Field("stars", &Stage::stars);
    }
};

struct Record {
    int32_t level = 0;
    float volume = 1.0f;
    std::vector<Stage> stages;
    bool operator==(const Record&) const = default;
    template <class B>
    static void Describe(B& type) {
        type.Field("level", &Record::level).Field("volume", &Record::volume).Field("stages", &Record::stages);
    }
};

// 0.3f has no exact binary form and the quotes in the second name need escaping, so an equal copy
// shows that both survive the text. No name holds a tab, a line break or a colon, which the
// one-line test relies on.
const Record Sample{12, 0.3f, {{"meadow", 3}, {"pond \"deep\"", 1}}};

template <class Client>
class JsonClients : public ::testing::Test {
protected:
    Client client;
};

using Clients = ::testing::Types<tarnel::LibraryJsonClient, tarnel::EngineJsonClient>;
TYPED_TEST_SUITE(JsonClients, Clients);

TYPED_TEST(JsonClients, WritesOneLineAndReadsBackAnEqualObject) {
    const std::string text = this->client.Serialize(Sample);
    EXPECT_EQ(text.find_first_of("\n\r\t"), std::string::npos) << text;
    EXPECT_EQ(text.find(": "), std::string::npos) << text;
    EXPECT_EQ(this->client.template Deserialize<Record>(text), Sample);
}

TYPED_TEST(JsonClients, MalformedTextRaises) {
    // Three ways to fail: text cut off after a key, text that is not JSON, and valid JSON whose
    // level is a string.
    for (const std::string_view text :
         {"{\"level\":", "not json", R"({"level":"twelve","volume":1,"stages":[]})"}) {
        EXPECT_ANY_THROW(this->client.template Deserialize<Record>(text)) << text;
    }
}

TYPED_TEST(JsonClients, NegativeZeroReadsBackWithItsSign) {
    const Record back = this->client.template Deserialize<Record>(this->client.Serialize(Record{0, -0.0f, {}}));
    // -0.0f == 0.0f is true, so comparing the records would miss a lost sign.
    EXPECT_TRUE(std::signbit(back.volume)) << this->client.Serialize(Record{0, -0.0f, {}});
}

// Reading refuses a float that is not finite, so writing one must fail too, not write null.
TYPED_TEST(JsonClients, WritingANonFiniteFloatFailsAtItsField) {
    for (const float bad : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        try {
            const std::string text = this->client.Serialize(Record{1, bad, {}});
            ADD_FAILURE() << "wrote " << text;
        } catch (const engine::DataError& error) {
            EXPECT_EQ(error.Pointer(), "/volume");
            EXPECT_FALSE(error.File().empty());
        }
    }
}

TEST(LibraryJsonClient, WritesTheLibraryFormSortedWithDoubleFloats) {
    // The float is widened to double before printing, which turns 0.3f into 0.30000001192092896;
    // sorting puts stages before volume.
    EXPECT_EQ(tarnel::LibraryJsonClient().Serialize(Record{2, 0.3f, {}}),
              R"({"level":2,"stages":[],"volume":0.30000001192092896})");
}

TEST(LibraryJsonClient, KeepsMissingFieldsAtTheirDefaultsAndIgnoresUnknownMembers) {
    const tarnel::LibraryJsonClient client;
    EXPECT_EQ(client.Deserialize<Record>(R"({"level":2})"), (Record{2, 1.0f, {}})) << "saved by an older version";
    // Empty text already fails in the parser, while [] parses and is then refused because a Record
    // needs an object.
    EXPECT_THROW(client.Deserialize<Record>(""), nlohmann::json::parse_error);
    EXPECT_THROW(client.Deserialize<Record>("[]"), engine::DataError);
    EXPECT_EQ(client.Deserialize<Record>(R"({"level":2,"volume":1,"stages":[],"extra":true})"),
              (Record{2, 1.0f, {}}));
}

TEST(EngineJsonClient, WritesTheEngineFormInDeclarationOrder) {
    EXPECT_EQ(tarnel::EngineJsonClient().Serialize(Record{2, 0.3f, {}}),
              R"({"level":2,"volume":0.3,"stages":[]})");
}

TEST(EngineJsonClient, ReadsEmptyTextAndMissingFieldsAsDefaults) {
    const tarnel::EngineJsonClient client;
    // Empty text counts as an object without members here, where the library client raises a parse
    // error.
    EXPECT_EQ(client.Deserialize<Record>(""), Record{});
    EXPECT_EQ(client.Deserialize<Record>(R"({"level":4,"extra":true})"), (Record{4, 1.0f, {}}));
    EXPECT_THROW(client.Deserialize<Record>("[]"), engine::DataError);
}

}  // namespace
