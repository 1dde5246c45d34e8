#pragma once
// A frame that shows one file in the matching view: RTF and plain text files
// as text, HTML and MHT files in the embedded browser.
#include <QWidget>
#include <memory>

class QPlainTextEdit;
class QTextEdit;
class QWebEngineView;
class TWebBrowserWrapper;

class TfraShowInfoFile : public QWidget {
  Q_OBJECT

 public:
  explicit TfraShowInfoFile(QWidget* pParent = nullptr);
  ~TfraShowInfoFile() override;

  // Creates and frees the browser wrapper.
  void Init();
  void DeInit();
  // Shows the file; false for a missing file, an unsupported extension or a
  // file that cannot be read (then no panel shows).
  bool LoadFile(const QString& pFilename);

  const QString& Filename() const { return vFilename; }
  TWebBrowserWrapper* Wrapper() const { return vWrapper.get(); }

  QWidget* paShowRTF;
  QTextEdit* rtfInfo;
  QWidget* paShowHTML;
  QWebEngineView* webInfo;
  QWidget* paShowText;
  QPlainTextEdit* txtInfo;

 private:
  QString vFilename;
  std::unique_ptr<TWebBrowserWrapper> vWrapper;
};
