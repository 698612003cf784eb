/*
 * Turns a DocumentShape into composition XML and, if asked, a binary block file of track samples.
 * GenerateDocument writes the root, the layers in id order and then the camera, and every helper
 * appends to the strings of one shared document, so call order is element order. Sample values are
 * hashed from their indices and nothing is random, which lets other code recompute any of them.
 * WrittenDocument puts the result on disk and remembers the latest one.
 */
#include "generator.h"

#include <bit>
#include <charconv>
#include <fstream>
#include <memory>

namespace mova::bench {
namespace {

// Values run from base up to, but not including, base + spread: alpha, with 50 and 50, gives 50 to
// 99.75.
struct TrackKind {
    const char* category;
    int components;   // 3, or 1 for a single number
    float base;
    float spread;
};

// The eight categories in the order a compositing tool writes them.
constexpr TrackKind kTracks[] = {
    {"pos", 3, 0.0f, 1280.0f},       {"rotate", 1, -180.0f, 360.0f},
    {"rotateX", 1, -45.0f, 90.0f},   {"rotateY", 1, -45.0f, 90.0f},
    {"scale", 3, 50.0f, 100.0f},     {"anchorpoint", 3, 0.0f, 100.0f},
    {"orientation", 3, -30.0f, 60.0f}, {"alpha", 1, 50.0f, 50.0f},
};

// A well-mixed 32-bit value of three integers: the same inputs, the same value.
uint32_t Mix(uint32_t a, uint32_t b, uint32_t c) {
    // The added constants keep a zero index from cancelling its term. The shifts below carry high
    // bits down, which matters because SampleValue uses only the low ten.
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}


// Numbers go through to_chars, which ignores the locale and writes the shortest text that reads
// back as the same float.
class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}
    Writer& Text(const char* text) {
        out_ += text;
        return *this;
    }
    Writer& Int(int64_t value) {
        char buffer[24];
        auto end = std::to_chars(buffer, buffer + sizeof(buffer), value).ptr;
        out_.append(buffer, end);
        return *this;
    }
    Writer& Float(float value) {
        char buffer[32];
        auto end = std::to_chars(buffer, buffer + sizeof(buffer), value).ptr;
        out_.append(buffer, end);
        return *this;
    }

private:
    std::string& out_;
};

// Least significant byte first on any machine: 0x01020304 is stored as 04 03 02 01.
void PutWord(std::string& data, uint32_t word) {
    for (int i = 0; i < 4; ++i) data.push_back(static_cast<char>((word >> (8 * i)) & 0xFF));
}

struct Context {
    const DocumentShape& shape;
    GeneratedDocument& doc;
};

// One "keyframes_serial" element, its samples in the document or in a block
// of the side data file.
void WriteTrack(Context& c, uint32_t layer, uint32_t trackIndex, int32_t samples) {
    const TrackKind& kind = kTracks[trackIndex];
    Writer w(c.doc.strXml);
    w.Text("<keyframes_serial category=\"").Text(kind.category).Text("\"");
    c.doc.nSamples += samples;
    if (c.shape.bSideData) {
        std::string& data = c.doc.strData;
        // The offset must be taken before the count word is appended, as it points at that word.
        // The first block starts at 4, after the header word; a pos track of 300 samples takes 4 +
        // 300 * 16 = 4804 bytes, so the next block starts at 4808.
        w.Text(" data=\"").Int(static_cast<int64_t>(data.size())).Text(" ").Int(samples).Text("\"/>");
        PutWord(data, static_cast<uint32_t>(samples));
        for (int32_t i = 0; i < samples; ++i) {
            PutWord(data, std::bit_cast<uint32_t>(SampleTime(c.shape, i)));
            for (int k = 0; k < kind.components; ++k) {
                PutWord(data, std::bit_cast<uint32_t>(SampleValue(layer, trackIndex, i, k)));
            }
        }
        return;
    }
    w.Text(">");
    for (int32_t i = 0; i < samples; ++i) {
        w.Text("<frame><time>").Float(SampleTime(c.shape, i)).Text("</time><data>");
        for (int k = 0; k < kind.components; ++k) {
            if (k) w.Text(",");
            w.Float(SampleValue(layer, trackIndex, i, k));
        }
        w.Text("</data></frame>");
    }
    w.Text("</keyframes_serial>");
}

