// Packed files as plain files: the five file calls a reference host answers
// with the C library. A game's engine reads its archives instead; the
// library only ever opens, seeks, tells, reads and closes.
#pragma once

#include <cstddef>
#include <string>

#include <mova/host_interface.h>

namespace mova::refhost {

// 0 when opened. Only regular files open: a folder would answer a size that
// is no size.
int PlainFileOpen(const std::string& path, VyrPakHandle* handle);
void PlainFileClose(VyrPakHandle handle);
void PlainFileRead(void* buffer, size_t size, size_t count, VyrPakHandle handle);
// Origin 0 is the start, 1 the position, 2 the end.
void PlainFileSeek(VyrPakHandle handle, long offset, int origin);
long PlainFileTell(VyrPakHandle handle);

}  // namespace mova::refhost
