#pragma once
// Weather numbers as the game stores them: 1 clear day, 2 hazy evening, 3 night.

namespace art {

constexpr int kWeatherClearDay = 1;
constexpr int kWeatherHazyEvening = 2;
constexpr int kWeatherNight = 3;

// A stored weather outside 1..3 falls back to the nearest valid one.
constexpr int clamp_weather(int weather) {
    return weather < kWeatherClearDay ? kWeatherClearDay : (weather > kWeatherNight ? kWeatherNight : weather);
}

}  // namespace art
