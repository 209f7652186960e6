#pragma once

#include <cstdint>

// Aptitude levels: 0 no aptitude, 1 unskilled, 2 capable, 3 skilled, 4 priority. Only a worker at
// kAbleLevel or above takes a position; the breakdown names the unskilled ones as the ones to train.
constexpr int32_t kUnskilledLevel = 1;
constexpr int32_t kAbleLevel = 2;
