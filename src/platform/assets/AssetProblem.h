#pragma once
// One thing wrong with an asset file, as a designer needs to read it: which file, where in it (a JSON
// pointer, RFC 6901) and why.

#include <string>
#include <vector>

namespace fw {

struct AssetProblem {
    std::string file;     // relative to the asset folder, e.g. "scenes/level1.json"
    std::string pointer;  // e.g. "/objects/2/components/0/fields/speed"; empty for the whole file
    std::string message;

    // "file:pointer: message" ("file: message" for the whole file), fit for a terminal: bytes of the file
    // that are control characters or not UTF-8 (a parse error quotes what it last read) are written as
    // \xNN, so a file cannot move the cursor or recolour the screen of whoever reads the problem.
    std::string ToString() const;
    bool operator==(const AssetProblem&) const = default;
};

using AssetProblems = std::vector<AssetProblem>;

// Adds a problem unless the same one is listed already (a template placed twenty times is wrong once).
void AddProblem(AssetProblems& problems, AssetProblem problem);
// One line per problem.
std::string JoinProblems(const AssetProblems& problems);

}  // namespace fw
