#pragma once

// Which reward-video flag set of a level; each set holds one bit per level for levels 1..1080.
enum class MovieType : int {
    Prop = 0,
    Bubble = 1,
};

inline constexpr int MOVIE_FLAG_LEVELS = 1080;
