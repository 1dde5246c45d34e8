#pragma once
// Shows help pages in the desktop's default browser.

// Makes tHelpController open its pages through QDesktopServices.
void InstallDesktopHelpBrowser();
