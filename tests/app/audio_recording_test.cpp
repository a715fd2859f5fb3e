// Recording what the mixer plays: a WAV file a person can measure, of the right length,
// never wrapped or clipped by the writer, and from the real command line with no device.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/options.h"
#include "engine/backend/sdl/audio_recorder.h"
#include "engine/backend/sdl/wav_writer.h"
#include "engine/core/world.h"
#include "test_util.h"

using engine::sdl::AudioRecorder;
using engine::sdl::WavWriter;

namespace {

// The header fields as found in the file, plus the samples. When ok is false the file was too
// short for a header, and just file_size has been filled in.
struct Wav {
    bool ok = false;
    std::string riff, wave, fmt, data;
    std::uint32_t riff_size = 0, fmt_size = 0, rate = 0, byte_rate = 0, data_size = 0;
    std::uint16_t format = 0, channels = 0, block = 0, bits = 0;
    std::vector<std::int16_t> samples;
    std::size_t file_size = 0;
};

// Reads a little-endian number by starting at its last byte and shifting. The bytes 0x44 0xAC give
// 0xAC, then 0xAC44, which is 44100. The caller must make sure that the bytes exist and that there
// are at most four.
std::uint32_t le(const std::vector<unsigned char>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    return v;
}

// Reads the file byte by byte, as a measuring tool would, without trusting our own writer.
Wav read_wav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Wav w;
    w.file_size = b.size();
    // The fixed offsets below reach up to byte 43, so a shorter file is returned with ok still
    // false.
    if (b.size() < 44) return w;
    const auto str = [&](std::size_t at) {
        return std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
    };
    w.riff = str(0);
    w.riff_size = le(b, 4, 4);
    w.wave = str(8);
    w.fmt = str(12);
    w.fmt_size = le(b, 16, 4);
    w.format = static_cast<std::uint16_t>(le(b, 20, 2));
    w.channels = static_cast<std::uint16_t>(le(b, 22, 2));
    w.rate = le(b, 24, 4);
    w.byte_rate = le(b, 28, 4);
    w.block = static_cast<std::uint16_t>(le(b, 32, 2));
    w.bits = static_cast<std::uint16_t>(le(b, 34, 2));
    w.data = str(36);
    w.data_size = le(b, 40, 4);
    // Reads to the end of the file and not to data_size, so comparing the two later is a real
    // check of the header. An odd last byte is dropped here and shows up in the file size check.
    for (std::size_t at = 44; at + 1 < b.size(); at += 2)
        w.samples.push_back(static_cast<std::int16_t>(static_cast<std::uint16_t>(le(b, at, 2))));
    w.ok = true;
    return w;
}

// A failed ASSERT here leaves this helper but not the test that called it.
void expect_mono_pcm16(const Wav& w, std::uint32_t rate) {
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(w.riff, "RIFF");
    EXPECT_EQ(w.wave, "WAVE");
    EXPECT_EQ(w.fmt, "fmt ");
    EXPECT_EQ(w.fmt_size, 16u);
    EXPECT_EQ(w.format, 1u);
    EXPECT_EQ(w.channels, 1u);
    EXPECT_EQ(w.rate, rate);
    EXPECT_EQ(w.byte_rate, rate * 2);
    EXPECT_EQ(w.block, 2u);
    EXPECT_EQ(w.bits, 16u);
    EXPECT_EQ(w.data, "data");
    EXPECT_EQ(w.data_size, w.samples.size() * 2);
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes. For 1333
    // samples the data is 2666 bytes, the RIFF size 2702 and the file 2710.
    EXPECT_EQ(w.riff_size, 36 + w.data_size);
    EXPECT_EQ(w.file_size, 44 + w.data_size);
}

std::string temp_file(const std::string& name) { return test_util::temp_dir("wav") + "/" + name; }

double rms(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) / 32767.0 : 0.0;
}

}  // namespace

TEST(WavWriter, HeaderAndLengthDescribeTheSamplesWritten) {
    const std::string path = temp_file("plain.wav");
    WavWriter w;
    std::string error;
    ASSERT_TRUE(w.open(path, 22050, error)) << error;
    // Two writes of different length and sign show that the second follows the first: 1000 + 333
    // makes 1333 samples, with index 1332 the last of b.
    std::vector<float> a(1000, 0.5f), b(333, -0.25f);
    w.write(a.data(), a.size());
    w.write(b.data(), b.size());
    ASSERT_TRUE(w.close(error)) << error;
    const Wav got = read_wav(path);
    expect_mono_pcm16(got, 22050);
    ASSERT_EQ(got.samples.size(), 1333u);
    // Half of 32767 is 16383.5 and a minus quarter is -8191.75, so these are the nearest whole
    // samples, with the half going up.
    EXPECT_EQ(got.samples[0], 16384);
    EXPECT_EQ(got.samples[1332], -8192);
}

TEST(WavWriter, EmptyRecordingIsStillAValidFile) {
    const std::string path = temp_file("empty.wav");
    std::string error;
    {
        // The writer's destructor has to finish the file, as close is not called. With no samples
        // the sizes must read 0 for the data and 36 for RIFF, in a 44-byte file.
        WavWriter w;
        ASSERT_TRUE(w.open(path, 44100, error));
    }  // closed by going away
    const Wav got = read_wav(path);
    expect_mono_pcm16(got, 44100);
    EXPECT_TRUE(got.samples.empty());
}

