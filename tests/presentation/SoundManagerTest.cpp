// The sound manager: channel use, the same-frame merge, music that plays on,
// the mixer (volume x fade factor, mute), fades and the saved volumes.
#include "presentation/SoundManager.h"

#include "core/GameManager.h"
#include "core/PlayerDataService.h"
#include "engine/Engine.h"
#include "engine/World.h"
#include "platform/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "presentation/ButtonSound.h"
#include "tests/support/FakeAudio.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Seventeen names, one more than the 16 channels, so that the last one can find them all busy. A
// clip's index is its position here: buttontap is 0 and buttonclose is 1.
const std::vector<std::string> kEffects = {"buttontap", "buttonclose", "e02", "e03", "e04", "e05", "e06", "e07", "e08",
                                           "e09",       "e10",         "e11", "e12", "e13", "e14", "e15", "e16"};

// Runs a real SoundManager on a fake audio device. Tests call the manager, step frames so that its
// mixer runs, and then read from the fake what reached the channels and the music source.
class SoundManagerTest : public ::testing::Test {
protected:
    SoundManagerTest() : engine(tp.clock, tp.mainThread) {
        audio.AddClips("Audio/SE", kEffects);
        audio.AddClips("Audio/BGM", {"DeforutoBGM", "CutivationBGM", "CollectionBGM"});
        audio.Install();
        // The clips are loaded while the component is being added, so the fake has to hold them
        // and be installed before this line.
        sound = &GameObject::Create("SoundManager").AddComponent<SoundManager>();
        engine.Frame();  // first frame: Start, and the mixer runs once
    }
    TestPlatform tp;
    FakeAudio audio;
    engine::Engine engine;
    SoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, LoadsBothFoldersAndFindsClipsByName) {
    EXPECT_EQ(audio.loadedFolders, (std::vector<std::string>{"Audio/SE", "Audio/BGM"}));
    EXPECT_EQ(sound->GetSeIndex("buttonclose"), 1);
    EXPECT_EQ(sound->GetBgmIndex("CollectionBGM"), 2);
    EXPECT_EQ(sound->Channels(), SoundManager::cNumChannel);
}

TEST_F(SoundManagerTest, LaterClipOfTheSameNameWins) {
    FakeAudio dup;
    dup.AddClips("Audio/SE", {"buttontap", "x", "buttontap"});
    // Clears the fixture's manager out of the world. With it still there, the new component would
    // count as a second copy, which removes itself and loads no clips.
    engine::World::Reset();
    dup.Install();
    auto& s = GameObject::Create("Sound2").AddComponent<SoundManager>();
    // The name sits at positions 0 and 2, and the lookup gives 2. The clip between them keeps its
    // own index 1, so duplicates are not squeezed out of the list.
    EXPECT_EQ(s.GetSeIndex("buttontap"), 2);
    EXPECT_EQ(s.GetSeIndex("x"), 1);
}

TEST_F(SoundManagerTest, SameClipInOneFrameIsStartedOnce) {
    SoundManager::Handle* a = sound->PlaySe("buttontap");
    SoundManager::Handle* b = sound->PlaySe("buttontap");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(audio.ChannelsPlaying("buttontap"), 1);
    EXPECT_EQ(audio.effectStarts, 1);

    // A new frame ends the merge. The first sound still holds channel 0, so the next start of the
    // same clip gets another channel and another handle.
    engine.Frame();
    SoundManager::Handle* c = sound->PlaySe("buttontap");
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, a);
    EXPECT_EQ(audio.ChannelsPlaying("buttontap"), 2);
}

TEST_F(SoundManagerTest, DifferentClipsInOneFrameTakeTheirOwnChannels) {
    SoundManager::Handle* tap = sound->PlaySe("buttontap");
    SoundManager::Handle* close = sound->PlaySe("buttonclose");
    ASSERT_NE(tap, nullptr);
    ASSERT_NE(close, nullptr);
    EXPECT_NE(tap, close);
    // Channels are handed out from the lowest free number up, which is why other tests can name
    // channel 0 directly.
    EXPECT_EQ(audio.EffectClip(0).name, "buttontap");
    EXPECT_EQ(audio.EffectClip(1).name, "buttonclose");
}

