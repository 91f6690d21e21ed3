#pragma once
// The support library's diagnostic log. This build writes it nowhere: the calls stay in the
// code (and their formats are checked), but no line reaches a file or a console.

namespace OFX::Log {

inline void print(const char*, ...) __attribute__((format(printf, 1, 2)));
inline void warning(bool, const char*, ...) __attribute__((format(printf, 2, 3)));
inline void error(bool, const char*, ...) __attribute__((format(printf, 2, 3)));

inline void print(const char*, ...) {}
inline void warning(bool, const char*, ...) {}
inline void error(bool, const char*, ...) {}

}  // namespace OFX::Log
