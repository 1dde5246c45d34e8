#pragma once
// The two texts that carry a cart to the online shop: the shop file of
// key=value lines the user uploads by hand, and the page that posts the
// shop upload XML from the user's browser (the shop keeps the cart in the
// browser's session, so the browser has to post it).
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// Percent-encodes space ! # $ % & ' ( ) * + , / : ; = ? @ [ ] and control
// characters; every other character stays as it is (the shop reads the
// file as Windows-1252).
QString ShopFileEncodeText(const QString& pText);

struct TBazaarFilePosition {
  QString vProdId;                // bare order number of a configured article, else the complete one
  std::optional<double> vLPrice;  // total price, when set and not on request
  qint32 vQty = 0;
  bool vConfigured = false;
  QString vOptions;      // of a configured article
  QString vDescription;  // in the data language; empty: no line
};

struct TBazaarFileData {
  QString vProgramVersion;
  QString vServiceName;  // the maker's division abbreviation
  QString vLanguage;
  QString vCurrency;
  QDate vToday;
  QList<TBazaarFilePosition> vPositions;
};

// The lines, each ended by CR LF, and one more CR LF at the end.
QString BuildBazaarFileText(const TBazaarFileData& pData);

// The page with its form posting "xmlpayload" to pURL. pXml is the upload
// XML serialised as UTF-8; the DOCTYPE line goes before its "<cart". The
// XML, URL and caption are HTML-escaped and the page declares UTF-8; the
// text area ends right after the XML, so the post carries it unchanged. Empty
// with pError set when the URL is not https or the XML has no "<cart".
QByteArray BuildBazaarUploadPage(const QString& pURL, const QByteArray& pXml, const QString& pCaption,
                                 QString* pError = nullptr);

// &, <, >, " and ' as character references.
QString HTMLEscape(const QString& pText);
