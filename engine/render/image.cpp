#include "engine/render/image.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace engine {

void paint_pending(const std::vector<Texture*>& textures) {
    std::vector<Texture*> todo;
    for (Texture* t : textures)
        if (t && !t->ready() && std::find(todo.begin(), todo.end(), t) == todo.end()) todo.push_back(t);
    if (todo.empty()) return;
    // The first frame of a scene shows a few dozen pictures at once: paint them side by side.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t workers = std::min<std::size_t>(todo.size(), cores) - 1;
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < todo.size(); i = next++) todo[i]->pixels();
    };
    std::vector<std::thread> helpers;
    helpers.reserve(workers);
    for (std::size_t k = 0; k < workers; ++k) helpers.emplace_back(work);
    work();
    for (std::thread& h : helpers) h.join();
}

}  // namespace engine
