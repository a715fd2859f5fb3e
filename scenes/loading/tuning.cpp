#include "scenes/loading/tuning.h"

#include <string>

#include "art/city.h"
#include "art/kites.h"
#include "art/props.h"
#include "art/sky.h"
#include "art/ui_skin.h"

namespace loading {

namespace {

LoadingTuning make_default() {
    LoadingTuning t;
    t.sky = engine::make_texture("loading_sky", art::sky_look(t.weather).image);
    t.skyline = engine::make_texture("loading_skyline", art::skyline(t.weather));
    t.bunting = engine::make_texture("loading_bunting", art::bunting_strip());
    t.bar_frame = engine::make_texture("loading_bar_frame", art::ui_image(art::UiImage::BarFrame));
    t.bar_fill = engine::make_texture("loading_bar_fill", art::ui_image(art::UiImage::BarFill));
    for (const auto& k : t.kites)
        t.kite_images.push_back(engine::make_texture(art::kite_design_name(k.design), art::kite_design(k.design)));
    return t;
}

}  // namespace

const LoadingTuning& default_tuning() {
    static const LoadingTuning t = make_default();
    return t;
}

const std::string& tip_for(const LoadingTuning& t, int visit) {
    static const std::string none;
    if (t.tips.empty()) return none;
    const int n = static_cast<int>(t.tips.size());
    const int i = ((visit % n) + n) % n;
    return t.tips[static_cast<std::size_t>(i)];
}

}  // namespace loading
