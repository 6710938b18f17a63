#include "platform/assets/AssetProblem.h"

#include <algorithm>

namespace fw {

std::string AssetProblem::ToString() const {
    if (pointer.empty()) return file + ": " + message;
    return file + ":" + pointer + ": " + message;
}

void AddProblem(AssetProblems& problems, AssetProblem problem) {
    if (std::find(problems.begin(), problems.end(), problem) == problems.end()) problems.push_back(std::move(problem));
}

std::string JoinProblems(const AssetProblems& problems) {
    std::string out;
    for (const AssetProblem& p : problems) {
        if (!out.empty()) out += '\n';
        out += p.ToString();
    }
    return out;
}

}  // namespace fw
