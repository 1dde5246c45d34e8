/*
 * Searches a web page by running a script in it and turns the asynchronous answer into a plain
 * true or false. Search waits for a loading page, starts the script built by HighlightScript and
 * sits in a local event loop until the hit count arrives or time runs out. The load signals keep
 * vLoading current for that wait, and vLastSearchKey decides whether a key is searched or passed
 * on.
 */
#include "catalog/ui/LMRQuickSearchInterfaceWebBrowser.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <memory>

// Without a browser nothing is connected; Init and GetActive then give false, and so does Search.
TLMRQuickSearchInterfaceWebBrowser::TLMRQuickSearchInterfaceWebBrowser(const QString& pID,
                                                                       QWebEngineView* pWebBrowser)
    : TLMRQuickSearchInterface(pID), vWebBrowser(pWebBrowser) {
  if (!pWebBrowser) return;
  connect(pWebBrowser, &QWebEngineView::loadStarted, this, [this] { vLoading = true; });
  connect(pWebBrowser, &QWebEngineView::loadFinished, this, [this] { vLoading = false; });
}

bool TLMRQuickSearchInterfaceWebBrowser::GetActive() const {
  // The view takes the focus through its page's widget; enabled and shown, it can.
  return vActive && vWebBrowser && vWebBrowser->isVisible() && vWebBrowser->isEnabled();
}

QString TLMRQuickSearchInterfaceWebBrowser::HighlightScript(const QString& pKey) {
  // The key goes in as a JSON string, so no text of it can end the literal.
  const QString lKey = QString::fromUtf8(QJsonDocument(QJsonArray{pKey}).toJson(QJsonDocument::Compact));
  // Text nodes are collected before any is replaced, because changing the document during the walk
  // would disturb the walker. Key "ab" in "xABab" matches at 1 and 3, giving "x", a span "AB", a
  // span "ab" and a count of 2; the page's own spelling is kept. Both arguments go into one arg
  // call, so a "%1" typed in the key is not taken for a placeholder.
  return QStringLiteral(
             "(function(k){"
             "if(!k||!document.body)return 0;"
             "var lk=k.toLowerCase(),nodes=[],first=null,count=0;"
             "var w=document.createTreeWalker(document.body,NodeFilter.SHOW_TEXT,{acceptNode:function(n){"
             "var t=n.parentNode?n.parentNode.nodeName:'';"
             "return(t==='SCRIPT'||t==='STYLE'||t==='NOSCRIPT'||t==='')?NodeFilter.FILTER_REJECT:"
             "NodeFilter.FILTER_ACCEPT;}});"
             "while(w.nextNode())nodes.push(w.currentNode);"
             "nodes.forEach(function(n){"
             "var text=n.nodeValue,low=text.toLowerCase(),i=low.indexOf(lk),pos=0;"
             "if(i<0)return;"
             "var f=document.createDocumentFragment();"
             "while(i>=0){"
             "f.appendChild(document.createTextNode(text.substring(pos,i)));"
             "var s=document.createElement('span');s.setAttribute('style','%1');"
             "s.textContent=text.substr(i,k.length);f.appendChild(s);"
             "if(!first)first=s;count++;pos=i+k.length;i=low.indexOf(lk,pos);}"
             "f.appendChild(document.createTextNode(text.substring(pos)));"
             "n.parentNode.replaceChild(f,n);});"
             "if(first)first.scrollIntoView(true);"
             "return count;})(%2[0])")
      .arg(kHighlightStyle, lKey);
}

// Either the load signal or the timer ends the loop, and vLoading tells which it was. User input
// is held back meanwhile, so no second search can be typed into a running one.
bool TLMRQuickSearchInterfaceWebBrowser::WaitForPage(const QDeadlineTimer& pDeadline) {
  if (!vLoading) return true;
  QEventLoop lLoop;
  QTimer::singleShot(std::max<qint64>(0, pDeadline.remainingTime()), &lLoop, &QEventLoop::quit);
  connect(vWebBrowser, &QWebEngineView::loadFinished, &lLoop, &QEventLoop::quit);
  lLoop.exec(QEventLoop::ExcludeUserInputEvents);
  return !vLoading;
}

// A repeated key clears the remembered one, which is why the call after it searches again. A
// search without hits or without an answer clears it too, so the same key is then tried afresh
// instead of being skipped.
bool TLMRQuickSearchInterfaceWebBrowser::Search(const QString& pKey, const QString& pLangISO) {
  Q_UNUSED(pLangISO);
  const QString lKey = PrepareSearchKey(pKey);
  if (!GetActive() || lKey == vLastSearchKey) {
    vLastSearchKey.clear();
    return false;
  }
  const QDeadlineTimer lDeadline(kWaitMs);
  WaitForPage(lDeadline);
  // The view may have been destroyed while the loop ran, so the pointer is tested again.
  if (!vWebBrowser || lKey.isEmpty()) {
    vLastSearchKey.clear();
    return false;
  }
  // The answer may come after this target is gone; it then goes nowhere.
  auto lAnswer = std::make_shared<std::pair<bool, int>>(false, 0);
  QEventLoop lLoop;
  QPointer<QEventLoop> lLoopRef(&lLoop);
  vWebBrowser->page()->runJavaScript(HighlightScript(lKey), [lAnswer, lLoopRef](const QVariant& pValue) {
    *lAnswer = {true, pValue.toInt()};
    if (lLoopRef) lLoopRef->quit();
  });
  // An answer that is already here must not enter the loop, since a quit sent before exec has no
  // effect.
  if (!lAnswer->first) {
    // The page is there; its script gets a moment even when the wait used up the time.
    QTimer::singleShot(std::max<qint64>(1000, lDeadline.remainingTime()), &lLoop, &QEventLoop::quit);
    lLoop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  if (lAnswer->first && lAnswer->second > 0) {
    vLastSearchKey = lKey;
    return true;
  }
  vLastSearchKey.clear();
  return false;
}
