/*
 * Exercises clip loading, playback, volumes and sound header parsing, using small WAV files
 * written to disk for the run. The fixture builds an AudioSystem on a temporary folder; its tests
 * load a folder into clips, hand those to the music source or an effect channel, then step Update
 * and ask what still plays. Playing time is the sum of the steps given to Update, so nothing waits
 * on a real clock. Header reading is also tested directly, on generated, damaged and shipped
 * files. The last test replaces the output with a probe that records the volumes sent to it.
 */
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullOutput.h"
#include "engine/audio/SoundFileHeader.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {
namespace fs = std::filesystem;
using engine::AudioSystem;

// A silent 16-bit mono WAV of the given length, with an extra chunk before the data.
void WriteWav(const std::string& path, double seconds, uint32_t rate = 8000) {
    fs::create_directories(fs::path(path).parent_path());
    // Two bytes per sample: 0.25 s at 8000 Hz is 2000 samples, so 4000 bytes.
    uint32_t data = static_cast<uint32_t>(seconds * rate) * 2;
    std::ofstream f(path, std::ios::binary);
    // Bytes go out lowest first whatever the host's byte order, as WAV requires.
    auto u32 = [&](uint32_t v) { f.put(v & 0xff).put((v >> 8) & 0xff).put((v >> 16) & 0xff).put((v >> 24) & 0xff); };
    auto u16 = [&](uint16_t v) { f.put(v & 0xff).put((v >> 8) & 0xff); };
    f << "RIFF";
    // Counts everything after this field: 36 for the usual headers, 12 for the LIST chunk with its
    // padding, then the samples.
    u32(36 + 12 + data);
    f << "WAVE"
      << "fmt ";
    u32(16);
    u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    f << "LIST";
    // The size leaves out the padding byte, so a reader must round 3 up to 4 when skipping;
    // otherwise it lands one byte short of "data" and finds no length.
    u32(3);
    f << "abc" << '\0';  // odd size, padded
    f << "data";
    u32(data);
    for (uint32_t i = 0; i < data; ++i) f.put(0);
}

class AudioSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Written in the opposite order to the one the tests expect, so a pass shows that the
        // clips are sorted by name and not by creation.
        WriteWav(root.File("audio/SE/buttontap.wav"), 0.25);
        WriteWav(root.File("audio/SE/buttonclose.wav"), 0.5);
        WriteWav(root.File("audio/BGM/DeforutoBGM.wav"), 2.0);
        WriteWav(root.File("audio/BGM/CollectionBGM.wav"), 1.0);
        // Must not turn into a clip: the folder is still expected to yield two. The temporary
        // stream closes at the end of the statement, before the audio system is built.
        std::ofstream(root.File("audio/SE/notes.txt")) << "not a sound";
        audio = std::make_unique<AudioSystem>(AudioSystem::Options{root.Path(), true});
    }
    // Members are destroyed in reverse order, so the audio system goes first, while its folder and
    // the platform that holds the log still exist.
    TestPlatform platform;
    TempDir root;
    std::unique_ptr<AudioSystem> audio;
};

TEST_F(AudioSystemTest, ClipsOfAFolderByNameInFileOrderWithTheirLength) {
    // The folder was written as "audio/SE", so on a case-sensitive file system the lookup has to
    // bridge the difference in case.
    auto se = audio->LoadClips("Audio/SE");
    ASSERT_EQ(se.size(), 2u);
    EXPECT_EQ(se[0].name, "buttonclose");
    EXPECT_EQ(se[1].name, "buttontap");
    EXPECT_NEAR(se[0].length, 0.5, 1e-6);
    EXPECT_NEAR(se[1].length, 0.25, 1e-6);
    auto again = audio->LoadClips("Audio/SE/");
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0], se[0]) << "loading a folder twice gives the same clips";
    auto bgm = audio->LoadClips("Audio/BGM");
    ASSERT_EQ(bgm.size(), 2u);
    EXPECT_NE(bgm[0].id, se[0].id);
}

