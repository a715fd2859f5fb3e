#pragma once
// Helpers for the front end's tests: the render scenes and offscreen pictures the lower
// layers' tests use too, and a fresh temp folder per test.
#include "support/offscreen.h"
#include "support/render_scene.h"
#include "support/temp_dir.h"
