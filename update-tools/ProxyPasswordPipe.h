#pragma once
// The proxy password Lumora hands to the update tool: one line on a pipe
// (the tool's standard input), then the end of the pipe. A pipe is private
// to the two processes; a terminal, a file or anything else on the
// descriptor is not read, so a password never comes from a place others
// could have written. The text is kept only by the caller.
#include <QString>

// Reads up to the first line end or the end of the pipe (at most 4 KiB);
// false, with nothing read, when pFD is no pipe or holds no line.
bool ReadProxyPasswordFromPipe(int pFD, QString& pPassword);