TEST(WavWriter, FullScaleIsHeldNotWrappedAndCounted) {
    struct Case {
        float in;
        std::int16_t out;
        bool clipped;
    };
    // Clipping starts at exactly 1.0 in either direction, so 1.0 is counted while the float just
    // below it gives the same 32767 and is not. The negative limit is -32767, the mirror of the
    // positive one, and not -32768. A NaN becomes silence and is not counted.
    const Case cases[] = {
        {0.0f, 0, false},
        {std::nextafter(1.0f, 0.0f), 32767, false},
        {1.0f, 32767, true},
        {1.7f, 32767, true},
        {-1.0f, -32767, true},
        {-3.0f, -32767, true},
        {std::nextafter(-1.0f, 0.0f), -32767, false},
        {std::nanf(""), 0, false},
    };
    const std::string path = temp_file("clip.wav");
    WavWriter w;
    std::string error;
    ASSERT_TRUE(w.open(path, 8000, error));
    std::uint64_t clipped = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(WavWriter::to_pcm16(c.in), c.out) << c.in;
        // Written one at a time so the running count can be checked after every value; it ends at
        // 4.
        w.write(&c.in, 1);
        clipped += c.clipped;
        EXPECT_EQ(w.clipped(), clipped) << c.in;
    }
    ASSERT_TRUE(w.close(error));
    const Wav got = read_wav(path);
    ASSERT_EQ(got.samples.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(got.samples[i], cases[i].out) << i;
}

TEST(WavWriter, FileThatCannotBeMadeIsReportedNotCrashed) {
    WavWriter w;
    std::string error;
    // The parent folders do not exist, so the file cannot be created. The writer must then stay
    // usable enough to take a write and count nothing.
    EXPECT_FALSE(w.open(test_util::temp_dir("wav") + "/no/such/folder/x.wav", 44100, error));
    EXPECT_FALSE(error.empty());
    const float s = 0.1f;
    w.write(&s, 1);  // ignored
    EXPECT_EQ(w.samples_written(), 0u);
}

TEST(AudioRecorder, FramesOfAnyLengthAddUpToTheRecordedTime) {
    engine::World world;
    auto clip = std::make_shared<engine::AudioClip>();
    clip->sample_rate = 22050;
    // One second of a constant level, looped because the run below lasts about 2.68 seconds. A
    // constant makes the expected loudness the plain product of the volumes.
    clip->samples.assign(22050, 0.8f);
    auto* src = world.create("Music")->add_component<engine::AudioSource>();
    src->clip = clip;
    src->loop = true;
    src->volume = 0.5f;
    src->play();
    world.audio().listener_volume = 0.5f;
    const std::string path = temp_file("frames.wav");
    std::string error;
    auto rec = AudioRecorder::open(path, error);
    ASSERT_TRUE(rec) << error;
    double total = 0;
    for (int i = 0; i < 200; ++i) {
        // Every third frame is shorter: 67 frames of 1/144 s and 133 of 1/60 s. Rounding each
        // frame to whole samples on its own could drift over 200 frames, while the check below
        // allows one sample for the whole run.
        const double dt = i % 3 ? 1.0 / 60.0 : 1.0 / 144.0;
        world.step(dt);
        rec->add_frame(world.audio(), dt);
        total += dt;
    }
    ASSERT_TRUE(rec->finish(error)) << error;
    const Wav got = read_wav(path);
    expect_mono_pcm16(got, AudioRecorder::kRate);
    EXPECT_NEAR(static_cast<double>(got.samples.size()), total * AudioRecorder::kRate, 1.0);
    // 0.8 x source 0.5 x listener 0.5 throughout.
    EXPECT_NEAR(rms(got.samples, 0, got.samples.size()), 0.2, 0.005);
    // The mixed level is a steady 0.2, far below full scale, so nothing may be counted as clipped.
    EXPECT_EQ(rec->clipped(), 0u);
}

TEST(RecordAudioOption, HeadlessRunWritesTheMenuMusicOfTheLoadingScreen) {
    const std::string path = temp_file("loading.wav");
    std::ostringstream out, err;
    const int code = kite_app::run({"--headless", "--scene", "Loading", "--frames", "90", "--record-audio", path,
                                    "--data-dir", test_util::temp_dir("record")},
                                   out, err);
    ASSERT_EQ(code, 0) << err.str();
    const Wav got = read_wav(path);
    expect_mono_pcm16(got, AudioRecorder::kRate);
    // A headless frame counts as 1/60 s, so 90 frames make 1.5 seconds of sound.
    EXPECT_NEAR(static_cast<double>(got.samples.size()), 90.0 / 60.0 * AudioRecorder::kRate, 1.0);
    // Music throughout, never at the rails.
    const std::size_t tenth = got.samples.size() / 10;
    // Checks the first nine tenths one by one, about 0.15 s each, so a silent gap cannot hide in a
    // loud average. The last tenth is left out.
    for (std::size_t k = 1; k < 10; ++k) EXPECT_GT(rms(got.samples, k * tenth - tenth, k * tenth), 0.01) << k;
    // Widened to int before abs, and asserted so that a clipped recording stops at its first bad
    // sample instead of reporting thousands.
    for (std::int16_t s : got.samples) ASSERT_LT(std::abs(static_cast<int>(s)), 32767);
}

TEST(RecordAudioOption, NeedsAFileName) {
    std::ostringstream out, err;
    // The option comes last with nothing after it, so it has to end as a usage error that names
    // the option.
    EXPECT_EQ(kite_app::run({"--headless", "--record-audio"}, out, err), kite_app::kExitUsage);
    EXPECT_NE(err.str().find("--record-audio"), std::string::npos);
}
