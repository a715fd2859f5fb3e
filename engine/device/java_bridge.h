#pragma once
// A stand-in for the phone's Java bridge: the game makes its objects, reads static fields and
// calls methods by name, as it would on Android. It understands just what the share needs (an
// Intent with an action, a type and text extras, started by the current activity) and turns
// a started send intent into a ShareRequest for the device. Every step is kept in a
// transcript, so a test can read the calls in order.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

struct ShareRequest;

struct JavaObject {
    int id = 0;  // 0: null
    bool operator==(const JavaObject&) const = default;
};
using JavaValue = std::variant<std::string, JavaObject>;

class JavaBridge {
public:
    static constexpr std::string_view kIntentClass = "android.content.Intent";
    static constexpr std::string_view kPlayerClass = "engine.android.Player";  // holds currentActivity
    static constexpr std::string_view kActionSend = "android.intent.action.SEND";
    static constexpr std::string_view kExtraSubject = "android.intent.extra.SUBJECT";
    static constexpr std::string_view kExtraText = "android.intent.extra.TEXT";

    explicit JavaBridge(std::function<bool(const ShareRequest&)> share) : share_(std::move(share)) {}

    // `new class_name()`; a class the bridge does not know gives the null object.
    JavaObject new_object(std::string_view class_name);
    // A static field: the Intent's constants, or the player's current activity.
    JavaValue get_static(std::string_view class_name, std::string_view field);
    // `target.method(args...)`; false when the object or method is unknown.
    bool call(JavaObject target, std::string_view method, const std::vector<JavaValue>& args);

    // One line per step: "new android.content.Intent", "static android.content.Intent.ACTION_SEND",
    // "call Intent.setAction(android.intent.action.SEND)", ...
    const std::vector<std::string>& transcript() const { return transcript_; }

private:
    struct Intent {
        std::string action, type;
        std::map<std::string, std::string> extras;
    };
    std::function<bool(const ShareRequest&)> share_;
    std::map<int, Intent> intents_;
    int activity_ = 0;
    int next_id_ = 1;
    std::vector<std::string> transcript_;
};

}  // namespace engine
