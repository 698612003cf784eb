/*
 * Log stamps a message with the current local time and, like LogAt, passes its arguments to
 * LogAtV, which formats in fixed stack buffers and opens and closes the file on each call. No
 * state is kept between calls. A null format or a file that does not open drops the message
 * silently.
 */
#include "log/log.h"

#include <cstdio>

namespace mova {
namespace {

constexpr const char* kLogFolder = "./debug/";
constexpr size_t kNameSize = 256;
constexpr size_t kTextSize = 1024;

unsigned U(int value) { return static_cast<unsigned>(value); }

}  // namespace

void LogAtV(const std::tm& local, const char* format, va_list args) {
    if (!format) return;

    char fileName[kNameSize];
    // tm_year counts from 1900 and tm_mon from 0, and nothing is zero-padded: 124 and 2 give
    // "2024_3".
    std::snprintf(fileName, sizeof(fileName), "%sMova_%u_%u_%u.log", kLogFolder,
                  U(local.tm_year + 1900), U(local.tm_mon + 1), U(local.tm_mday));

    char message[kTextSize];
    std::vsnprintf(message, sizeof(message), format, args);

    // The stamp, then as much of the message as fits in 1023 characters.
    char stamp[40];
    int stampLength = std::snprintf(stamp, sizeof(stamp), "[%u:%u:%u]", U(local.tm_hour),
                                    U(local.tm_min), U(local.tm_sec));
    if (stampLength < 0) return;
    char line[kTextSize];
    // The precision makes room for the stamp: "[9:5:7]" takes 7 characters, leaving 1016 for the
    // message.
    std::snprintf(line, sizeof(line), "%s%.*s", stamp,
                  static_cast<int>(kTextSize - 1) - stampLength, message);

    std::FILE* file = std::fopen(fileName, "a+");
    if (!file) return;
    std::fprintf(file, "%s\n", line);
    std::fclose(file);
}

void LogAt(const std::tm& local, const char* format, ...) {
    va_list args;
    va_start(args, format);
    LogAtV(local, format, args);
    va_end(args);
}

void Log(const char* format, ...) {
    if (!format) return;
    std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    if (!local) return;
    // localtime returns shared storage that a later call may overwrite.
    std::tm copy = *local;
    va_list args;
    va_start(args, format);
    LogAtV(copy, format, args);
    va_end(args);
}

}  // namespace mova