TEST_F(SoundManagerTest, SeventeenthEffectIsDroppedUntilAChannelIsFree) {
    std::set<SoundManager::Handle*> handles;
    for (int i = 0; i < 16; ++i) {
        // Sixteen different clips are needed to fill the channels, because repeats of one clip
        // within this frame would be merged into a single start.
        SoundManager::Handle* h = sound->PlaySe(kEffects[static_cast<size_t>(i)]);
        ASSERT_NE(h, nullptr) << i;
        handles.insert(h);
    }
    EXPECT_EQ(handles.size(), 16u);
    // A full set of channels gives a null handle and cuts off no running sound, so callers have to
    // check the result before using it.
    EXPECT_EQ(sound->PlaySe("e16"), nullptr);
    EXPECT_EQ(audio.BusyChannels(), 16);
    EXPECT_EQ(audio.ChannelsPlaying("e16"), 0);

    // Channels 5 and 9 finish; the first free one in channel order is taken,
    // its handle is reset for the new sound, and it is the same handle object.
    engine.Frame();
    sound->SeHandle(5).volume = 0.2f;
    sound->SeHandle(5).fadeSpeed = 3;
    // Channel 9 ends before channel 5 on purpose: the reuse below goes by channel number, not by
    // which one has been free longest.
    audio.FinishEffect(9);
    audio.FinishEffect(5);
    SoundManager::Handle* h = sound->PlaySe("e16");
    EXPECT_EQ(h, &sound->SeHandle(5));
    EXPECT_EQ(audio.EffectClip(5).name, "e16");
    EXPECT_FLOAT_EQ(h->volume, 1.0f);
    EXPECT_FLOAT_EQ(h->fadeSpeed, 1.0f);
    EXPECT_EQ(h->frame, sound->FrameCounter());
    // e15 is still playing on channel 15, but it was started in an earlier frame, so it is not
    // merged and takes the free channel 9.
    EXPECT_EQ(sound->PlaySe("e15"), &sound->SeHandle(9));
    // Channels 5 and 9 are taken again, so all 16 are busy once more and the sound is dropped.
    EXPECT_EQ(sound->PlaySe("e14"), nullptr);
}

TEST_F(SoundManagerTest, AFinishedClipOnAChannelIsNotMergedInALaterFrame) {
    SoundManager::Handle* first = sound->PlaySe("buttontap");
    engine.Frame();
    audio.FinishEffect(0);  // it keeps its clip after playing to the end
    SoundManager::Handle* again = sound->PlaySe("buttontap");
    EXPECT_EQ(again, first);  // channel 0 is free again, and is reused
    EXPECT_EQ(audio.effectStarts, 2);
}

TEST_F(SoundManagerTest, BadIndicesAndNamesPlayNothing) {
    struct Case {
        const char* what;
        // The std::function wrapper lets index calls and name calls, for effects and for music,
        // share one table.
        std::function<SoundManager::Handle*()> call;
    };
    const Case cases[] = {
        {"se -1", [&] { return sound->PlaySe(-1); }},
        {"se past the end", [&] { return sound->PlaySe(static_cast<int>(kEffects.size())); }},
        {"se unknown name", [&] { return sound->PlaySe("nosuchclip"); }},
        {"bgm -1", [&] { return sound->PlayBgm(-1); }},
        {"bgm past the end", [&] { return sound->PlayBgm(3); }},
        {"bgm unknown name", [&] { return sound->PlayBgm("NoSuchBGM"); }},
    };
    // Bad input ends in a null handle and starts nothing. With 17 effects and 3 music clips, the
    // indices 17 and 3 are the first ones out of range.
    for (const auto& c : cases) EXPECT_EQ(c.call(), nullptr) << c.what;
    EXPECT_EQ(audio.effectStarts, 0);
    EXPECT_EQ(audio.musicStarts, 0);
    EXPECT_TRUE(tp.log.Contains("nosuchclip"));
    EXPECT_TRUE(tp.log.Contains("NoSuchBGM"));
}

