#pragma once
// Helpers of the demo tests: one generated installation per test program,
// a small INI reader, read access to the SQLite files (with the NOCASEU
// collation registered) and ZIP listing.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <zip.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <iostream>
#include <memory>
#include <pugixml.hpp>

#include "TestSupport.h"
#include "demo/DemoInstallation.h"
#include "demo/DemoSqlite.h"

namespace demotest {

// The installation every test of a program reads (generated on first use,
// default size).
inline const TDemoLayout& installation() {
  static std::unique_ptr<QTemporaryDir> sDir;
  static std::unique_ptr<TDemoLayout> sLayout;
  if (!sLayout) {
    sDir = std::make_unique<QTemporaryDir>();
    const QString tRoot = sDir->path() + QStringLiteral("/demo");
    QString tError;
    TDemoReport tReport;
    QElapsedTimer tTimer;
    tTimer.start();
    const bool tOK = DemoGenerateInstallation(tRoot, TDemoOptions(), &tError, &tReport);
    std::cout << "[ demo     ] generated " << tReport.articles << " articles in " << tTimer.elapsed()
              << " ms\n";
    if (!tOK) ADD_FAILURE() << "generation failed: " << tError.toStdString();
    sLayout = std::make_unique<TDemoLayout>(tRoot);
  }
  return *sLayout;
}

using TIni = QMap<QString, QMap<QString, QString>>;

// Sections and keys as written (section names keep their inner "/").
inline TIni readIni(const QString& pPath) {
  TIni tOut;
  QFile tFile(pPath);
  if (!tFile.open(QIODevice::ReadOnly)) return tOut;
  QString tSection;
  for (QString tLine : QString::fromLatin1(tFile.readAll()).split(QLatin1Char('\n'))) {
    tLine = tLine.trimmed();
    if (tLine.isEmpty() || tLine.startsWith(QLatin1Char(';'))) continue;
    if (tLine.startsWith(QLatin1Char('[')) && tLine.endsWith(QLatin1Char(']'))) {
      tSection = tLine.mid(1, tLine.size() - 2);
      tOut[tSection];
      continue;
    }
    const qsizetype tEq = tLine.indexOf(QLatin1Char('='));
    if (tEq > 0) tOut[tSection][tLine.left(tEq)] = tLine.mid(tEq + 1);
  }
  return tOut;
}

// A "\"-separated relative path of the data, as a path of this system.
inline QString localPath(const QString& pBase, const QString& pRelative) {
  return QDir::cleanPath(pBase + QLatin1Char('/') +
                         QString(pRelative).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

// Read-only SQLite access for checks.
class TSqlite {
 public:
  explicit TSqlite(const QString& pPath) {
    if (sqlite3_open_v2(QFile::encodeName(pPath).constData(), &vDB, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
      sqlite3_close(vDB);
      vDB = nullptr;
      return;
    }
    sqlite3_create_collation(vDB, "NOCASEU", SQLITE_UTF8, nullptr,
                             [](void*, int pL1, const void* pD1, int pL2, const void* pD2) {
                               return DemoCompareNoCaseU(QByteArray(static_cast<const char*>(pD1), pL1),
                                                         QByteArray(static_cast<const char*>(pD2), pL2));
                             });
  }
  ~TSqlite() {
    if (vDB) sqlite3_close(vDB);
  }
  TSqlite(const TSqlite&) = delete;
  TSqlite& operator=(const TSqlite&) = delete;

  bool isOpen() const { return vDB != nullptr; }

  // All rows of a query as texts (NULL as an empty text); parameters bound
  // as texts. A failing statement adds a test failure and gives no rows.
  QList<QStringList> rows(const QString& pSql, const QStringList& pParams = {}) const {
    QList<QStringList> tOut;
    if (!vDB) return tOut;
    sqlite3_stmt* tStmt = nullptr;
    if (sqlite3_prepare_v2(vDB, pSql.toUtf8().constData(), -1, &tStmt, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << "SQL failed: " << pSql.toStdString() << ": " << sqlite3_errmsg(vDB);
      return tOut;
    }
    std::vector<QByteArray> tKeep;
    for (int i = 0; i < pParams.size(); ++i) {
      tKeep.push_back(pParams[i].toUtf8());
      sqlite3_bind_text(tStmt, i + 1, tKeep.back().constData(), int(tKeep.back().size()), SQLITE_TRANSIENT);
    }
    while (sqlite3_step(tStmt) == SQLITE_ROW) {
      QStringList tRow;
      for (int c = 0; c < sqlite3_column_count(tStmt); ++c) {
        const unsigned char* tText = sqlite3_column_text(tStmt, c);
        tRow << (tText ? QString::fromUtf8(reinterpret_cast<const char*>(tText)) : QString());
      }
      tOut << tRow;
    }
    sqlite3_finalize(tStmt);
    return tOut;
  }

  QString value(const QString& pSql, const QStringList& pParams = {}) const {
    const QList<QStringList> tRows = rows(pSql, pParams);
    return tRows.isEmpty() || tRows.first().isEmpty() ? QString() : tRows.first().first();
  }

  long long count(const QString& pTable) const {
    return value(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(pTable)).toLongLong();
  }

  QStringList tables() const {
    QStringList tOut;
    for (const QStringList& tRow : rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'")))
      tOut << tRow.first();
    return tOut;
  }

  // Column name -> (declared type, not null, default value).
  QMap<QString, QStringList> columns(const QString& pTable) const {
    QMap<QString, QStringList> tOut;
    for (const QStringList& tRow : rows(QStringLiteral("PRAGMA table_info(\"%1\")").arg(pTable)))
      tOut[tRow[1]] = QStringList{tRow[2], tRow[3], tRow[4]};
    return tOut;
  }

  QString createSql(const QString& pTable) const {
    return value(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name=?1"), {pTable});
  }

 private:
  sqlite3* vDB = nullptr;
};

// Entry names of a ZIP archive with their sizes; empty when it does not open.
inline QMap<QString, QByteArray> readZip(const QString& pPath) {
  QMap<QString, QByteArray> tOut;
  int tError = 0;
  zip_t* tZip = zip_open(QFile::encodeName(pPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &tError);
  if (!tZip) return tOut;
  const zip_int64_t tCount = zip_get_num_entries(tZip, 0);
  for (zip_int64_t i = 0; i < tCount; ++i) {
    zip_stat_t tStat;
    if (zip_stat_index(tZip, zip_uint64_t(i), 0, &tStat) != 0) continue;
    QByteArray tData(qsizetype(tStat.size), '\0');
    zip_file_t* tFile = zip_fopen_index(tZip, zip_uint64_t(i), 0);
    if (tFile) {
      zip_fread(tFile, tData.data(), tStat.size);
      zip_fclose(tFile);
    }
    tOut.insert(QString::fromUtf8(tStat.name), tData);
  }
  zip_close(tZip);
  return tOut;
}

inline bool parseXml(pugi::xml_document& pDoc, const QString& pPath) {
  return bool(pDoc.load_file(QFile::encodeName(pPath).constData()));
}

inline QString xmlText(const pugi::xml_node& pNode) { return QString::fromUtf8(pNode.text().get()); }

// Every "*.XML" file of a folder.
inline QStringList xmlFiles(const QString& pFolder) {
  QStringList tOut;
  for (const QString& tName : QDir(pFolder).entryList({QStringLiteral("*.XML")}, QDir::Files))
    tOut << pFolder + QLatin1Char('/') + tName;
  return tOut;
}

}  // namespace demotest
