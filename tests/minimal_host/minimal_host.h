// What the smallest host counts, for its program to print.
#pragma once

struct MinimalCounts {
    int draws = 0;  // bitmap draws with an alpha above 0
    int live = 0;   // bitmaps not yet released
};

__attribute__((visibility("default"))) MinimalCounts& Counts();
