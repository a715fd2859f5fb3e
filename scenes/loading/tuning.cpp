/*
 * Supplies the loading screen's default values and picks the tip for a visit. The defaults are
 * built once, on the first request, and give each kite spot a texture whose painting waits until
 * it is first used.
 */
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
    // Painted when first shown: a run that passes the loading screen unseen paints nothing here.
    const int weather = t.weather;
    t.sky = engine::make_texture_on_first_use("loading_sky", [weather] { return art::sky_look(weather).image; });
    t.skyline = engine::make_texture_on_first_use("loading_skyline", [weather] { return art::skyline(weather); });
    t.bunting = engine::make_texture_on_first_use("loading_bunting", [] { return art::bunting_strip(); });
    t.bar_frame =
        engine::make_texture_on_first_use("loading_bar_frame", [] { return art::ui_image(art::UiImage::BarFrame); });
    t.bar_fill =
        engine::make_texture_on_first_use("loading_bar_fill", [] { return art::ui_image(art::UiImage::BarFill); });
    // Appends in the order of kites, so kite_images[i] belongs to kites[i]. The design is captured
    // by value because the painting can run after this loop has ended.
    for (const auto& k : t.kites) {
        const int design = k.design;
        t.kite_images.push_back(engine::make_texture_on_first_use(art::kite_design_name(design),
                                                                  [design] { return art::kite_design(design); }));
    }
    return t;
}

}  // namespace

const LoadingTuning& default_tuning() {
    static const LoadingTuning t = make_default();
    return t;
}

const std::string& tip_for(const LoadingTuning& t, int visit) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    if (t.tips.empty()) return none;
    const int n = static_cast<int>(t.tips.size());
    // Wraps both ways: with 3 tips, visit 4 gives 1 and visit -1 gives (-1 + 3) % 3 = 2, where a
    // single % would leave a negative index.
    const int i = ((visit % n) + n) % n;
    return t.tips[static_cast<std::size_t>(i)];
}

}  // namespace loading
