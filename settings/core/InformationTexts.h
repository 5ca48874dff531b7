// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace suminosuke {

// The texts of the two information windows, line by line, as every front end
// shows them: the notes window 「注 意」 and the version window
// 「バージョン情報」. Both begin with an empty line; the spaces are part of
// the text. The version window's last line names the build: version, commit
// and its date.
const std::vector<std::string>& NotesLines();
const std::vector<std::string>& VersionLines();

// The lines joined with "\n", for a front end that shows a text whole.
std::string JoinedLines(const std::vector<std::string>& lines);

} // namespace suminosuke