// The top of the 4-ary link tree that layer `id` hangs from.
int32_t TopAncestor(int32_t id) {
    while (id > 4) id = (id - 1) / 4;
    return id;
}

void WriteLayer(Context& c, int32_t id) {
    const DocumentShape& shape = c.shape;
    Writer w(c.doc.strXml);
    w.Text("<layer id=\"").Int(id).Text("\"><parent>0</parent>");
    // The parent's id is always smaller than the layer's own, so a parent is written before its
    // children.
    if (shape.bLinked && id > 4) w.Text("<setted_parent>").Int((id - 1) / 4).Text("</setted_parent>");
    // Testing the top ancestor gives a whole subtree the same kind, so 3D and flat layers are
    // never linked to each other.
    if (shape.bLinked && TopAncestor(id) >= 3) w.Text("<is_3d>1</is_3d>");
    // Every layer stays in from start to end.
    w.Text("<time>0 100000 0 0</time><width>64</width><height>64</height>");
    w.Text("<file_name>layer.png</file_name><pos>").Int(id % 1280).Text(",").Int(id % 720);
    w.Text(",0</pos><anchorpoint>32,32,0</anchorpoint><scale>100,100,100</scale>");
    if (shape.bAnimated) {
        // nTracks cuts the list short and the mask then picks from what is left; the bound of 8
        // keeps the index inside kTracks.
        for (uint32_t t = 0; t < static_cast<uint32_t>(shape.nTracks) && t < 8; ++t) {
            if (shape.nTrackMask & kTrackBit(static_cast<int>(t))) {
                WriteTrack(c, static_cast<uint32_t>(id), t, shape.nSamplesPerTrack);
            }
        }
    }
    w.Text("</layer>");
}

void WriteCamera(Context& c, int32_t id) {
    Writer w(c.doc.strXml);
    w.Text("<camera id=\"").Int(id).Text("\"><parent>0</parent><time>0 100000 0 0</time>");
    w.Text("<camera_zoom>1000</camera_zoom><anchorpoint>640,360,0</anchorpoint>");
    w.Text("<pos>640,360,-1000</pos>");
    // The camera gets the position track alone, whatever nTracks and the mask say. Its id follows
    // the last layer's, so its samples are hashed from an id no layer has.
    if (c.shape.bAnimated) WriteTrack(c, static_cast<uint32_t>(id), 0, c.shape.nSamplesPerTrack);
    w.Text("</camera>");
}

}  // namespace

// Quarters, so that the text is short and reads back exactly.
float SampleValue(uint32_t layer, uint32_t category, uint32_t sample, uint32_t component) {
    const TrackKind& kind = kTracks[category];
    // Components stay below 4, so category * 4 + component is different for each pair.
    uint32_t h = Mix(layer, category * 4 + component, sample);
    float unit = static_cast<float>(h % 1024) / 1024.0f;
    // The cast cuts down to a whole number of quarters. For rotateX with h % 1024 = 100, 0.0977 *
    // 90 * 4 = 35.16 becomes 35, or 8.75, and the value is -36.25.
    return kind.base + static_cast<float>(static_cast<int32_t>(unit * kind.spread * 4)) / 4;
}

float SampleTime(const DocumentShape& shape, int32_t sample) {
    // Dividing by one less than the count puts the last key exactly on the span: 3 keys over 10
    // seconds fall at 0, 5 and 10. A single key would divide by zero, so it takes the fixed rate
    // and lands on 0.
    if (shape.fKeySpan > 0 && shape.nSamplesPerTrack > 1) {
        return static_cast<float>(sample) * shape.fKeySpan / static_cast<float>(shape.nSamplesPerTrack - 1);
    }
    return static_cast<float>(sample) / kSampleRate;
}

