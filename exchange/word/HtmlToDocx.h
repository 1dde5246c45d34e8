#pragma once
// A product page (HTML) as word-processor content: paragraphs, tables and
// inline pictures whose bytes travel inside the document, so any reader
// shows them without the page's folder. The parser is tolerant; pictures
// only come from the page's own folder.
#include <QString>

#include "exchange/word/WordMailMerger.h"

bool ConvertHtmlToDocx(const QString& pFileName, TWordInsertedContent& pContent);
