/*
 * Joins folder and file name, both overloads through one body.
 */
#include "model/resource_path.h"

namespace mova {

std::string ResourcePath(const std::string& resourceFolder, const std::string& fileName) {
    std::string path;
    ResourcePath(resourceFolder, fileName, path);
    return path;
}

const char* ResourcePath(const std::string& resourceFolder, const std::string& fileName,
                         std::string& out) {
    out.assign(resourceFolder);
    out.append(fileName);
    // Points into out's storage, so it holds until out next changes.
    return out.c_str();
}

}  // namespace mova