TEST_F(AudioSystemTest, AMissingOrUnsafeFolderGivesNoClips) {
    EXPECT_TRUE(audio->LoadClips("Audio/Voice").empty());
    EXPECT_TRUE(platform.log.Contains("Audio/Voice"));
    // The files behind this path exist, yet a path that climbs out of the root is refused, as is
    // an absolute one.
    EXPECT_TRUE(audio->LoadClips("../audio/SE").empty());
    EXPECT_TRUE(audio->LoadClips("/tmp").empty());
    EXPECT_GE(platform.log.Count(LogLevel::Error), 2);
}

TEST_F(AudioSystemTest, MusicPlaysUntilStoppedAndTheSourceRemembersItsClip) {
    auto bgm = audio->LoadClips("Audio/BGM");
    EXPECT_FALSE(audio->IsMusicPlaying());
    EXPECT_FALSE(audio->MusicClip().IsValid());
    audio->PlayMusic(bgm[1]);  // DeforutoBGM, looping
    EXPECT_TRUE(audio->IsMusicPlaying());
    EXPECT_EQ(audio->MusicClip().name, "DeforutoBGM");
    // 600 steps of 1/60 s cover the 2 s clip five times over.
    for (int i = 0; i < 600; ++i) audio->Update(1.0 / 60);  // ten seconds: a loop goes on
    EXPECT_TRUE(audio->IsMusicPlaying());
    audio->PlayMusic(bgm[0]);
    EXPECT_EQ(audio->MusicClip().name, "CollectionBGM");
    audio->StopMusic();
    EXPECT_FALSE(audio->IsMusicPlaying());
    EXPECT_FALSE(audio->MusicClip().IsValid());
}

TEST_F(AudioSystemTest, MusicThatDoesNotLoopEndsAndAFadeOutEndsAfterItsTime) {
    auto bgm = audio->LoadClips("Audio/BGM");
    audio->PlayMusic(bgm[0], false);  // one second
    // 50 steps are 0.83 s, inside the 1 s clip; the next 20 bring the total to 1.17 s, past its
    // end.
    for (int i = 0; i < 50; ++i) audio->Update(1.0 / 60);
    EXPECT_TRUE(audio->IsMusicPlaying());
    for (int i = 0; i < 20; ++i) audio->Update(1.0 / 60);
    EXPECT_FALSE(audio->IsMusicPlaying());

    // This one loops, so only the fade can end it.
    audio->PlayMusic(bgm[1]);
    audio->StopMusic(0.5f);
    EXPECT_TRUE(audio->IsMusicPlaying()) << "still fading";
    // 31 steps give 0.517 s. Thirty would add up to just about 0.5 s, where rounding could decide
    // the result.
    for (int i = 0; i < 31; ++i) audio->Update(1.0 / 60);
    EXPECT_FALSE(audio->IsMusicPlaying());
}

TEST_F(AudioSystemTest, EffectsPlayForTheirLengthOnTheirChannel) {
    auto se = audio->LoadClips("Audio/SE");
    EXPECT_EQ(audio->EffectChannels(), 16);
    // Channels 0 and 15 are the two ends of the valid range. After 0.3 s the first clip is over
    // while the second has 0.2 s left.
    audio->PlayEffect(0, se[1]);   // 0.25 s
    audio->PlayEffect(15, se[0]);  // 0.5 s
    EXPECT_TRUE(audio->IsEffectPlaying(0));
    EXPECT_TRUE(audio->IsEffectPlaying(15));
    EXPECT_FALSE(audio->IsEffectPlaying(1));
    for (int i = 0; i < 18; ++i) audio->Update(1.0 / 60);  // 0.3 s
    EXPECT_FALSE(audio->IsEffectPlaying(0));
    EXPECT_TRUE(audio->IsEffectPlaying(15));
    EXPECT_EQ(audio->EffectClip(0).name, "buttontap") << "a channel keeps its clip after playing to the end";
    // Stopping also clears the clip, unlike playing to the end, which leaves it on the channel.
    audio->StopEffect(15);
    EXPECT_FALSE(audio->IsEffectPlaying(15));
    EXPECT_FALSE(audio->EffectClip(15).IsValid());
    // Out-of-range channels do nothing.
    audio->PlayEffect(16, se[0]);
    audio->PlayEffect(-1, se[0]);
    EXPECT_FALSE(audio->IsEffectPlaying(16));
    EXPECT_FALSE(audio->EffectClip(-1).IsValid());
}

