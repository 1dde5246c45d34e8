/*
 * Carries out what a cart viewer asks of the desktop and of the user. One class goes through Qt's
 * clipboard, QDesktopServices and the help controller; the other builds a dialog on the stack for
 * each call and passes its result back. Neither class adds a data member, so one static instance
 * of each serves the whole process once RegisterSCViewerServices has run.
 */
#include "carts/ui/SCViewerServicesUI.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>
#include <QWidget>

#include "carts/ui/FoInputDialog.h"
#include "carts/ui/FoSCGroupDetails.h"
#include "carts/ui/FoSCPositionDetails.h"
#include "foundation/files/HelpController.h"
#include "foundation/log/LogInfo.h"

namespace {
// Gives null for a null parent and for an object that is not a widget; the dialog is then created
// without a parent.
QWidget* AsWidget(QObject* pParent) { return qobject_cast<QWidget*>(pParent); }
}  // namespace

QString TSCViewerDesktopUI::ClipboardText() {
  const QClipboard* lClipboard = QGuiApplication::clipboard();
  return lClipboard ? lClipboard->text() : QString();
}

bool TSCViewerDesktopUI::SetClipboardText(const QString& pText) {
  QClipboard* lClipboard = QGuiApplication::clipboard();
  if (!lClipboard) return false;
  lClipboard->setText(pText);
  return true;
}

bool TSCViewerDesktopUI::OpenURL(const QString& pURL) {
  // QUrl turns the scheme into lower case, so HTTPS in capitals passes the test below, while a
  // bare host name has an empty scheme and is refused.
  const QUrl lURL(pURL);
  // Only web pages: a URL from data never starts a program.
  if (lURL.scheme() != QLatin1String("http") && lURL.scheme() != QLatin1String("https")) {
    TLogInfo::AddLog(QStringLiteral("carts: the URL %1 is not a web page").arg(pURL));
    return false;
  }
  return QDesktopServices::openUrl(lURL);
}

bool TSCViewerDesktopUI::OpenFile(const QString& pFilename) {
  // fromLocalFile keeps characters such as # and % as part of the path, where parsing the name as
  // a URL would give them a meaning.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(pFilename));
}

void TSCViewerDesktopUI::ShowHelp(int pHelpTopic) {
  // A topic of 0 or less opens the table of contents; a failure of either call ends in the log.
  if (!(pHelpTopic > 0 ? tHelpController::ShowHelp(pHelpTopic) : tHelpController::ShowTOC()))
    TLogInfo::AddLog(QStringLiteral("carts: help topic %1 could not be shown").arg(pHelpTopic));
}

bool TSCViewerDialogsUI::EditPosition(QObject* pParent, TSCPositionArticle* pPosition,
                                      TLMRBaseDataController* pBasedataController,
                                      TSCReconfigureRequest pOnReconfigure, bool& pPosChanged) {
  TFoSCPositionDetails lDialog(AsWidget(pParent));
  // The callback has to be in place before Edit, which runs the dialog.
  lDialog.OnReconfigureArticle = std::move(pOnReconfigure);
  return lDialog.Edit(pPosition, pBasedataController, pPosChanged);
}

bool TSCViewerDialogsUI::EditGroup(QObject* pParent, TSCPositionGroup* pGroup,
                                   TLMRBaseDataController* pBasedataController, qint32 pDefPosNumberMin,
                                   qint32 pDefPosNumberStep) {
  TFoSCGroupDetails lDialog(AsWidget(pParent));
  return lDialog.Edit(pGroup, pBasedataController, pDefPosNumberMin, pDefPosNumberStep);
}

QString TSCViewerDialogsUI::Input(QObject* pParent, const QString& pTitle, const QString& pInfo,
                                  const QString& pOK, const QString& pCancel, const QString& pPreset,
                                  QPoint pPosition, TSCInputCheck pOnCheckInput) {
  TFoInputDialog lDialog(AsWidget(pParent));
  return lDialog.Input(pPosition.x(), pPosition.y(), pTitle, pInfo, pOK, pCancel, pPreset, 0,
                       std::move(pOnCheckInput));
}

void RegisterSCViewerServices() {
  // The setters receive plain pointers, so the objects are static; a second call registers the
  // same two again.
  static TSCViewerDesktopUI sDesktop;
  static TSCViewerDialogsUI sDialogs;
  SetSCViewerDesktop(&sDesktop);
  SetSCViewerDialogs(&sDialogs);
}
