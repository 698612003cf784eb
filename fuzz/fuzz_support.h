// What every fuzz target shares: the recording host behind a Session, the
// process-wide video player bound to the recording video instance, and the
// checks that turn a leaked or twice-released host object into a crash.
#pragma once

#include <cstddef>
#include <cstdint>

#include "session/binding.h"
#include "session/session.h"

namespace mova::fuzz {

// Names the targets give their inputs as packed files. No such folder
// exists, so no resource path built from them reaches a real file.
inline constexpr const char* kDocumentPath = "mova-fuzz-input\\document.xml";
inline constexpr const char* kSideFilePath = "mova-fuzz-input\\document.data";

// Forgets everything the recorder holds and gives the video player the state
// of a fresh process with the recording video module loaded.
void BeginInput();

// Aborts unless every host object created since BeginInput has been
// released exactly once and no object was used after its release; then
// frees what the recorder and the video player hold.
void EndInput();

// A Session bound to the recording host, as a successful MovaMainInit
// leaves it.
void BindRecordingHost(Session& s);

// Finds the recording host as the three engine modules, or (when `present`
// is false) finds no module at all.
ModuleLookup RecordingModules(bool present);

// The hostile host: each of these takes one input byte and makes the
// recorder answer as a careless or unlucky engine would, 0 leaving it
// well-behaved. Reads that deliver at most a few bytes or none; a tell that
// over- or under-reports by up to a few KiB; files that shrink or grow
// between the size query and the read; true answered as any non-zero byte;
// create calls that fail at random.
void SetReadLimit(uint8_t b);
void SetTellBias(uint8_t b);
void SetSizeChange(uint8_t b);
void SetTrueByte(uint8_t b);
void SetCreateFailures(uint8_t b);

// All five from the first kHostileBytes bytes of an input, in that order.
inline constexpr size_t kHostileBytes = 5;
void SetHostileHost(const uint8_t* bytes);

// Splits `data` at its first zero byte into the document and its side data
// file (none without a zero byte) and stores both as packed files.
void StoreDocument(const uint8_t* data, size_t size, const char* documentPath = kDocumentPath,
                   const char* sideFilePath = kSideFilePath);

}  // namespace mova::fuzz
