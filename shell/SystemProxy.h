#pragma once
// Proxy addresses as texts: the settings' form "[scheme://]server[:port]",
// and the system's proxy, which on this platform is the environment's
// http_proxy / https_proxy (either case). The system's value may also carry
// a user part and a path, which are dropped: a login is the program's own.
#include <QString>

// Drops everything up to "://"; the server is what stands before the first
// ":", the port the trimmed rest as a decimal number (0 when it is none);
// without ":" the whole rest is the server and the port 0.
void SplitProxyServerAndPort(const QString& pText, QString& pServer, qint32& pPort);

// The system's proxy for "http" or "https" (any case); false, with an empty
// server and port 0, when none is set.
bool GetSystemProxy(const QString& pProtocol, QString& pServer, qint32& pPort);
