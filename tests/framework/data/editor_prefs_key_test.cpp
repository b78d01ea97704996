/*
 * Builds key descriptions through the static factories and compares their fields with a table,
 * then checks a description made without a factory. The table fixes which store type carries each
 * data type: Bool travels as Int with 1 or 0, and Json travels as String. No preference store is
 * read or written, so the cases don't depend on each other's order.
 */
#include "framework/data/editor_prefs_key.h"

#include <gtest/gtest.h>

namespace {

using tarnel::EditorPrefsKey;
using tarnel::PrefsDataType;

TEST(EditorPrefsKey, FactoriesSetTheTypeAndTheDefault) {
    struct Case {
        EditorPrefsKey key;
        PrefsDataType dataType;
        bool present;
        int32_t defaultInt;
        std::string defaultString;
        std::string prefsType;
        std::string typeAsString;
    };
    // A left-out default and an empty or false one give the same value and differ only in the
    // present flag: GetString with "" sets it, GetString with the name alone doesn't.
    const Case cases[] = {
        {EditorPrefsKey::GetBool("A", true), PrefsDataType::Bool, true, 1, "", "Int", "bool"},
        {EditorPrefsKey::GetBool("A", false), PrefsDataType::Bool, true, 0, "", "Int", "bool"},
        {EditorPrefsKey::GetBool("A"), PrefsDataType::Bool, false, 0, "", "Int", "bool"},
        {EditorPrefsKey::GetInt("A", -3), PrefsDataType::Int, true, -3, "", "Int", "int"},
        {EditorPrefsKey::GetFloat("A"), PrefsDataType::Float, false, 0, "", "Float", "float"},
        {EditorPrefsKey::GetString("A", ""), PrefsDataType::String, true, 0, "", "String", "string"},
        {EditorPrefsKey::GetString("A"), PrefsDataType::String, false, 0, "", "String", "string"},
        {EditorPrefsKey::GetJson("A", "Progress", "{}"), PrefsDataType::Json, true, 0, "{}", "String",
         "Progress"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeAsString + " " + c.defaultString);
        EXPECT_EQ(c.key.name, "A");
        EXPECT_EQ(c.key.dataType, c.dataType);
        EXPECT_EQ(c.key.defaultValuePresent, c.present);
        EXPECT_EQ(c.key.defaultValueInt, c.defaultInt);
        EXPECT_EQ(c.key.defaultValueString, c.defaultString);
        EXPECT_EQ(c.key.PrefsType(), c.prefsType);
        // For Json this is the type name handed to the factory, here Progress, and not the store
        // type.
        EXPECT_EQ(c.key.TypeAsString(), c.typeAsString);
        EXPECT_EQ(c.key.IsJson(), c.dataType == PrefsDataType::Json);
        EXPECT_FALSE(c.key.encrypted);
    }
    // The table has no float column and expects encrypted to be false, so both are checked here.
    // 0.5 is exact in binary, which makes plain equality sound.
    EXPECT_EQ(EditorPrefsKey::GetFloat("A", 0.5f, true).defaultValueFloat, 0.5f);
    EXPECT_TRUE(EditorPrefsKey::GetFloat("A", 0.5f, true).encrypted);
}

TEST(EditorPrefsKey, ANewDescriptionHasTheEditorDefaults) {
    const EditorPrefsKey key;
    EXPECT_EQ(key.name, "KeyName");
    EXPECT_EQ(key.dataType, PrefsDataType::Int);
    // Unlike a factory call without a default, a new description counts its default as present.
    EXPECT_TRUE(key.defaultValuePresent);
    EXPECT_FALSE(key.encrypted);
    EXPECT_FALSE(key.open);
}

}  // namespace
