// SPDX-License-Identifier: MIT
// suminosuke-trace-check --strokes DIR [--mode watch|trace]: judges a
// child's strokes given as JSON lines on stdin, one answer line each.
#include "TraceCheckLine.h"

#include <iostream>
#include <string>

// Returns 2 for unusable arguments and 0 once stdin ends. A faulty case does not change the
// status, since its error is in the answer line.
int main(int argc, char** argv)
{
    using namespace suminosuke;
    std::string folder;
    WritingMode mode = WritingMode::Watch;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option without a value after it fails the i + 1 test and falls through to the usage
        // text.
        if (arg == "--strokes" && i + 1 < argc) {
            folder = argv[++i];
        } else if (arg == "--mode" && i + 1 < argc) {
            const std::string value = argv[++i];
            if (value == "watch") {
                mode = WritingMode::Watch;
            } else if (value == "trace") {
                mode = WritingMode::Trace;
            } else {
                std::cerr << "suminosuke-trace-check: --mode は watch か trace です（「" << value << "」）\n";
                return 2;
            }
        } else {
            std::cerr << "使い方 / usage: suminosuke-trace-check --strokes DIR [--mode watch|trace] < cases.jsonl\n";
            return 2;
        }
    }
    if (folder.empty()) {
        std::cerr << "suminosuke-trace-check: --strokes DIR で筆順ファイルのフォルダを指定してください\n";
        return 2;
    }
    // The lambda holds folder by reference, so folder must be declared before the session and
    // outlive it.
    TraceCheckSession session([&](const std::string& kanji) { return ModelFromFolder(folder, kanji); }, mode);
    std::string line;
    while (std::getline(std::cin, line)) {
        // Flushing after each answer lets a program on the other end of a pipe wait for it before
        // sending its next case.
        std::cout << session.answer(line) << '\n' << std::flush;
    }
    return 0;
}
