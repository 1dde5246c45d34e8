#pragma once
// Opens the program's HTML help at a topic.
//
// The help file is the contents page of the HTML help of the interface
// language; the topic pages lie in the same folder, named after the topic:
// "<topic name>.html" or "<context number>.html" (".htm" also serves,
// letter case is ignored). A topic without a page shows the contents page.
// Showing a page needs the desktop: the caller installs the opener
// (see foundation/ui/HelpBrowser.h); the core only resolves the page.
#include <QString>
#include <QUrl>
#include <functional>

using THelpOpenURL = std::function<bool(const QUrl& pURL)>;

class tHelpController {
 public:
  // The application's current help file (the contents page).
  static void SetHelpFile(const QString& pHelpFile);
  static QString HelpFile();
  // How a page is shown; without one nothing is shown.
  static void SetOpenURL(THelpOpenURL pOpenURL);

  // The page of a topic; the contents page for an empty name, for 0 and
  // for a topic without a page; empty without a help file.
  static QUrl GetTopicURL(const QString& pTopicName);
  static QUrl GetTopicURL(int pTopicID);
  static QUrl GetTOCURL();

  static bool ShowHelp(const QString& pTopicName);
  static bool ShowHelp(int pTopicID);
  static bool ShowTOC();
  // The browser's own search serves; shows the contents page.
  static bool ShowSearch();

  // Copies the folder of the help file into <cache root>/Help/<pSubFolder>
  // (files already there are kept) and gives the copied help file, or
  // pHelpFile when the copy did not come about (also when pSubFolder would
  // leave Help/). The cache root is the user's cache folder unless given.
  static QString CopyToLocalCache(const QString& pHelpFile, const QString& pSubFolder,
                                  const QString& pCacheRoot = QString());
};
