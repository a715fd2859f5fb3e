#pragma once
// Marks an animated prop; it has no behaviour of its own.
#include "engine/core/behaviour.h"

class Move_Anim : public engine::Behaviour {};
