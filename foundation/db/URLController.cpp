/*
 * Keeps key-to-URL entries, loaded from a database table or copied from another list, and answers
 * lookups by running the stored text through the controller's expansion function. Opening a page
 * is a separate path: the caller passes the URL itself, which is parsed, checked and given to one
 * opener shared by the whole process. The controller holds a bare pointer to its list, so the list
 * must outlive it.
 */
#include "foundation/db/URLController.h"

#include <QMutex>
#include <memory>

#include "foundation/db/DBDataset.h"
#include "foundation/db/DBHandler.h"
#include "foundation/log/LogInfo.h"

namespace {

// Guards gOpener while it is set or copied, not while it runs.
QMutex gOpenerMutex;
TURLOpenFunction gOpener;

// For the log: no user information, query or fragment (they may carry tokens).
QString LoggableURL(const QUrl& pURL) {
  return pURL.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

}  // namespace

// ---- TURLData ----------------------------------------------------------------

bool TURLData::AddURL(const QString& pKey, const QString& pURL) {
  const QString lKey = pKey.toUpper();
  for (qsizetype i = 0; i < vList.size(); ++i) {
    if (vList[i].first == lKey) {
      vList.removeAt(i);
      break;
    }
  }
  // A replaced key moves to the end: adding a, b and then A leaves B, A. Since every add removes
  // the old entry first, a key occurs at most once and lookups can stop at the first hit.
  vList.append({lKey, pURL});
  return true;
}

bool TURLData::LoadURLList(tDBHandler* pDBHandler, const QString& pTableName) {
  if (!pDBHandler || !pDBHandler->DatabaseActive()) return false;
  std::unique_ptr<tDBDataset> lDS = pDBHandler->GetForwardDataset(pTableName, dsTable);
  if (!lDS) return false;
  if (!lDS->FieldExists(QStringLiteral("URLID")) || !lDS->FieldExists(QStringLiteral("URL"))) {
    TLogInfo::AddLog(QStringLiteral("URL list: columns URLID and URL expected in ") + pTableName);
    return false;
  }
  for (; !lDS->Eof(); lDS->Next())
    AddURL(lDS->AsString(QStringLiteral("URLID")).value_or(QString()),
           lDS->AsString(QStringLiteral("URL")).value_or(QString()));
  const bool lOK = !lDS->Failed();
  lDS->Close();
  return lOK;
}

bool TURLData::LoadURLList(const TURLData* pSource) {
  // A null source empties the list and still counts as success.
  vList = pSource ? pSource->vList : decltype(vList)();
  return true;
}

QString TURLData::GetURL(const QString& pKey) const {
  const QString lKey = pKey.toUpper();
  for (const auto& lEntry : vList)
    if (lEntry.first == lKey) return lEntry.second;
  return {};
}

// ---- TURLController ----------------------------------------------------------

TURLController::TURLController(const TURLData* pData, TLMRParserFunc pOnParse)
    : vData(pData), FOnParse(std::move(pOnParse)) {}

QString TURLController::GetURL(const QString& pKey) const {
  if (!vData) return {};
  const QString lURL = vData->GetURL(pKey);
  // An unknown key reaches the expansion function too, as an empty text.
  return FOnParse ? FOnParse(lURL, sweURL) : lURL;
}

void TURLController::SetOpenURLFunction(TURLOpenFunction pFunction) {
  QMutexLocker lLock(&gOpenerMutex);
  gOpener = std::move(pFunction);
}

bool TURLController::ShowURLExternal(QObject* pHandle, const QString& pURL) const {
  Q_UNUSED(pHandle);
  // Strict parsing rejects a malformed URL instead of repairing it. A bare host name has no scheme
  // and is refused below.
  const QUrl lURL(pURL.trimmed(), QUrl::StrictMode);
  const QString lScheme = lURL.scheme().toLower();
  // Only web pages: a file, program or other scheme is never handed to the desktop.
  if (!lURL.isValid() || (lScheme != QLatin1String("http") && lScheme != QLatin1String("https")) ||
      lURL.host().isEmpty()) {
    TLogInfo::AddLog(QStringLiteral("ShowURLExternal refused: not an http or https URL"));
    return false;
  }
  // The opener is copied under the lock and called after its release, so a slow opener blocks
  // nobody and one that calls SetOpenURLFunction cannot deadlock.
  TURLOpenFunction lOpener;
  {
    QMutexLocker lLock(&gOpenerMutex);
    lOpener = gOpener;
  }
  const bool lOK = lOpener && lOpener(lURL);
  if (!lOK) TLogInfo::AddLog(QStringLiteral("ShowURLExternal failed: ") + LoggableURL(lURL));
  return lOK;
}