DocumentShape FrameWorkload(int32_t layers) {
    DocumentShape shape;
    shape.nLayers = layers;
    shape.bSideData = true;
    return shape;
}

DocumentShape FlatWorkload(int32_t layers, int32_t keys) {
    DocumentShape shape;
    shape.nLayers = layers;
    shape.nSamplesPerTrack = keys;
    shape.bSideData = true;
    shape.bLinked = false;
    shape.bCamera = false;
    // Bits 0, 1, 4 and 7 are pos, rotate, scale and alpha.
    shape.nTrackMask = kTrackBit(0) | kTrackBit(1) | kTrackBit(4) | kTrackBit(7);
    shape.fKeySpan = 10;
    return shape;
}

float DocumentDuration(const DocumentShape& shape) {
    float duration = shape.fKeySpan > 0 ? shape.fKeySpan
                                        : static_cast<float>(shape.nSamplesPerTrack) / kSampleRate;
    // A shape without samples still gets one second of play time.
    return duration > 0 ? duration : 1;
}

int CategoryComponents(uint32_t category) { return kTracks[category].components; }

GeneratedDocument GenerateDocument(const DocumentShape& shape) {
    GeneratedDocument doc;
    doc.fDuration = DocumentDuration(shape);
    if (shape.bSideData) PutWord(doc.strData, 0x4D4F5641u);   // the header word; never read
    Context c{shape, doc};
    Writer w(doc.strXml);
    w.Text("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<composition id=\"0\"><width>1280</width>");
    w.Text("<height>720</height><time>0 ").Float(doc.fDuration).Text(" 0 0</time><children>");
    for (int32_t id = 1; id <= shape.nLayers; ++id) WriteLayer(c, id);
    if (shape.bCamera) WriteCamera(c, shape.nLayers + 1);
    w.Text("</children></composition>\n");
    doc.nNodes = 1 + shape.nLayers + (shape.bCamera ? 1 : 0);
    return doc;
}

namespace {

// Every field that changes the bytes must be listed: one left out would make WrittenDocument
// answer with the document of a different shape.
auto Key(const DocumentShape& s) {
    return std::tuple(s.nLayers, s.nSamplesPerTrack, s.nTracks, s.bSideData, s.bLinked, s.bCamera,
                      s.bAnimated, s.nTrackMask, s.fKeySpan);
}

void Write(const std::string& path, const std::string& bytes) {
    // Binary mode keeps Windows from widening newline bytes, which would shift the block offsets.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

const DocumentFiles& WrittenDocument(const DocumentShape& shape, const std::string& folder) {
    static std::unique_ptr<DocumentFiles> latest;
    static DocumentShape latestShape;
    if (latest && Key(latestShape) == Key(shape)) return *latest;
    // Frees the old document before the new one is built, so two large ones are never held
    // together. References returned earlier end here.
    latest.reset();
    auto files = std::make_unique<DocumentFiles>();
    files->doc = GenerateDocument(shape);
    // The folder is joined as it stands, so it must end in a separator. Shapes that differ only in
    // keys or mask share a name and overwrite each other; a host that holds files in memory needs
    // ForgetInMemoryFiles to see the new bytes.
    std::string name = folder + "doc" + std::to_string(shape.nLayers) + (shape.bSideData ? "s" : "x");
    files->strXmlPath = name + ".xml";
    Write(files->strXmlPath, files->doc.strXml);
    if (shape.bSideData) {
        files->strDataPath = name + ".data";
        Write(files->strDataPath, files->doc.strData);
    }
    latest = std::move(files);
    latestShape = shape;
    return *latest;
}

}  // namespace mova::bench