TEST_F(AudioSystemTest, VolumesAndMuteAreKeptPerSource) {
    audio->SetMusicVolume(0.25f);
    audio->SetMusicMute(true);
    audio->SetEffectVolume(3, 0.5f);
    audio->SetEffectMute(4, true);
    // Volumes are clamped to 0..1, so 7 reads back as 1 and -1 as 0.
    audio->SetEffectVolume(5, 7.0f);
    audio->SetEffectVolume(6, -1.0f);
    EXPECT_FLOAT_EQ(audio->MusicVolume(), 0.25f);
    EXPECT_TRUE(audio->MusicMuted());
    EXPECT_FLOAT_EQ(audio->EffectVolume(3), 0.5f);
    // Channel 4 is muted but still reports full volume: mute is kept apart from the volume and
    // does not overwrite it.
    EXPECT_FLOAT_EQ(audio->EffectVolume(4), 1.0f);
    EXPECT_TRUE(audio->EffectMuted(4));
    EXPECT_FALSE(audio->EffectMuted(3));
    EXPECT_FLOAT_EQ(audio->EffectVolume(5), 1.0f);
    EXPECT_FLOAT_EQ(audio->EffectVolume(6), 0.0f);
}

TEST_F(AudioSystemTest, AClipOfAnotherAudioSystemOrNoneIsRefused) {
    AudioClip none;
    audio->PlayMusic(none);
    // Name and length look plausible, but no folder has been loaded here, so id 99 was never given
    // out.
    audio->PlayEffect(0, AudioClip{"ghost", 99, 1.0});
    EXPECT_FALSE(audio->IsMusicPlaying());
    EXPECT_FALSE(audio->IsEffectPlaying(0));
    EXPECT_GE(platform.log.Count(LogLevel::Error), 2);
}

TEST(AudioSystem, TheDummyDriverGivesTheSilentOutput) {
    TestPlatform platform;
    // Set before the AudioSystem exists, so its choice of output is made with the dummy driver in
    // force. The final 1 overwrites a value already in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioSystem audio(AudioSystem::Options{"/nonexistent", false});
    EXPECT_TRUE(audio.IsSilent());
}

TEST(AudioSystem, WavLengthReadsTheHeader) {
    TestPlatform platform;
    TempDir dir;
    WriteWav(dir.File("a.wav"), 1.5, 22050);
    // 33075 samples make 66150 bytes; at 44100 bytes per second that is 1.5 s.
    EXPECT_NEAR(AudioSystem::WavLength(dir.File("a.wav")), 1.5, 1e-6);
    // The right signature but no complete chunk after it. Such a file and a missing one both give
    // 0 instead of throwing.
    std::ofstream(dir.File("b.wav")) << "RIFF....WAVEjunk";
    EXPECT_EQ(AudioSystem::WavLength(dir.File("b.wav")), 0);
    EXPECT_EQ(AudioSystem::WavLength(dir.File("missing.wav")), 0);
}
}  // namespace

