/*
 * Recording starts with a header that claims no data, appends converted samples, and ends by
 * seeking back to write the header again with the real size. written_ counts samples, so byte
 * sizes are twice that. A failed write sets failed_, which stops further writing and is reported
 * by close. The destructor closes too but drops the error, so a caller who needs the outcome must
 * call close itself.
 */
#include "engine/backend/sdl/wav_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine::sdl {

namespace {

constexpr std::size_t kHeaderBytes = 44;
// A RIFF file's sizes are 32-bit: stop adding samples before they would overflow.
constexpr std::uint64_t kMaxDataBytes = std::numeric_limits<std::uint32_t>::max() - kHeaderBytes;

void put16(std::array<unsigned char, kHeaderBytes>& h, std::size_t at, std::uint16_t v) {
    h[at] = static_cast<unsigned char>(v & 0xff);
    h[at + 1] = static_cast<unsigned char>(v >> 8);
}
// Lowest byte first, as RIFF wants: 1000 (0x3E8) is stored as E8 03 00 00.
void put32(std::array<unsigned char, kHeaderBytes>& h, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) h[at + i] = static_cast<unsigned char>((v >> (8 * i)) & 0xff);
}

std::array<unsigned char, kHeaderBytes> header(int rate, std::uint32_t data_bytes) {
    std::array<unsigned char, kHeaderBytes> h{};
    const auto tag = [&](std::size_t at, const char* s) {
        for (std::size_t i = 0; i < 4; ++i) h[at + i] = static_cast<unsigned char>(s[i]);
    };
    tag(0, "RIFF");
    // The RIFF size leaves out its own first 8 bytes, so 36 of the 44 header bytes count: 1000
    // bytes of data give 1036.
    put32(h, 4, 36 + data_bytes);
    tag(8, "WAVE");
    tag(12, "fmt ");
    put32(h, 16, 16);  // PCM format block
    put16(h, 20, 1);   // integer PCM
    put16(h, 22, 1);   // mono
    put32(h, 24, static_cast<std::uint32_t>(rate));
    // Bytes per second, at two bytes a sample: 48000 Hz gives 96000. The next two fields are bytes
    // per frame and bits per sample.
    put32(h, 28, static_cast<std::uint32_t>(rate) * 2);
    put16(h, 32, 2);
    put16(h, 34, 16);
    tag(36, "data");
    put32(h, 40, data_bytes);
    return h;
}

}  // namespace

WavWriter::~WavWriter() {
    std::string ignored;
    close(ignored);
}

// Scaling by 32767 both ways keeps it symmetric: 1 gives 32767, -1 gives -32767 and 0.5 gives
// 16384. Infinities are clamped like other loud samples.
std::int16_t WavWriter::to_pcm16(float s) {
    if (!(s == s)) return 0;  // NaN is silence, not noise
    const float c = std::clamp(s, -1.0f, 1.0f);
    return static_cast<std::int16_t>(std::lround(c * 32767.0f));
}

bool WavWriter::open(const std::string& path, int sample_rate, std::string& error) {
    std::string ignored;
    // Finishes a recording still open before its handle is replaced.
    close(ignored);
    if (sample_rate <= 0) {
        error = "a recording needs a positive sample rate";
        return false;
    }
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = "cannot write the recording to " + path;
        return false;
    }
    path_ = path;
    rate_ = sample_rate;
    written_ = clipped_ = 0;
    failed_ = false;
    const auto h = header(rate_, 0);
    failed_ = std::fwrite(h.data(), 1, h.size(), file_) != h.size();
    return true;
}

void WavWriter::write(const float* samples, std::size_t count) {
    if (!file_ || failed_) return;
    // Counted in whole samples: an empty file has room for 2147483625. What goes beyond is dropped
    // without setting failed_.
    const std::uint64_t room = (kMaxDataBytes - written_ * 2) / 2;
    count = static_cast<std::size_t>(std::min<std::uint64_t>(count, room));
    buf_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Exactly full scale counts as clipped; NaN compares false and does not.
        if (std::fabs(samples[i]) >= 1.0f) ++clipped_;
        buf_[i] = to_pcm16(samples[i]);
    }
    // Little-endian on every machine we build for; the header is written byte by byte.
    if (count && std::fwrite(buf_.data(), sizeof(std::int16_t), count, file_) != count) failed_ = true;
    written_ += count;
}

bool WavWriter::close(std::string& error) {
    // Closing with nothing open succeeds, so open() and the destructor can call this at any time.
    if (!file_) return true;
    const auto h = header(rate_, static_cast<std::uint32_t>(written_ * 2));
    bool ok = !failed_ && std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(h.data(), 1, h.size(), file_) == h.size();
    // fclose stands first so that it runs even after a failure; it also flushes, so a full disk
    // may show up just here.
    ok = (std::fclose(file_) == 0) && ok;
    file_ = nullptr;
    if (!ok) error = "the recording " + path_ + " could not be written in full";
    return ok;
}

}  // namespace engine::sdl
