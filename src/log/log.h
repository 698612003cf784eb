// The diagnostic log: one time-stamped line per message, appended to
// ./debug/Mova_<year>_<month>_<day>.log. Nothing is written unless the folder
// ./debug exists; the library never creates it.
#pragma once

#include <cstdarg>
#include <ctime>

#include "platform/compiler.h"

namespace mova {

// Callers pass fixed formats; outside text is always an argument.
void Log(const char* format, ...) MOVA_PRINTF_FORMAT(1, 2);

// The same with the local time given, so that the date rules can be checked.
void LogAt(const std::tm& local, const char* format, ...) MOVA_PRINTF_FORMAT(2, 3);
void LogAtV(const std::tm& local, const char* format, va_list args) MOVA_PRINTF_FORMAT(2, 0);

}  // namespace mova