TEST_F(SoundManagerTest, SameMusicPlaysOnAndStopStartsItOver) {
    SoundManager::Handle* h = sound->PlayBgm("DeforutoBGM");
    ASSERT_EQ(h, &sound->BgmHandle());
    EXPECT_TRUE(sound->IsBgmPlaying());
    EXPECT_TRUE(audio.musicLoops);
    EXPECT_EQ(audio.musicStarts, 1);

    engine.Frame();
    // Stands for a fade left part of the way. Asking again for the track that is already on must
    // not jump it back to full volume.
    h->volume = 0.4f;
    EXPECT_EQ(sound->PlayBgm("DeforutoBGM"), h);
    EXPECT_EQ(audio.musicStarts, 1);   // not restarted
    EXPECT_FLOAT_EQ(h->volume, 0.4f);  // fade factor untouched

    sound->StopBgm();
    EXPECT_FALSE(sound->IsBgmPlaying());
    // Stopping also takes the clip off the source. That makes the next request for the same track
    // a fresh start with a reset handle instead of a continuation.
    EXPECT_FALSE(audio.MusicClip().IsValid());
    EXPECT_EQ(sound->PlayBgm("DeforutoBGM"), h);
    EXPECT_EQ(audio.musicStarts, 2);
    EXPECT_FLOAT_EQ(h->volume, 1.0f);
    EXPECT_EQ(h->frame, sound->FrameCounter());

    EXPECT_EQ(sound->PlayBgm("CollectionBGM"), h);
    EXPECT_EQ(audio.musicStarts, 3);
    EXPECT_EQ(audio.MusicClip().name, "CollectionBGM");
}

TEST_F(SoundManagerTest, MusicStillOnTheSourceIsNotRestartedEvenWhenItHasEnded) {
    sound->PlayBgm("CutivationBGM");
    audio.FinishMusic();
    // The check looks at which clip is on the source, not at whether it still plays. Effects
    // differ: a finished effect clip is started again in a later frame.
    sound->PlayBgm("CutivationBGM");
    EXPECT_EQ(audio.musicStarts, 1);
}

TEST_F(SoundManagerTest, MixerMultipliesSettingAndFadeFactorFromTheNextFrame) {
    struct Case {
        float bgm, bgmFade, se, seFade;
    };
    // The first case gives music 0.5 x 0.5 = 0.25, the second gives music 0.25 and effects 0.8 x
    // 0.5 = 0.4. The last two bring a zero once from the setting and once from the fade factor.
    const Case cases[] = {{0.5f, 0.5f, 1, 1}, {1, 0.25f, 0.8f, 0.5f}, {0, 1, 0.3f, 1}, {1, 1, 1, 0}};
    sound->PlayBgm("DeforutoBGM");
    SoundManager::Handle* se = sound->PlaySe("buttontap");
    ASSERT_NE(se, nullptr);
    for (const auto& c : cases) {
        sound->Volume().bgm = c.bgm;
        sound->Volume().se = c.se;
        sound->BgmHandle().volume = c.bgmFade;
        se->volume = c.seFade;
        // Settings and handle volumes are plain values until the mixer runs in a frame and writes
        // their product to the sources.
        engine.Frame();
        EXPECT_FLOAT_EQ(audio.MusicVolume(), c.bgm * c.bgmFade);
        EXPECT_FLOAT_EQ(audio.EffectVolume(0), c.se * c.seFade);
        EXPECT_FLOAT_EQ(audio.EffectVolume(1), c.se);  // idle channels follow the setting too
    }
}

TEST_F(SoundManagerTest, MuteSilencesEverySourceAndClearingRestores) {
    sound->PlayBgm("DeforutoBGM");
    sound->PlaySe("buttontap");
    sound->Volume().mute = true;
    EXPECT_FALSE(audio.MusicMuted());  // applied by the mixer, after the frame
    engine.Frame();
    EXPECT_TRUE(audio.MusicMuted());
    // Idle channels are muted as well, so a sound started on one of them during the mute is silent
    // from the beginning.
    for (int ch = 0; ch < FakeAudio::kChannels; ++ch) EXPECT_TRUE(audio.EffectMuted(ch)) << ch;
    sound->Volume().mute = false;
    engine.Frame();
    EXPECT_FALSE(audio.MusicMuted());
    for (int ch = 0; ch < FakeAudio::kChannels; ++ch) EXPECT_FALSE(audio.EffectMuted(ch)) << ch;
}

