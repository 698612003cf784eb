// Composition documents for the benchmarks, made by the benchmarks themselves.
//
// Every document is a root with `nLayers` image layers listed directly under
// it, each animated on `nTracks` of its eight tracks (those of `nTrackMask`). The same arguments always give the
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
    uint32_t nTrackMask = 0xFF;       // of the first nTracks, those whose bit is set (kCategories order)
    float fKeySpan = 0;               // > 0: each track's samples spread evenly over this many seconds
};

// The eight categories in the order a compositing tool writes them, which is
// the order of nTrackMask's bits.
inline constexpr const char* kCategories[] = {"pos",   "rotate",      "rotateX",     "rotateY",
                                              "scale", "anchorpoint", "orientation", "alpha"};
inline constexpr uint32_t kTrackBit(int category) { return 1u << category; }

// The value the generator gives `component` of sample `sample` on track
// `category` (an index into kCategories) of layer `layer`.
float SampleValue(uint32_t layer, uint32_t category, uint32_t sample, uint32_t component);
// The time of sample `sample` of a track with `samples` samples.
float SampleTime(const DocumentShape& shape, int32_t sample);
// The play time of the document of `shape`, in seconds.
float DocumentDuration(const DocumentShape& shape);
// The number of components of a category's samples: 3, or 1 for a single number.
int CategoryComponents(uint32_t category);

// The frame benchmarks' workloads. FrameWorkload: layers on all eight
// tracks with 300 samples each, half flat and half 3D, linked into a 4-ary
// tree, an animated camera, the samples in the side data file (which loads
// faster; the tree is the one the inline document gives). FlatWorkload:
// unlinked flat layers on position, rotation, scale and opacity with `keys`
// keys each spread over ten seconds, no camera.
DocumentShape FrameWorkload(int32_t layers);
DocumentShape FlatWorkload(int32_t layers, int32_t keys);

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
