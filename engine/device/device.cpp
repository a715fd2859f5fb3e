/*
 * Resolves which device a world uses and carries out the desktop's clock, link, share and
 * clipboard calls. A link is encoded, checked, then passed to the installed handler, while a share
 * ends in the clipboard call. Handlers and the log are optional, so each is tested before use.
 */
#include "engine/device/device.h"

#include <chrono>
#include <ctime>

#include "engine/core/world.h"

namespace engine {

namespace {
// The device a world has until the app sets a real one: a double tests can set and read.
struct DeviceSlot final : Subsystem {
    TestDevice device;
};
}  // namespace

// Ignores device_, so the double stays reachable after set_device.
TestDevice& World::test_device() { return subsystem<DeviceSlot>(SubsystemSlot::Device).device; }
Device& World::device() { return device_ ? *device_ : test_device(); }

std::string LocalDateTime::weekday_name() const {
    static const char* names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    // Clamped to stay inside the table: -1 gives Sunday, 9 gives Saturday.
    int w = weekday < 0 ? 0 : (weekday > 6 ? 6 : weekday);
    return names[w];
}

LocalDateTime DesktopDevice::now() const {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    LocalDateTime d;
    // tm counts years from 1900 and months from 0, so 126 and 0 become 2026 and 1.
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    d.weekday = tm.tm_wday;
    return d;
}

bool is_openable_url(std::string_view url) {
    auto starts = [&](std::string_view p) { return url.substr(0, p.size()) == p; };
    if (!(starts("https://") || starts("http://") || starts("market://"))) return false;
    // Without the cast, UTF-8 bytes above 0x7F would be negative where char is signed and be
    // refused as control characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == ' ') return false;
    return true;
}

std::string encode_spaces(std::string_view url) {
    std::string out;
    for (char c : url) {
        if (c == ' ') out += "%20";
        else out += c;
    }
    return out;
}

bool DesktopDevice::open_url(std::string_view raw) {
    // Encoding must come first, because the check refuses spaces: "a b" gets through as "a%20b",
    // while a tab is still refused.
    const std::string url = encode_spaces(raw);
    if (!is_openable_url(url)) {
        if (log_) log_("Refused to open an address that is not a web link");
        return false;
    }
    if (url_handler_) return url_handler_(url);
    if (log_) log_(std::string("Open URL: ").append(url));
    return false;
}

bool DesktopDevice::start_share(const ShareRequest& r) {
    if (log_) log_("Share: " + r.subject + " - " + r.text);
    set_clipboard_text(r.text);
    return true;
}

bool DesktopDevice::set_clipboard_text(std::string_view text) {
    if (clipboard_handler_) return clipboard_handler_(text);
    if (log_) log_("No clipboard here to copy to");
    return false;
}

}  // namespace engine
