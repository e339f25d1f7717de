// Batch conversion from the command line; the same worker as the dialog.
#pragma once

#include <string>

namespace vantrel
{

// Exit status: 0 done, 1 the log could not be read or the output not written, 2 bad arguments.
int runCommandLine(int argc, char **argv, const std::string &appFolder);

// Folder of the running executable.
std::string executableFolder();

// The point icons: "ICONS" beside the executable (a build tree, a portable copy), else
// "../share/nivaro/ICONS" from it (an install under any prefix); the first when neither exists.
std::string iconsFolderFor(const std::string &appFolder);

} // namespace vantrel
