/*
 * Checks how playing sounds are found through their groups, how the stream pool grows under load
 * and what remains of the services after a scene change. A sound played without a group lands in
 * the default one; the manager asks its groups in order, music first, and a group answers only for
 * its own sounds. When a sound ends, its stream leaves both the pool's active items and the
 * lookups.
 */
#include <gtest/gtest.h>

#include "audio_fixture.h"
#include "engine/runtime/scene_system.h"
#include "framework/audio/audio_group_manager.h"
#include "framework/pools/pool.h"

namespace audio_tests {
namespace {

using tarnel::AudioStream;

class GroupTest : public AudioTest {
protected:
    GroupTest() { StartServices(); }
};

TEST_F(GroupTest, StartsWithMusicThenDefaultAndMakesAGroupOnceByName) {
    const auto groups = static_cast<tarnel::AudioGroupManager&>(Groups()).Groups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->ID(), "Music");
    EXPECT_EQ(groups[1]->ID(), "Default");
    EXPECT_EQ(Groups().MusicGroup(), groups[0]);
    // The first request for a name makes the group, the second returns the same pointer, and the
    // empty name gives null without making one: 2 initial groups plus "UI" are the 3 counted at
    // the end.
    tarnel::IAudioGroup* ui = Groups().GetGroup("UI");
    EXPECT_EQ(Groups().GetGroup("UI"), ui);
    EXPECT_EQ(Groups().GetGroup(""), nullptr);
    EXPECT_EQ(static_cast<tarnel::AudioGroupManager&>(Groups()).Groups().size(), 3u);
}

TEST_F(GroupTest, LookupsFindByIdAndClipInGroupOrder) {
    // The default group's sound starts first, so finding the music one below shows that group
    // order decides, not the order of playing.
    tarnel::IAudioStream& inDefault = AudioStream::Play(Clip("sounds/tone"), {.id = "theme"});
    tarnel::IAudioStream& inMusic =
        AudioStream::Play(Clip("sounds/tone"), {.group = Groups().MusicGroup(), .id = "theme"});
    EXPECT_EQ(Groups().GetStream("theme"), &inMusic) << "the music group is asked first";
    EXPECT_EQ(Groups().GetStreams("theme"), (tarnel::AudioStreams{&inMusic, &inDefault}));
    EXPECT_EQ(Groups().GetStreamsByClip(Clip("sounds/tone")).size(), 2u);
    EXPECT_EQ(Groups().DefaultGroup()->GetStreamByClip(Clip("sounds/tone")), &inDefault);
    EXPECT_EQ(Groups().GetStreamByClip("sounds/blip"), nullptr);

    // Callers of a group have to check the optional before using it, while the manager's result
    // can be iterated straight away.
    EXPECT_EQ(Groups().DefaultGroup()->GetStreams(""), std::nullopt) << "a group: an empty reference";
    EXPECT_TRUE(Groups().GetStreams("").empty()) << "the manager: an empty array";
    EXPECT_EQ(Groups().DefaultGroup()->GetStreamsByClip(engine::AudioClipRef{}), std::nullopt);
    EXPECT_EQ(Groups().GetStream(""), nullptr);
}

TEST_F(GroupTest, AnEleventhSoundAtOnceMakesTheSoundsPoolGrow) {
    EXPECT_EQ(StreamPool().AllItems().size(), 10u);
    for (int i = 0; i < 11; ++i) AudioStream::Play(Clip("sounds/tone"));
    // The pool grows by the one stream it lacked, from 10 to 11, and the new item takes the
    // zero-based number 10 in its name.
    EXPECT_EQ(StreamPool().AllItems().size(), 11u);
    EXPECT_EQ(StreamPool().AllItems().back()->Name(), "Pooled_AudioStream_Prefab_10");
    Frames(70);
    EXPECT_EQ(StreamPool().ActiveItems().size(), 0u);
    EXPECT_TRUE(Groups().GetStreamsByClip("sounds/tone").empty());
}

TEST_F(GroupTest, ServicesSurviveTheirSecondCopyAndASceneChange) {
    tarnel::IAudioGroupManager* first = tarnel::AudioGroupManager::Instance();
    engine::SceneObject& second = World().CreateObject("AudioGroupManager");
    second.AddComponent<tarnel::AudioGroupManager>();
    // A second manager switches off its own object and leaves the registered instance alone.
    EXPECT_FALSE(second.ActiveSelf());
    EXPECT_EQ(tarnel::AudioGroupManager::Instance(), first);
    WriteAsset("scenes/Other.json", R"({"objects": []})");
    // The new scene is empty, so whatever is found afterwards was carried over from before the
    // load.
    Engine().GetScenes().Load("Other");
    Frames(2);
    EXPECT_NE(World().Find("Pool_AudioStreams"), nullptr);
    EXPECT_NE(World().Find("AudioStream_Prefab"), nullptr);
    EXPECT_EQ(StreamPool().AllItems().size(), 10u);
}

}  // namespace
}  // namespace audio_tests
