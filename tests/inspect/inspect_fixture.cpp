/*
 * Prepares the input that inspector tests work on and picks out the results they look at.
 * Composition wraps layer markup in a document, WriteDocument puts such text on disk, and Options
 * or RunOnDocument then point the inspector at it. Every path is relative, so a test has to enter
 * its working folder before it writes or inspects.
 */
#include "inspect_fixture.h"

#include <filesystem>

#include "run_inspect.h"

namespace mova::inspect::test {

std::string Composition(const std::string& layers) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<composition id=\"0\">\n"
           "  <width>64</width>\n"
           "  <height>64</height>\n"
           "  <time>0 4 0 0</time>\n"
           "  <children>\n" +
           layers +
           "  </children>\n"
           "</composition>\n";
}

void WriteDocument(const std::string& xml) {
    std::filesystem::create_directories("doc");
    mova::test::WriteFile("doc/a.png", "not decoded, only found");
    mova::test::WriteFile("doc/b.png", "not decoded, only found");
    mova::test::WriteFile("doc.xml", xml);
}

long LineOf(const std::string& xml, const std::string& marker) {
    size_t at = xml.find(marker);
    if (at == std::string::npos) return 0;
    long line = 1;
    // Each newline before the marker adds one: in "a\nbc" the marker "c" has one newline before
    // it, so the answer is 2.
    for (size_t i = 0; i < at; ++i) line += xml[i] == '\n';
    return line;
}

std::vector<Finding> Of(const std::vector<Finding>& findings, const std::string& code) {
    std::vector<Finding> of;
    for (const Finding& f : findings) {
        if (f.strCode == code) of.push_back(f);
    }
    return of;
}

InspectOptions Options() {
    InspectOptions options;
    options.strDocument = "doc.xml";
    return options;
}

int RunOnDocument(const std::vector<std::string>& extra, std::string* out) {
    std::vector<std::string> args{"doc.xml"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::string report;
    std::string err;
    int code = RunInspect(args, report, err);
    // Report and error text are joined, so one search covers both.
    if (out) *out = report + err;
    return code;
}

}  // namespace mova::inspect::test