TEST_F(SoundManagerTest, FadeOutLandsOnZeroAndFadeInOnOne) {
    SoundManager::Handle* h = sound->PlayBgm("DeforutoBGM");
    h->fadeSpeed = 2;  // per second: half a second to silence
    // The fade is a routine that changes the handle's volume by fadeSpeed x frame time. At 2 per
    // second and 60 frames per second a step is 1/30, so the volume is about 0.967 right after
    // this call.
    h->FadeOut();
    EXPECT_NEAR(h->volume, 1.0f - 2.0f / 60.0f, 1e-5);  // the first step runs at once
    engine.RunFor(0.25);
    EXPECT_GT(h->volume, 0.0f);
    // A quarter of a second at speed 2 takes off about 0.5 more, which leaves roughly 0.47. The
    // bounds are loose so that a frame more or less does not matter.
    EXPECT_LT(h->volume, 0.6f);
    engine.RunFor(0.5);
    // The half second is longer than the fade needs. The exact comparison shows that the last step
    // is held at zero and does not go below it.
    EXPECT_EQ(h->volume, 0.0f);
    EXPECT_EQ(audio.MusicVolume(), 0.0f);

    h->FadeIn();
    engine.RunFor(0.75);
    EXPECT_EQ(h->volume, 1.0f);
    EXPECT_EQ(audio.MusicVolume(), 1.0f);
}

TEST_F(SoundManagerTest, FadeInAtFullVolumeEndsAtOnce) {
    SoundManager::Handle* h = sound->PlayBgm("DeforutoBGM");
    // Counting the world's routines before and after shows that a fade with nothing to do leaves
    // no routine running.
    const size_t before = engine::World::Current().RoutineCount();
    h->FadeIn();
    EXPECT_EQ(h->volume, 1.0f);
    EXPECT_EQ(engine::World::Current().RoutineCount(), before);
}

TEST_F(SoundManagerTest, AFadeOutDoesNotFollowTheHandleToItsNextSound) {
    SoundManager::Handle* h = sound->PlayBgm("DeforutoBGM");
    h->FadeOut();
    // At the default speed of 1 per second the volume is now near 0.8, so the fade is still
    // running when the track changes.
    engine.RunFor(0.2);
    sound->PlayBgm("CollectionBGM");  // new track: fresh handle parameters
    engine.RunFor(1.0);
    // One second is enough for the old fade to reach zero had it gone on, so a full volume here
    // proves that the new sound ended it.
    EXPECT_EQ(h->volume, 1.0f);
    EXPECT_EQ(audio.MusicVolume(), 1.0f);

    SoundManager::Handle* se = sound->PlaySe("buttontap");
    se->FadeOut();
    audio.FinishEffect(0);
    engine.Frame();
    // The finished effect frees channel 0, so the second clip gets the very handle whose fade was
    // still running.
    EXPECT_EQ(sound->PlaySe("buttonclose"), se);
    engine.RunFor(1.0);
    EXPECT_EQ(se->volume, 1.0f);
}

TEST_F(SoundManagerTest, StopSeEmptiesEveryChannel) {
    sound->PlaySe("buttontap");
    sound->PlaySe("buttonclose");
    sound->StopSe();
    EXPECT_EQ(audio.BusyChannels(), 0);
    EXPECT_FALSE(audio.EffectClip(0).IsValid());
    // Emptied, so the same clip in the same frame starts again.
    EXPECT_NE(sound->PlaySe("buttontap"), nullptr);
    // Two starts before the stop and one after it make three. Without emptying the channel, the
    // last call would have been merged with the first buttontap.
    EXPECT_EQ(audio.effectStarts, 3);
}

