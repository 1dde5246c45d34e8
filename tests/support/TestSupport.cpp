/*
 * Resolves the tests' folders from environment variables, falling back to paths relative to the
 * working directory, and wraps file, Python and umask calls so that failure comes back as a plain
 * value.
 */
#include "TestSupport.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace testsupport {

// A variable that is set but empty counts as unset, so the fallback applies.
static QString envOr(const char* name, const QString& fallback) {
  const QByteArray v = qgetenv(name);
  return v.isEmpty() ? fallback : QString::fromLocal8Bit(v);
}

QString sharedFixtureDir() {
  return QDir::cleanPath(envOr("LUMORA_SHARED_DIR", QStringLiteral("../shared")) +
                         QStringLiteral("/fixtures"));
}

QString testDataDir() {
  return QDir::cleanPath(envOr("LUMORA_SOURCE_DIR", QStringLiteral(".")) + QStringLiteral("/tests/data"));
}

QString artefactDir() {
  const QString dir = envOr("LUMORA_BINARY_DIR", QStringLiteral(".")) + QStringLiteral("/artefacts");
  QDir().mkpath(dir);
  return dir;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  // A short write counts as failure too.
  return f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path) {
  QFile f(path);
  // An unreadable file gives the same empty result as an empty one.
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// Tries the import in a real interpreter and takes exit code 0 as proof; a candidate that fails to
// start, crashes or outlasts 60 seconds is passed over.
QString pythonWith(const QString& pModule) {
  for (const QString& candidate :
       {QStandardPaths::findExecutable(QStringLiteral("python3")), QStringLiteral("/usr/bin/python3")}) {
    if (candidate.isEmpty()) continue;
    QProcess process;
    process.start(candidate, {QStringLiteral("-c"), QStringLiteral("import ") + pModule});
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
        process.exitCode() == 0)
      return candidate;
  }
  return {};
}

int fileMode(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return -1;
  return int(st.st_mode & 07777);
}

// umask returns the mask it replaces, which the destructor puts back.
ScopedUmask::ScopedUmask(mode_t mask) : previous(::umask(mask)) {}
ScopedUmask::~ScopedUmask() { ::umask(previous); }

}  // namespace testsupport
