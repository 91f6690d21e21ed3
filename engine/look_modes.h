#pragma once
// Enumerations that the state carries and the film-look passes hand to their GPU functions as
// 32-bit integers.

#include <cstdint>

// How a look is blended over the frame (colour head, expand).
enum VLBR_BlendingMode : int32_t {
  VLBR_BlendingModeNormal = 0,
  VLBR_BlendingModeLuma = 1,
};

// The exposure model of the film print pass; the system only ever produces the default.
enum VLBR_PrintExposureModel : int32_t {
  VLBR_PrintExposureModelDefault = 200,
};
