#pragma once
// The share, rate and more-games buttons: the share sheet through the phone's Java bridge, and
// the game's and the studio's pages in the store. The store's address is one setting.
#include <string>

#include "engine/core/behaviour.h"

class ShareApp_Rate_MoreGame : public engine::Behaviour {
public:
    // Scheme and host of the store's web address; the paths and query keys are fixed.
    std::string Store_Link_Base = "https://play.google.com";

    void BT_shareText_URL();
    void BT_RateUS();
    void BT_MoreGame();

    // The store's page of the app with this identifier, and of the studio with this name.
    std::string app_details_link(const std::string& identifier) const;
    std::string developer_link(const std::string& company) const;

    // The last share, for the desktop's own display of it.
    const std::string& last_subject() const { return subject; }
    const std::string& last_body() const { return body; }

    static constexpr const char* kShareTail = " Free Download Now and Enjoy..";

private:
    std::string subject;
    std::string body;
};
