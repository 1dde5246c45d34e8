#pragma once
// Shows help pages and web links in the desktop's default browser.

// Makes tHelpController open its pages through QDesktopServices.
void InstallDesktopHelpBrowser();
// Makes TURLController open its web links through QDesktopServices.
void InstallDesktopLinkOpener();
