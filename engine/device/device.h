#pragma once
// Device services the game asks for. Every one has a test double (TestDevice).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device/java_bridge.h"

namespace engine {

enum class Reachability { NotReachable, ViaCarrierData, ViaLocalArea };
// IPhone: the one platform on which the analytics client must ask for tracking consent first.
enum class Platform { Desktop, Android, IPhone, Other };

struct LocalDateTime {
    int year = 2026, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int weekday = 4;                   // 0 = Sunday
    std::string weekday_name() const;  // "Sunday" .. "Saturday"
};

// What the share sheet is asked to show (the phone's share intent, on the desktop a log line).
struct ShareRequest {
    std::string action;
    std::string mime_type;
    std::string subject;
    std::string text;
    std::string chooser_title;
};

constexpr int kSleepNever = -1;
constexpr int kSleepSystem = -2;

class Device {
public:
    virtual ~Device() = default;
    virtual void vibrate() = 0;
    virtual Reachability reachability() const = 0;
    virtual LocalDateTime now() const = 0;
    virtual void set_sleep_timeout(int seconds_or_never) = 0;
    virtual void quit() = 0;
    virtual bool quit_requested() const = 0;
    // Opens a web or store address in the system's handler, never through a shell.
    virtual bool open_url(std::string_view url) = 0;
    virtual std::string product_name() const = 0;
    virtual std::string identifier() const = 0;
    virtual std::string company_name() const = 0;
    virtual Platform platform() const = 0;
    // What the phone's share sheet does with a started send intent (the Java bridge calls it).
    virtual bool start_share(const ShareRequest& request) = 0;
    // The phone's platform bridge, through which the game builds and starts the share intent.
    virtual JavaBridge& java() = 0;
    virtual bool set_clipboard_text(std::string_view text) = 0;
};

struct AppIdentity {
    std::string product_name = "Kite Fight";
    std::string identifier = "com.kitegame.kitefight";
    std::string company_name = "Kite Game Studio";
};

// Records every call; tests set the clock and the network.
class TestDevice : public Device {
public:
    void vibrate() override { ++vibrations; }
    Reachability reachability() const override { return network; }
    LocalDateTime now() const override { return clock; }
    void set_sleep_timeout(int s) override { sleep_timeout = s; }
    void quit() override { quit_called = true; }
    bool quit_requested() const override { return quit_called; }
    bool open_url(std::string_view url) override {
        opened_urls.emplace_back(url);
        return true;
    }
    std::string product_name() const override { return identity.product_name; }
    std::string identifier() const override { return identity.identifier; }
    std::string company_name() const override { return identity.company_name; }
    Platform platform() const override { return platform_value; }
    bool start_share(const ShareRequest& r) override {
        shares.push_back(r);
        return true;
    }
    JavaBridge& java() override { return bridge; }
    bool set_clipboard_text(std::string_view text) override {
        clipboard = text;
        return true;
    }

    int vibrations = 0;
    Reachability network = Reachability::ViaLocalArea;
    LocalDateTime clock;
    int sleep_timeout = kSleepSystem;
    bool quit_called = false;
    std::vector<std::string> opened_urls;
    std::vector<ShareRequest> shares;
    AppIdentity identity;
    Platform platform_value = Platform::Desktop;
    std::string clipboard;
    JavaBridge bridge{[this](const ShareRequest& r) { return start_share(r); }};
};

// The desktop's own services. URLs and the clipboard go to handlers the backend installs. A
// share has no sheet here: its text goes to the clipboard and the log.
class DesktopDevice : public Device {
public:
    explicit DesktopDevice(AppIdentity id = {}) : identity_(std::move(id)) {}
    void vibrate() override { ++vibrations_; }
    Reachability reachability() const override {
        return offline_ ? Reachability::NotReachable : Reachability::ViaLocalArea;
    }
    LocalDateTime now() const override;
    void set_sleep_timeout(int s) override { sleep_timeout_ = s; }
    void quit() override { quit_ = true; }
    bool quit_requested() const override { return quit_; }
    bool open_url(std::string_view url) override;
    std::string product_name() const override { return identity_.product_name; }
    std::string identifier() const override { return identity_.identifier; }
    std::string company_name() const override { return identity_.company_name; }
    Platform platform() const override { return Platform::Desktop; }
    bool start_share(const ShareRequest& r) override;
    JavaBridge& java() override { return bridge_; }
    bool set_clipboard_text(std::string_view text) override;

    void set_clipboard_handler(std::function<bool(std::string_view)> h) { clipboard_handler_ = std::move(h); }
    void set_offline(bool off) { offline_ = off; }
    void set_url_handler(std::function<bool(std::string_view)> h) { url_handler_ = std::move(h); }
    void set_log(std::function<void(std::string_view)> log) { log_ = std::move(log); }
    int vibrations() const { return vibrations_; }
    int sleep_timeout() const { return sleep_timeout_; }

private:
    AppIdentity identity_;
    bool offline_ = false;
    bool quit_ = false;
    int vibrations_ = 0;
    int sleep_timeout_ = kSleepSystem;
    std::function<bool(std::string_view)> url_handler_;
    std::function<bool(std::string_view)> clipboard_handler_;
    std::function<void(std::string_view)> log_;
    JavaBridge bridge_{[this](const ShareRequest& r) { return start_share(r); }};
};

// Only web addresses are handed on; anything else could start a local program.
bool is_openable_url(std::string_view url);
// Spaces in an address (a company name in a store query) written as %20, as a browser would.
std::string encode_spaces(std::string_view url);

}  // namespace engine
