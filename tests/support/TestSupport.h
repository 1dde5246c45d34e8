#pragma once
// Helpers shared by the tests: fixture folders and scratch folders.
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// The read-only shared fixture folder (../shared/fixtures beside the checkout).
QString sharedFixtureDir();
// tests/data in the source tree.
QString testDataDir();
// A folder under the build tree for outputs worth looking at (screenshots).
QString artefactDir();

// Writes bytes to a file, creating folders; returns false on failure.
bool writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

}  // namespace testsupport
