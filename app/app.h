#pragma once
// kite-fight as a function: parses the command line, opens the player's data, runs the game
// in a window or headless, and returns the exit code. main() only forwards to it.
#include <ostream>
#include <string>
#include <vector>

namespace kite_app {

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// "kite-fight-20260114-183005.png": F12 shots, one per second at most.
std::string screenshot_file_name(int year, int month, int day, int hour, int minute, int second);

}  // namespace kite_app
