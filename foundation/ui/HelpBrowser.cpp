/*
 * Hands URLs to the desktop's default handler by installing one shared function as the opener of
 * the help and link controllers.
 */
#include "foundation/ui/HelpBrowser.h"

#include <QDesktopServices>

#include "foundation/db/URLController.h"
#include "foundation/files/HelpController.h"

namespace {
bool OpenInDesktop(const QUrl& pURL) { return QDesktopServices::openUrl(pURL); }
}  // namespace

void InstallDesktopHelpBrowser() { tHelpController::SetOpenURL(OpenInDesktop); }

void InstallDesktopLinkOpener() { TURLController::SetOpenURLFunction(OpenInDesktop); }