TEST_F(SoundManagerTest, SavedVolumesReachTheMixerOnceTheRecordIsRead) {
    engine.Frame();
    EXPECT_FLOAT_EQ(sound->Volume().bgm, 1.0f);  // no record read yet: defaults
    auto& data = SVC::PlayerData();
    data.Main.BGMVolume = 0.3f;
    data.Main.SEVolume = 0.6f;
    data.SavePlayerData();
    // The record in memory is replaced by a default one, so 0.3 and 0.6 can only come back through
    // the load below.
    data.Main = PlayerDataEntity();
    data.LoadPlayerDataOnAwake();
    ASSERT_TRUE(data.Main.IsInited);
    engine.Frame();
    // The manager takes over the saved values during a frame once the record is marked as read,
    // not at the moment of loading.
    EXPECT_FLOAT_EQ(sound->Volume().bgm, 0.3f);
    EXPECT_FLOAT_EQ(sound->Volume().se, 0.6f);
    sound->PlayBgm("DeforutoBGM");
    engine.Frame();
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.3f);

    // From then on the options popup owns the setting.
    sound->Volume().bgm = 0.9f;
    // The saved values are copied only once. If they were copied each frame, this frame would put
    // 0.3 back over the player's choice.
    engine.Frame();
    EXPECT_FLOAT_EQ(sound->Volume().bgm, 0.9f);
}

TEST_F(SoundManagerTest, ACopyInALaterSceneRemovesOnlyItsComponent) {
    SceneManager::RegisterScene("Next", 1, [] { GameObject::Create("Sound2").AddComponent<SoundManager>(); });
    SceneManager::LoadScene("Next");
    // LoadScene only asks for the change. It is applied here by hand so that the new scene's
    // SoundManager exists before the next frame.
    engine::World::Current().ApplyPendingSceneChange();
    engine.Frame();
    // The first manager outlives the scene change and stays the instance, so pointers to it and
    // music in progress remain valid.
    EXPECT_EQ(SoundManager::Instance(), sound);
    EXPECT_EQ(GameObject::FindObjectsOfType<SoundManager>().size(), 1u);
    // Only the extra component goes. Its object stays, since it may carry other components that
    // the scene needs.
    ASSERT_NE(GameObject::Find("Sound2"), nullptr);
    EXPECT_EQ(audio.loadedFolders.size(), 2u);  // the copy loaded nothing
    EXPECT_NE(sound->PlaySe("buttontap"), nullptr);
}

TEST_F(SoundManagerTest, ButtonsPlayTheirEffectOnClick) {
    struct Case {
        ButtonSoundType type;
        const char* clip;
    };
    for (const Case& c :
         {Case{ButtonSoundType::buttontap, "buttontap"}, Case{ButtonSoundType::buttonclose, "buttonclose"}}) {
        auto& obj = GameObject::Create(std::string("Button_") + c.clip, nullptr, true);
        obj.AddComponent<Image>();
        auto& button = obj.AddComponent<Button>();
        // The type is set after the component has been added, which is early enough because
        // nothing is hooked to the button before the first frame.
        obj.AddComponent<ButtonSound>()._type = c.type;
        engine.Frame();  // the listener is added on the first frame
        EXPECT_EQ(audio.ChannelsPlaying(c.clip), 0);
        ASSERT_TRUE(button.Click());
        EXPECT_EQ(audio.ChannelsPlaying(c.clip), 1) << c.clip;
        EXPECT_EQ(button.onClick.ListenerCount(), 1);
    }
}

TEST_F(SoundManagerTest, ARemovedButtonSoundTakesItsListenerAlong) {
    auto& obj = GameObject::Create("Button", nullptr, true);
    auto& button = obj.AddComponent<Button>();
    auto& bs = obj.AddComponent<ButtonSound>();
    engine.Frame();
    // Only the ButtonSound is destroyed while the button lives on. A listener left behind would
    // call into a component that no longer exists.
    GameObject::Destroy(&bs);
    engine.Frame();
    EXPECT_EQ(button.onClick.ListenerCount(), 0);
    button.Click();
    EXPECT_EQ(audio.effectStarts, 0);
}

TEST(SoundVolumeTest, ResetRestoresTheDefaults) {
    // Every field is moved away from its default first, so a field that Reset forgets would be
    // caught.
    SoundVolume v;
    v.bgm = 0.1f;
    v.se = 0.2f;
    v.mute = true;
    v.Reset();
    EXPECT_EQ(v.bgm, 1.0f);
    EXPECT_EQ(v.se, 1.0f);
    EXPECT_FALSE(v.mute);
}

}  // namespace
