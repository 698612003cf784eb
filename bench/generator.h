// Composition documents for the benchmarks, made by the benchmarks themselves.
//
// Every document is a root with `nLayers` image layers listed directly under
// it, each animated on `nTracks` of its eight tracks. The same arguments always give the
// same bytes. Layer k (ids from 1) is linked under layer (k - 1) / 4 when
// `bLinked` is set and k > 4, so the links form a 4-ary tree; layers whose
// top ancestor is layer 3 or 4 are 3D layers, the others flat. With
// `bCamera` a camera layer with an animated position comes last.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

namespace mova::bench {

struct DocumentShape {
    int32_t nLayers = 100;
    int32_t nSamplesPerTrack = 300;   // 30 per second, so 300 samples play ten seconds
    int32_t nTracks = 8;              // the first n of the eight categories
    bool bSideData = false;           // samples in the side data file instead of the document
    bool bLinked = true;              // 4-ary setted_parent links
    bool bCamera = true;
    bool bAnimated = true;            // false: static layers, no track at all
};

struct GeneratedDocument {
    std::string strXml;
    std::string strData;    // the side data file; empty unless bSideData
    int64_t nSamples = 0;   // samples over all tracks, the camera's included
    int32_t nNodes = 0;     // the root, the layers and the camera
    float fDuration = 0;    // seconds
};

GeneratedDocument GenerateDocument(const DocumentShape& shape);

// A generated document written to `folder` as "<name>.xml" (and "<name>.data"
// with side data).
struct DocumentFiles {
    GeneratedDocument doc;
    std::string strXmlPath;
    std::string strDataPath;
};

// The document of `shape`, generated and written on the first call for that
// shape. Only the latest is kept, so that large documents do not pile up.
const DocumentFiles& WrittenDocument(const DocumentShape& shape, const std::string& folder);

// The samples are taken at this rate.
inline constexpr float kSampleRate = 30.0f;

}  // namespace mova::bench
