/*
 * Gathers messages in one process-wide list until Take hands them over, oldest first.
 */
#include "platform/Notices.h"

namespace {
std::vector<std::string>& List() {
    static std::vector<std::string> list;
    return list;
}
}  // namespace

namespace Notices {
void Add(const std::string& message) { List().push_back(message); }
std::vector<std::string> Take() {
    auto out = std::move(List());
    // A moved-from vector has unspecified contents, so it is emptied explicitly.
    List().clear();
    return out;
}
bool Any() { return !List().empty(); }
}  // namespace Notices
