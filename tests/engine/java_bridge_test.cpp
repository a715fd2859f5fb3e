// The phone's bridge stand-in and the desktop's share: only a started send intent shares, and
// on the desktop its text lands on the clipboard; addresses with spaces open as %20.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/device.h"
#include "engine/device/java_bridge.h"

namespace {

using engine::JavaBridge;
using engine::JavaObject;

TEST(JavaBridge, OnlyAStartedSendIntentReachesTheShare) {
    std::vector<engine::ShareRequest> shared;
    // The handler's result matters as well as its argument: it stands for the device accepting the
    // share, and the successful startActivity below returns true with it.
    JavaBridge java([&](const engine::ShareRequest& r) {
        shared.push_back(r);
        return true;
    });
    const JavaObject intent = java.new_object(JavaBridge::kIntentClass);
    // An id of 0 marks the null object, which is also what an unknown class yields.
    EXPECT_NE(intent.id, 0);
    EXPECT_EQ(java.new_object("java.lang.Thread").id, 0) << "unknown classes make nothing";
    // get_static returns a variant, and std::get throws if it holds something other than an
    // object, which fails the test here.
    const auto activity = std::get<JavaObject>(java.get_static(JavaBridge::kPlayerClass, "currentActivity"));
    EXPECT_FALSE(java.call(activity, "startActivity", {intent})) << "no action yet";
    EXPECT_TRUE(java.call(intent, "setAction", {std::string("android.intent.action.VIEW")}));
    EXPECT_FALSE(java.call(activity, "startActivity", {intent})) << "not a send";
    // Setting the action again replaces VIEW, so the same intent that was refused above can now be
    // shared.
    EXPECT_TRUE(java.call(intent, "setAction", {java.get_static(JavaBridge::kIntentClass, "ACTION_SEND")}));
    EXPECT_TRUE(
        java.call(intent, "putExtra", {java.get_static(JavaBridge::kIntentClass, "EXTRA_TEXT"), std::string("hi")}));
    // An extra needs both a key and a value, so a lone key is refused and leaves the text set
    // above untouched.
    EXPECT_FALSE(java.call(intent, "putExtra", {std::string("only a key")}));
    EXPECT_FALSE(java.call(JavaObject{}, "setType", {std::string("text/plain")})) << "a null object";
    EXPECT_TRUE(shared.empty());
    EXPECT_TRUE(java.call(activity, "startActivity", {intent}));
    // Exactly one request arrives: the two refused starts were not kept for later.
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].text, "hi");
}

TEST(DesktopShare, CopiesTheTextToTheClipboardAndLogsIt) {
    engine::DesktopDevice d;
    std::vector<std::string> log, clip;
    d.set_log([&](std::string_view l) { log.emplace_back(l); });
    EXPECT_FALSE(d.set_clipboard_text("x")) << "no clipboard before a window";
    d.set_clipboard_handler([&](std::string_view t) {
        clip.emplace_back(t);
        return true;
    });
    EXPECT_TRUE(d.start_share({"android.intent.action.SEND", "text/plain", "Kite Fight", "link\n words", ""}));
    // The line break and the space after it reach the clipboard unchanged, and the log line keeps
    // them too.
    EXPECT_EQ(clip, std::vector<std::string>{"link\n words"});
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "Share: Kite Fight - link\n words");
}

TEST(DesktopUrls, SpacesOpenAsPercent20AndOtherSchemesStayRefused) {
    engine::DesktopDevice d;
    std::vector<std::string> opened;
    d.set_url_handler([&](std::string_view u) {
        opened.emplace_back(u);
        return true;
    });
    EXPECT_TRUE(d.open_url("https://store.example/store/apps/developer?id=Kite Game Studio"));
    EXPECT_FALSE(d.open_url("file:///etc/passwd"));
    // The scheme is allowed here, but the line break in the address gets it refused.
    EXPECT_FALSE(d.open_url("https://a.example/\nrm"));
    // Just one address reaches the handler, so the refusals happen before it is called.
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/store/apps/developer?id=Kite%20Game%20Studio"});
}

}  // namespace
