/*
 * Shows one file at a time in one of three panels, chosen by the file's extension. The constructor
 * builds the panels hidden, and LoadFile hides them again and reveals the one that fits. RTF and
 * TXT content is read into memory and set as plain text, while HTM and MHT files go by name to the
 * browser wrapper. That wrapper exists only between Init and DeInit, so Init has to run before a
 * page can be shown.
 */
#include "foundation/ui/FraShowInfoFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "foundation/log/LogInfo.h"
#include "foundation/text/RTFText.h"
#include "foundation/ui/FormTools.h"
#include "foundation/ui/WebBrowserWrapper.h"

namespace {

QWidget* whitePanel(QWidget* pParent, const QString& pName, QWidget* pContent) {
  auto* panel = new QWidget(pParent);
  panel->setObjectName(pName);
  SetWhiteBackground(panel);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  // Contents are created without a parent; from here on Qt frees them with the panel.
  pContent->setParent(panel);
  layout->addWidget(pContent);
  panel->hide();
  return panel;
}

template <class Edit>
Edit* readOnlyText(const QString& pName) {
  auto* edit = new Edit();
  edit->setObjectName(pName);
  edit->setReadOnly(true);
  edit->setFrameShape(QFrame::NoFrame);
  return edit;
}

bool readFile(const QString& pName, QByteArray& pOut) {
  QFile f(pName);
  if (!f.open(QIODevice::ReadOnly)) return false;
  pOut = f.readAll();
  // readAll has no failure result of its own, so a read that broke off shows only in the error
  // state.
  return f.error() == QFileDevice::NoError;
}

}  // namespace

TfraShowInfoFile::TfraShowInfoFile(QWidget* pParent) : QWidget(pParent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  rtfInfo = readOnlyText<QTextEdit>(QStringLiteral("rtfInfo"));
  paShowRTF = whitePanel(this, QStringLiteral("paShowRTF"), rtfInfo);
  webInfo = new QWebEngineView();
  webInfo->setObjectName(QStringLiteral("webInfo"));
  paShowHTML = whitePanel(this, QStringLiteral("paShowHTML"), webInfo);
  txtInfo = readOnlyText<QPlainTextEdit>(QStringLiteral("txtInfo"));
  paShowText = whitePanel(this, QStringLiteral("paShowText"), txtInfo);

  layout->addWidget(paShowRTF);
  layout->addWidget(paShowHTML);
  layout->addWidget(paShowText);
}

// Defined here because unique_ptr needs the complete wrapper type, which the header only
// forward-declares.
TfraShowInfoFile::~TfraShowInfoFile() = default;

void TfraShowInfoFile::Init() {
  if (!vWrapper) vWrapper = std::make_unique<TWebBrowserWrapper>(webInfo);
}

void TfraShowInfoFile::DeInit() { vWrapper.reset(); }

bool TfraShowInfoFile::LoadFile(const QString& pFilename) {
  bool result = false;
  if (QFileInfo(pFilename).isFile()) {
    paShowRTF->hide();
    paShowHTML->hide();
    paShowText->hide();
    // suffix is the part after the last dot: "a.b.txt" gives ".TXT", while a name without a dot
    // gives "." and matches no branch.
    const QString ext = QLatin1Char('.') + QFileInfo(pFilename).suffix().toUpper();
    QByteArray data;
    if (ext == QLatin1String(".RTF")) {
      if (readFile(pFilename, data)) {
        rtfInfo->setPlainText(RTFToPlainText(data));
        paShowRTF->show();
        result = true;
      }
    } else if (ext == QLatin1String(".TXT")) {
      if (readFile(pFilename, data)) {
        txtInfo->setPlainText(DecodeTextFileBytes(data));
        paShowText->show();
        result = true;
      }
    } else if (ext == QLatin1String(".HTM") || ext == QLatin1String(".MHT")) {
      if (vWrapper) {
        paShowHTML->show();
        vWrapper->LoadFromString(QStringLiteral("about:blank"));
        QCoreApplication::processEvents();
        // Whatever the page does, the frame shows the browser.
        vWrapper->NavigateToFile(pFilename);
        result = true;
      } else {
        TLogInfo::AddLog(QStringLiteral("Show info file: browser not initialised for ") + pFilename);
      }
    }
  }
  // After a failure Filename() is empty, even if an earlier file had loaded.
  vFilename = result ? pFilename : QString();
  update();
  return result;
}
