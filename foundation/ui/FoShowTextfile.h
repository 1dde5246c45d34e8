#pragma once
// A modal dialog that shows one text, RTF or HTML file with a title, a close
// button, an optional help button and an optional "don't show again" box.
#include <QDialog>
#include <functional>

class QCheckBox;
class QPushButton;
class QWidget;
class TfraShowInfoFile;

class TFoShowTextfile : public QDialog {
  Q_OBJECT

 public:
  explicit TFoShowTextfile(QWidget* pParent = nullptr);

  // Each sets what it is given and passes on to the next shorter form. False
  // when the file cannot be shown; then no dialog opens.
  bool GO(int pLeft, int pTop, int pWidth, int pHeight, const QString& pTitle, const QString& pCloseButton,
          const QString& pFilename, int pHelpContext);
  bool GO(int pLeft, int pTop, int pWidth, int pHeight, const QString& pTitle, const QString& pCloseButton,
          const QString& pFilename);
  bool GO(int pLeft, int pTop, const QString& pTitle, const QString& pCloseButton, const QString& pFilename,
          int pHelpContext);
  bool GO(int pLeft, int pTop, const QString& pTitle, const QString& pCloseButton, const QString& pFilename);
  bool GO(const QString& pTitle, const QString& pCloseButton, const QString& pFilename, int pHelpContext);
  bool GO(const QString& pTitle, const QString& pCloseButton, const QString& pFilename);
  bool GO(const QString& pTitle, const QString& pCloseButton, const QString& pDSACheckBoxCaption,
          const QString& pFilename, bool pShowDSACheckbox, bool& pDSAChecked);

  int HelpContext() const { return vHelpContext; }
  void SetHelpContext(int pContext) { vHelpContext = pContext; }
  // Shows the help topic of a context (the help controller's).
  void SetOnHelp(std::function<void(int pHelpContext)> pHook) { FOnHelp = std::move(pHook); }

  TfraShowInfoFile* fraShowInfoFile;
  QCheckBox* ckDontShowAgain;
  QWidget* paButtons;
  QPushButton* btOK;
  QPushButton* btHelp;

 private:
  void btHelpClick();

  int vHelpContext = 0;
  std::function<void(int)> FOnHelp;
};
