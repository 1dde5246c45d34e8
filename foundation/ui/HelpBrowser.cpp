#include "foundation/ui/HelpBrowser.h"

#include <QDesktopServices>

#include "foundation/files/HelpController.h"

void InstallDesktopHelpBrowser() {
  tHelpController::SetOpenURL([](const QUrl& pURL) { return QDesktopServices::openUrl(pURL); });
}
