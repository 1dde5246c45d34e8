#pragma once
// No address of an online service is built in: every URL comes by key from
// the table URLList of a base database and may carry software variables,
// expanded when the URL is asked for. TURLData holds the key-to-URL list;
// TURLController is the access object over a shared list, with its own
// expansion function, and opens web pages in the default browser.
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <functional>

#include "foundation/text/SWVarsController.h"

class tDBHandler;

class TURLData {
 public:
  static inline const QString kURLTableName = QStringLiteral("URLList");

  // Upper-cases the key and replaces an entry of that key.
  bool AddURL(const QString& pKey, const QString& pURL);
  // Adds every row (URLID, URL) of the table in its order, so a later row
  // wins; entries of keys not in the table stay. False when the database is
  // not open or the table or a column is missing (rows read before stay).
  bool LoadURLList(tDBHandler* pDBHandler, const QString& pTableName);
  // Replaces the list by a copy of the source's.
  bool LoadURLList(const TURLData* pSource);
  // The stored URL (not expanded); empty when the key is unknown.
  QString GetURL(const QString& pKey) const;
  int Count() const { return int(vList.size()); }
  void Clear() { vList.clear(); }

 private:
  QList<QPair<QString, QString>> vList;  // upper-cased key, URL; in the order of adding
};

// Opens a URL in the desktop's default application; true when it was handed on.
using TURLOpenFunction = std::function<bool(const QUrl& pURL)>;

class TURLController {
 public:
  TURLController(const TURLData* pData, TLMRParserFunc pOnParse);

  // The URL of the key with its variables expanded (values URL-encoded);
  // empty without a list; unexpanded without an expansion function.
  QString GetURL(const QString& pKey) const;
  QString URL(const QString& pKey) const { return GetURL(pKey); }
  const TLMRParserFunc& OnParse() const { return FOnParse; }
  void SetOnParse(TLMRParserFunc pOnParse) { FOnParse = std::move(pOnParse); }

  // Opens an http or https URL in the default web browser. False for any
  // other URL, without an opener, or when the opener fails. pHandle is the
  // window asking (may be none).
  bool ShowURLExternal(QObject* pHandle, const QString& pURL) const;
  // The desktop's "open" (QDesktopServices::openUrl in the GUI layer); set
  // once by the program at start-up.
  static void SetOpenURLFunction(TURLOpenFunction pFunction);

 private:
  const TURLData* vData;
  TLMRParserFunc FOnParse;
};