namespace {
using engine::SoundFileHeader;

TEST(SoundFileHeader, TheShippedOggFilesAreReadWithTheirLength) {
    const SoundFileHeader music = SoundFileHeader::Read(std::string(TAVLO_ASSET_DIR) + "/audio/BGM/DeforutoBGM.ogg");
    ASSERT_TRUE(music.ok) << music.reason;
    EXPECT_EQ(music.format, "ogg");
    EXPECT_EQ(music.channels, 2);
    EXPECT_EQ(music.sampleRate, 44100);
    // Lengths are held to bounds, so a shipped file may be trimmed or encoded again, while channel
    // counts and the music's sample rate must stay as they are.
    EXPECT_GT(music.seconds, 20.0);
    const SoundFileHeader tap = SoundFileHeader::Read(std::string(TAVLO_ASSET_DIR) + "/audio/SE/buttontap.ogg");
    ASSERT_TRUE(tap.ok) << tap.reason;
    EXPECT_EQ(tap.channels, 1);
    EXPECT_GT(tap.seconds, 0.01);
    EXPECT_LT(tap.seconds, 5.0);
}

TEST_F(AudioSystemTest, AFileWithABadHeaderIsRefusedBeforeTheMixerSeesIt) {
    // A WAV claiming no channels next to the good ones, and an "ogg" that is not one.
    {
        // The enclosing block closes the stream, so the bytes are on disk before Read opens the
        // file.
        std::ofstream f(root.File("audio/SE/broken.wav"), std::ios::binary);
        const unsigned char h[] = {'R', 'I', 'F', 'F', 36, 0, 0,   0,   'W', 'A',  'V',  'E', 'f', 'm', 't',
                                   ' ', 16,  0,   0,   0,  1, 0,   0,   0,   0x40, 0x1f, 0,   0,   0,   0,
                                   0,   0,   0,   0,   16, 0, 'd', 'a', 't', 'a',  0,    0,   0,   0};
        f.write(reinterpret_cast<const char*>(h), sizeof h);
    }
    std::ofstream(root.File("audio/SE/fake.ogg")) << "OggS but nothing after it";
    EXPECT_FALSE(SoundFileHeader::Read(root.File("audio/SE/broken.wav")).ok);
    EXPECT_EQ(SoundFileHeader::Read(root.File("audio/SE/broken.wav")).reason, "it has 0 channels");
    // One bad file costs only itself: the good clips beside it still load, in the same order.
    auto se = audio->LoadClips("Audio/SE");
    ASSERT_EQ(se.size(), 2u);
    EXPECT_EQ(se[0].name, "buttonclose");
    EXPECT_EQ(se[1].name, "buttontap");
    EXPECT_TRUE(platform.log.Contains("broken.wav is refused: it has 0 channels"));
    EXPECT_TRUE(platform.log.Contains("fake.ogg is refused"));
}
}  // namespace

namespace {
// Keeps the volumes the audio system hands to the output.
class VolumeProbe final : public engine::AudioOutput {
public:
    // Starts outside 0..1, so a later 0 can only come from a call.
    float music = -1;
    // Starts at 0, so the 1 found on channel 3 at the end shows that untouched channels are sent
    // their volume too.
    float effect[AudioSystem::kEffectChannels] = {};
    bool IsSilent() const override { return true; }
    int Channels() const override { return AudioSystem::kEffectChannels; }
    bool PlayMusic(const engine::ClipFile&, bool, double) override { return true; }
    void StopMusic(double) override {}
    bool MusicPlaying() const override { return false; }
    void SetMusicVolume(float v) override { music = v; }
    bool PlayEffect(int, const engine::ClipFile&) override { return true; }
    void StopEffect(int) override {}
    bool EffectPlaying(int) const override { return false; }
    void SetEffectVolume(int channel, float v) override { effect[channel] = v; }
    void Update(double) override {}
};

TEST(AudioSystem, WhileSuspendedEverySourceIsSilentAndTheGameVolumesComeBackAfter) {
    TestPlatform platform;
    auto probe = std::make_unique<VolumeProbe>();
    // Taken before the move empties probe. The audio system then owns the object, so this pointer
    // is good only while audio lives.
    VolumeProbe* out = probe.get();
    AudioSystem audio("", std::move(probe));
    audio.SetMusicVolume(0.5f);
    audio.SetEffectVolume(2, 0.75f);
    audio.SetSuspended(true);
    EXPECT_EQ(out->music, 0.0f);
    EXPECT_EQ(out->effect[2], 0.0f);
    // The game's mixer sets its volumes every frame; they must not unmute a minimised window.
    audio.SetMusicVolume(0.8f);
    audio.SetEffectMute(2, false);
    audio.SetEffectVolume(2, 0.6f);
    EXPECT_EQ(out->music, 0.0f);
    EXPECT_EQ(out->effect[2], 0.0f);
    // The getter reports what the game asked for, although the output is held at 0.
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.8f);
    audio.SetSuspended(false);
    // Resuming sends the values set during the suspension, 0.8 and 0.6, not the 0.5 and 0.75 from
    // before it.
    EXPECT_FLOAT_EQ(out->music, 0.8f);
    EXPECT_FLOAT_EQ(out->effect[2], 0.6f);
    EXPECT_FLOAT_EQ(out->effect[3], 1.0f);
}
}  // namespace
