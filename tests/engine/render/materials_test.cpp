/*
 * Checks how materials are read from asset files and how renderers own them. The fixture writes a
 * template with a sprite and a child mesh; the tests read it directly, or instantiate it and
 * change the copies. A material's colour and floats belong to one renderer, so a change to a copy
 * must reach neither its sibling nor the template. The last test loads broken files and expects a
 * DataError.
 */
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/render/renderers.h"
#include "engine/scene/data_error.h"
#include "render_fixture.h"

namespace render_tests {
namespace {

class Materials : public RenderTest {
protected:
    // The file is written before any test body asks for the template. Piece names "#block" as its
    // parent, which is why the tests find it as child 0.
    Materials() {
        WriteAsset("templates/block.json", R"({"objects": [
            {"id": "block", "name": "Block", "components": [
                {"type": "SpriteRenderer", "sprite": "gate", "sortingOrder": 3,
                 "material": {"name": "Gate", "color": [0.19, 0.9, 1.0, 0.73]}}]},
            {"name": "Piece", "parent": "#block", "components": [
                {"type": "MeshRenderer", "mesh": "piece",
                 "material": {"name": "WoodPieces", "color": "#00FFFF", "floats": {"_BuzzAmount": 0.25}}}]}]})");
    }
    engine::SceneObject& Template() { return Engine().GetAssets().Template("templates/block"); }
};

// The sprite's colour is a list with its own alpha, 0.73, while the piece's "#00FFFF" has no alpha
// digits and reads as (0, 1, 1) with alpha 1.
TEST_F(Materials, FilesSetTheSharedNameColourAndFloats) {
    const auto& sprite = *Template().GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(sprite.sprite, "gate");
    EXPECT_EQ(sprite.sortingOrder, 3);
    EXPECT_EQ(sprite.GetMaterial().Name(), "Gate");
    EXPECT_FLOAT_EQ(sprite.GetMaterial().GetColor().a, 0.73f);
    const auto& piece =
        *Template().GetTransform().GetChild(0).GetObject().GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(piece.mesh, "piece");
    EXPECT_EQ(piece.GetMaterial().GetColor(), (engine::Color{0, 1, 1, 1}));
    EXPECT_FLOAT_EQ(piece.GetMaterial().GetFloat("_BuzzAmount"), 0.25f);
    EXPECT_FLOAT_EQ(piece.GetMaterial().GetFloat("_Missing"), 0.0f) << "an unset float reads as 0";
    EXPECT_FALSE(piece.GetMaterial().HasFloat("_Missing"));
}

// Both copies exist before either is changed, so values shared between live copies would show up
// in the second one.
TEST_F(Materials, ChangingOneCopyLeavesTheOtherAndTheTemplateAlone) {
    auto& first = World().Instantiate(Template());
    auto& second = World().Instantiate(Template());
    first.GetComponent<engine::SpriteRenderer>()->GetMaterial().SetColor({0.95f, 1.0f, 0.189f, 0.73f});
    auto& firstPiece = *first.GetTransform().GetChild(0).GetObject().GetComponent<engine::MeshRenderer>();
    // One float that the file sets and one that it does not: the first must keep 0.25 in the other
    // copy, the second must not appear there at all.
    firstPiece.GetMaterial().SetFloat("_BuzzAmount", 0.9f);
    firstPiece.GetMaterial().SetFloat("_Other", 2.0f);

    EXPECT_FLOAT_EQ(first.GetComponent<engine::SpriteRenderer>()->GetMaterial().GetColor().r, 0.95f);
    EXPECT_FLOAT_EQ(second.GetComponent<engine::SpriteRenderer>()->GetMaterial().GetColor().r, 0.19f);
    EXPECT_FLOAT_EQ(Template().GetComponent<engine::SpriteRenderer>()->GetMaterial().GetColor().r, 0.19f);
    const auto& secondPiece =
        *second.GetTransform().GetChild(0).GetObject().GetComponent<engine::MeshRenderer>();
    EXPECT_FLOAT_EQ(firstPiece.GetMaterial().GetFloat("_BuzzAmount"), 0.9f);
    EXPECT_FLOAT_EQ(secondPiece.GetMaterial().GetFloat("_BuzzAmount"), 0.25f);
    EXPECT_FALSE(secondPiece.GetMaterial().HasFloat("_Other"));
    EXPECT_EQ(secondPiece.GetMaterial().Name(), "WoodPieces") << "the shared name stays";
}

TEST_F(Materials, RenderersAreVisibleWhileEnabledAndActive) {
    auto& copy = World().Instantiate(Template());
    auto& sprite = *copy.GetComponent<engine::SpriteRenderer>();
    EXPECT_TRUE(sprite.IsVisible());
    sprite.SetEnabled(false);
    EXPECT_FALSE(sprite.IsVisible());
    // Enabled again first, so that the inactive object is the only reason left for the sprite to
    // be hidden.
    sprite.SetEnabled(true);
    copy.SetActive(false);
    EXPECT_FALSE(sprite.IsVisible());
    EXPECT_FALSE(Template().GetComponent<engine::SpriteRenderer>()->IsVisible())
        << "templates are never drawn";
}

TEST_F(Materials, BadMaterialsNameTheField) {
    WriteAsset("templates/bad.json", R"({"objects": [{"components": [
        {"type": "MeshRenderer", "material": {"name": "X", "floats": {"_BuzzAmount": "lots"}}}]}]})");
    // Caught by hand because the message matters: it has to hold the path of keys down to the bad
    // value, where 0 is the component's index in its list.
    try {
        Engine().GetAssets().Template("templates/bad");
        FAIL() << "expected a DataError";
    } catch (const engine::DataError& error) {
        EXPECT_NE(std::string(error.what()).find("components/0/material/floats/_BuzzAmount"),
                  std::string::npos)
            << error.what();
    }
    WriteAsset(
        "templates/bad2.json",
        R"({"objects": [{"components": [{"type": "MeshRenderer", "material": {"colour": [1, 0, 0]}}]}]})");
    // This material has the key "colour", where the block's file has "color", and no name. Only
    // the type of the error is checked.
    EXPECT_THROW(Engine().GetAssets().Template("templates/bad2"), engine::DataError);
}

}  // namespace
}  // namespace render_tests
