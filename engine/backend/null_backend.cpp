#include "engine/backend/null_backend.h"

namespace engine {

void NullBackend::present(const DrawList& list) {
    ++frames_;
    last_commands_ = list.commands.size();
}

}  // namespace engine
