#pragma once
#include <cstdint>

// Where the farm screen is in a request's life.
enum class CutivationState : int32_t {
    Farm = 0,     // idle: no request, or a crop is growing
    Quest = 1,    // the request board is open
    Select = 2,   // a request was chosen; the player picks the plots to plant
    Harvest = 3,  // the crop is ready; the player harvests the plots
};
