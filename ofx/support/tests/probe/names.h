#pragma once
// Names the probe effect and its tests share.

namespace probe {

inline constexpr const char* kId = "org.velumbra.test.probe";
inline constexpr const char* kGain = "gain";          // double slider
inline constexpr const char* kCount = "count";        // integer
inline constexpr const char* kFlag = "flag";          // boolean
inline constexpr const char* kMode = "mode";          // choice
inline constexpr const char* kSpace = "space";        // string-valued choice
inline constexpr const char* kPosition = "position";  // 2D double, normalised
inline constexpr const char* kDragging = "dragging";  // hidden boolean, raised while the pen is down
inline constexpr const char* kNote = "note";          // string: the log of instance changes
inline constexpr const char* kRaise = "raise";        // push button
inline constexpr const char* kGroup = "probeGroup";
inline constexpr const char* kPage = "main_page";

}  // namespace probe
