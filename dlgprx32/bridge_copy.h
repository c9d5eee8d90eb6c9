// The bridge's copy job: a file written under a temporary name is moved to
// its real name, and backups are made, without ever losing the old target.
#pragma once

#include <string>

namespace vorn::bridge {

// Copies from over to: the bytes go to a new file in to's folder, which is
// flushed and then renamed over to, so a failure leaves to as it was; from
// is only read. An existing to keeps its permission bits, a new one gets
// those of a new file. Refused (false) when to is a symbolic link, not a
// plain file, or read-only, and when from is not a plain file.
bool CopyFileSafely(const std::string& from, const std::string& to);

}  // namespace vorn::bridge
