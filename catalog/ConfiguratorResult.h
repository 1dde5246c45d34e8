#pragma once
// What an online configurator hands back: the body it posted to the hook
// address (the XML text itself or URL-encoded) and the article list in it,
// turned into quick-order lines.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

#include "articles/PartNoRec.h"

// The result XML of a posted body: the text itself when it holds "<?xml",
// else its URL decoding when that does; then cut from the first "<xml" on
// (the whole text when there is none). Empty for neither encoding. Logs
// which encoding was found.
QString DecodeConfiguratorPostData(const QString& pPostData);

// One configured article.
struct TConfiguratorArticle {
  QString PartNo;
  int Quantity = 1;
  QString Text;
  bool operator==(const TConfiguratorArticle&) const = default;
};

// Makes a number readable in place; false when the normaliser refuses it.
using TConfiguratorNormalize = std::function<bool(tPartNoRec& pPartNo)>;

// The articles of a result XML ("list", its first child with "position"
// elements of two children, the second "entries"). A number whose options
// hold a code of the form letter-digit-digit gets "-Z" unless it ends in
// it. Empty for a text that is no such list (logged).
QList<TConfiguratorArticle> ReadConfiguratorResult(const QString& pXML,
                                                   const TConfiguratorNormalize& pNormalize);

// The articles as pasted quick-order lines: number, quantity and text
// separated by tabs, one CRLF-ended line each. Line breaks inside the text
// become blanks, so that each article stays one line.
QString ConfiguratorQuickorderText(const QList<TConfiguratorArticle>& pArticles);
