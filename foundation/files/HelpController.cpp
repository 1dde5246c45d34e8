/*
 * Turns a help topic into the local URL of a page and hands that URL to an opener function
 * installed by the caller. The help file and the opener live in one mutex-guarded state, so
 * SetHelpFile and SetOpenURL have to run before a show call can succeed. Each lookup goes through
 * TopicURL, which falls back from the topic's page to the contents page, and each show call ends
 * in Open. CopyToLocalCache stands apart and does not touch that state.
 */
#include "foundation/files/HelpController.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <mutex>

#include "foundation/values/FileNameResolver.h"
#include "foundation/log/LogInfo.h"

namespace {

struct HelpState {
  std::mutex mutex;
  QString helpFile;
  THelpOpenURL openURL;
};

HelpState& state() {
  static HelpState s;
  return s;
}

// The topic's page in the help folder, letter case ignored.
QString FindTopicPage(const QString& pHelpFile, const QString& pTopic) {
  const QString folder = WithTrailingSlash(QFileInfo(pHelpFile).absolutePath());
  // ".html" is tried before ".htm"; a result ending in "/" is a folder and is passed over.
  for (const QString& name : {pTopic + QStringLiteral(".html"), pTopic + QStringLiteral(".htm")}) {
    const QString page = ResolveFileNoCase(folder, name);
    if (!page.isEmpty() && !page.endsWith(QLatin1Char('/'))) return page;
  }
  return QString();
}

QUrl TopicURL(const QString& pTopic) {
  const QString helpFile = tHelpController::HelpFile();
  if (helpFile.isEmpty()) return QUrl();
  // A topic names a page inside the help folder, never one outside it.
  if (IsNameInsideFolder(pTopic)) {
    const QString page = FindTopicPage(helpFile, pTopic);
    if (!page.isEmpty()) return QUrl::fromLocalFile(page);
  }
  if (!pTopic.isEmpty()) {
    TLogInfo::AddLog(QStringLiteral("HELP: no page for topic ") + pTopic);
  }
  return QUrl::fromLocalFile(QFileInfo(helpFile).absoluteFilePath());
}

bool Open(const QUrl& pURL) {
  if (pURL.isEmpty()) return false;
  THelpOpenURL open;
  {
    // The opener is copied under the lock and called after its release, so it may itself call this
    // class; the mutex is not recursive.
    std::lock_guard lock(state().mutex);
    open = state().openURL;
  }
  return open && open(pURL);
}

}  // namespace

void tHelpController::SetHelpFile(const QString& pHelpFile) {
  std::lock_guard lock(state().mutex);
  state().helpFile = pHelpFile;
}

QString tHelpController::HelpFile() {
  std::lock_guard lock(state().mutex);
  return state().helpFile;
}

void tHelpController::SetOpenURL(THelpOpenURL pOpenURL) {
  std::lock_guard lock(state().mutex);
  state().openURL = std::move(pOpenURL);
}

QUrl tHelpController::GetTopicURL(const QString& pTopicName) { return TopicURL(pTopicName); }

QUrl tHelpController::GetTopicURL(int pTopicID) {
  // Topic 12 becomes "12" and so looks for "12.html", then "12.htm"; 0 becomes the empty name.
  return TopicURL(pTopicID == 0 ? QString() : QString::number(pTopicID));
}

QUrl tHelpController::GetTOCURL() { return TopicURL(QString()); }

bool tHelpController::ShowHelp(const QString& pTopicName) { return Open(GetTopicURL(pTopicName)); }
bool tHelpController::ShowHelp(int pTopicID) { return Open(GetTopicURL(pTopicID)); }
bool tHelpController::ShowTOC() { return Open(GetTOCURL()); }
bool tHelpController::ShowSearch() { return Open(GetTOCURL()); }

QString tHelpController::CopyToLocalCache(const QString& pHelpFile, const QString& pSubFolder,
                                          const QString& pCacheRoot) {
  const QString root =
      pCacheRoot.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation) : pCacheRoot;
  if (root.isEmpty() || !QFileInfo(pHelpFile).isFile()) return pHelpFile;
  if (!pSubFolder.isEmpty() && !IsNameInsideFolder(pSubFolder)) return pHelpFile;
  const QDir source = QFileInfo(pHelpFile).absoluteDir();
  const QDir target(QDir(root).filePath(QStringLiteral("Help/") + pSubFolder));
  const QString copy = target.filePath(QFileInfo(pHelpFile).fileName());

  QDirIterator it(source.absolutePath(), QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString from = it.next();
    // The path below the source folder is kept, so img/a.png lands in img/a.png below the target
    // and relative links between pages still work.
    const QString to = target.filePath(source.relativeFilePath(from));
    if (QFileInfo::exists(to)) continue;
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile::copy(from, to);
  }
  // Only the help file itself decides the result; another file that could not be copied does not
  // change it.
  return QFileInfo(copy).isFile() ? copy : pHelpFile;
}
