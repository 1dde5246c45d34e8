#pragma once
// Random bytes from the operating system's cryptographic source.
#include <QByteArray>
#include <optional>

// pLength bytes, every one kept (zero bytes included); nothing when the
// source fails (logged).
std::optional<QByteArray> GetRandomByteString(qsizetype pLength);
