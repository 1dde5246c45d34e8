/*
 * Widget-free rules that turn grid statuses, window state and release message into what the window
 * shows. The start type derived from the statuses is an input of the layout, where it decides the
 * start button's text and helps decide whether the offline tab stays.
 */
#include "update-tools/TidewellView.h"

// Download outranks installation: {2, 1, 0} gives ustDownload, {2, 0} ustInstallation, {0, 3} or
// an empty list ustNone.
tUpdateStartType UpdateStartTypeOf(const QList<int>& pStatuses) {
  if (pStatuses.contains(kLineDownload)) return ustDownload;
  if (pStatuses.contains(kLineLocal)) return ustInstallation;
  return ustNone;
}

TTidewellLayout TidewellLayout(tTidewellState pState, bool pStartedFromTQ55, tUpdateStartType pStartType,
                               tUpdateReleaseMsgType pReleaseMsg) {
  TTidewellLayout lLayout;
  const bool lNoConnection = pReleaseMsg == rmNoUpdateServerConnection;
  lLayout.vFooterEnabled = pState == twlBeforeSelection || pState == twlSelection;
  // A missing connection must keep the tab visible, because the next line then makes its page the
  // active one.
  lLayout.vOfflineTabVisible = !(pStartedFromTQ55 && pStartType != ustNone && !lNoConnection);
  lLayout.vOfflinePageActive = lNoConnection;
  lLayout.vDownloadAreaVisible = pState == twlDownloading || pState == twlImport;
  // ustNone and ustEndSoftware match neither branch, so the key stays empty and the button hidden.
  if (pStartType == ustDownload) {
    lLayout.vStartKey = QStringLiteral("IDUPDATE_StartDownload");
    lLayout.vStartDefault = QStringLiteral("Beginne Download");
  } else if (pStartType == ustInstallation) {
    lLayout.vStartKey = QStringLiteral("IDUPDATE_StartInstallation");
    lLayout.vStartDefault = QStringLiteral("Beginne Installation");
  }
  return lLayout;
}

std::pair<QString, QString> ReleaseMessageText(tUpdateReleaseMsgType pValue) {
  switch (pValue) {
    case rmUnknownError:
      return {QStringLiteral("IDUPDATE_ReleaseErrorUnknown"),
              QStringLiteral("Unbekannter Fehler beim Erzeugen der Updatelisten.")};
    case rmNoReleaseSelected:
      return {QStringLiteral("IDUPDATE_NoReleaseSelectedInfo"),
              QStringLiteral("Bitte wählen Sie ein gültiges Datenpaket aus.")};
    case rmReleaseLoadError:
      return {QStringLiteral("IDUPDATE_ReleaseLoadErr"),
              QStringLiteral("Das Datenpaket konnte nicht initialisiert werden.")};
    case rmNoUpdateServerConnection:
      return {QStringLiteral("IDONLUPD_UpdatesNoConnection"),
              QStringLiteral("Es kann keine Verbindung zum TQ 55 Updateserver hergestellt werden.")};
    case rmOK:
      break;
  }
  // Reached for rmOK and for values outside the enum.
  return {};
}

QString GridVersionText(TUpdateVersion pVersion) {
  // The comparison is strict: kNoVersion itself gives empty text, while version 0 is shown.
  return pVersion > kNoVersion ? UpdateVersionToKeyText(pVersion) : QString();
}
