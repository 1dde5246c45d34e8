#pragma once
// Helpers shared by the tests: fixture folders and scratch folders.
#include <sys/types.h>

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

// A Python 3 that imports pModule: the one on PATH, else Debian's own (the
// apt packages such as python3-xlwt install for that one); empty if none.
QString pythonWith(const QString& pModule);

// The permission bits of a file (st_mode & 07777); -1 when it is missing.
int fileMode(const QString& path);

// Sets the process umask for the scope: tests of file modes run with a
// permissive one, so that only the code under test restricts them.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask);
  ~ScopedUmask();
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t previous;
};

}  // namespace testsupport
