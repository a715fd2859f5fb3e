/*
 * Imitates Java calls by dispatching on class, field and method names, with objects held as
 * integer ids. An intent is created, filled through call(), then passed to startActivity on the
 * activity object, which copies its fields into a ShareRequest for the share callback. The
 * activity has no id until its static field is read, so that read must precede startActivity.
 */
#include "engine/device/java_bridge.h"

#include "engine/device/device.h"

namespace engine {

namespace {

std::string show(const JavaValue& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    return "object#" + std::to_string(std::get<JavaObject>(v).id);
}

// Null covers both a missing argument and one that is an object, so callers need a single test.
const std::string* text_of(const std::vector<JavaValue>& args, std::size_t i) {
    return i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
}

}  // namespace

JavaObject JavaBridge::new_object(std::string_view class_name) {
    transcript_.push_back("new " + std::string(class_name));
    if (class_name != kIntentClass) return {};
    // Intents and the activity draw from one counter starting at 1, so their ids never collide and
    // 0 stays null.
    const int id = next_id_++;
    intents_[id] = {};
    return {id};
}

JavaValue JavaBridge::get_static(std::string_view class_name, std::string_view field) {
    transcript_.push_back("static " + std::string(class_name) + "." + std::string(field));
    if (class_name == kIntentClass) {
        if (field == "ACTION_SEND") return std::string(kActionSend);
        if (field == "EXTRA_SUBJECT") return std::string(kExtraSubject);
        if (field == "EXTRA_TEXT") return std::string(kExtraText);
    }
    if (class_name == kPlayerClass && field == "currentActivity") {
        if (activity_ == 0) activity_ = next_id_++;
        return JavaObject{activity_};
    }
    return JavaObject{};
}

bool JavaBridge::call(JavaObject target, std::string_view method, const std::vector<JavaValue>& args) {
    std::string line = "call ";
    // activity_ is 0 until first read, so without the second test a null target would be logged as
    // the activity.
    line += target.id == activity_ && activity_ != 0 ? "Activity" : (intents_.count(target.id) ? "Intent" : "null");
    line += "." + std::string(method) + "(";
    for (std::size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + show(args[i]);
    // Recorded before dispatch, so refused calls appear in the transcript too.
    transcript_.push_back(line + ")");

    if (auto it = intents_.find(target.id); it != intents_.end()) {
        Intent& in = it->second;
        const std::string* a0 = text_of(args, 0);
        const std::string* a1 = text_of(args, 1);
        if (method == "setAction" && a0) in.action = *a0;
        else if (method == "setType" && a0) in.type = *a0;
        else if (method == "putExtra" && a0 && a1) in.extras[*a0] = *a1;
        else return false;
        return true;
    }
    if (target.id != 0 && target.id == activity_ && method == "startActivity" && args.size() == 1) {
        const auto* obj = std::get_if<JavaObject>(&args[0]);
        auto it = obj ? intents_.find(obj->id) : intents_.end();
        if (it == intents_.end() || it->second.action != kActionSend) return false;
        ShareRequest r;
        r.action = it->second.action;
        r.mime_type = it->second.type;
        // Indexing a missing extra inserts an empty string, so a share without a subject still
        // goes out.
        r.subject = it->second.extras[std::string(kExtraSubject)];
        r.text = it->second.extras[std::string(kExtraText)];
        return share_ && share_(r);
    }
    return false;
}

}  // namespace engine
