#pragma once
// Writes mono float samples as a 16-bit PCM WAV file, streamed to disk as they come; the
// header's lengths are filled in on close. Samples beyond -1..1 are held at full scale
// rather than wrapped.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace engine::sdl {

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // False, with a reason, when the file cannot be made.
    bool open(const std::string& path, int sample_rate, std::string& error);
    void write(const float* samples, std::size_t count);
    // Fills in the lengths and closes; false when the disk refused part of it.
    bool close(std::string& error);

    bool is_open() const { return file_ != nullptr; }
    std::uint64_t samples_written() const { return written_; }
    std::uint64_t clipped() const { return clipped_; }  // samples held at full scale

    static std::int16_t to_pcm16(float s);

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    int rate_ = 0;
    std::uint64_t written_ = 0;
    std::uint64_t clipped_ = 0;
    bool failed_ = false;
    std::vector<std::int16_t> buf_;
};

}  // namespace engine::sdl
