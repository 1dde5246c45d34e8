#pragma once
// The system's one message box: a message, a title, up to three buttons with
// captions given by the caller (already looked up as interface texts) and an
// optional "don't show again" check box whose state goes back to the caller.
#include <QDialog>
#include <QFlags>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;

// One bit each, in this order.
enum TMsgButton { mbtYes = 0x1, mbtNo = 0x2, mbtOK = 0x4, mbtCancel = 0x8 };
Q_DECLARE_FLAGS(TMsgButtons, TMsgButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(TMsgButtons)

// Modal results.
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrYes = 6;
constexpr int mrNo = 7;

class TFoMessageBox : public QDialog {
  Q_OBJECT

 public:
  explicit TFoMessageBox(QWidget* AOwner = nullptr);

  int GO(const QString& pMessage, const QString& pTitle, TMsgButtons pButtons,
         const QStringList& pButtonCaptions);
  int GO(int pX, int pY, const QString& pMessage, const QString& pTitle, TMsgButtons pButtons,
         const QStringList& pButtonCaptions);
  int GO(const QString& pMessage, const QString& pTitle, const QString& pDSACaption, TMsgButtons pButtons,
         const QStringList& pButtonCaptions, bool& pDontShowAgainCheckbox);
  int GO(int pX, int pY, const QString& pMessage, const QString& pTitle, const QString& pDSACaption,
         TMsgButtons pButtons, const QStringList& pButtonCaptions, bool& pDontShowAgainCheckbox);

  // The width at which a long message wraps on a screen of that width.
  static int WrapWidthForScreen(int pScreenWidth);

  // Sets up buttons, texts and size as GO does, without showing the box.
  void Prepare(const QString& pMessage, const QString& pTitle, TMsgButtons pButtons,
               const QStringList& pButtonCaptions);

  QLabel* LaMessage;
  QWidget* paButtons;
  QPushButton* btButton1;
  QPushButton* btButton2;
  QPushButton* btButton3;
  QCheckBox* ckDontShowAgain;

 protected:
  void keyPressEvent(QKeyEvent* pEvent) override;
  void showEvent(QShowEvent* pEvent) override;
  void reject() override;

 private:
  void FormActivate();
  int RunModal();

  QPushButton* vEscapeButton = nullptr;
};

// Each creates a box with the given owner, runs GO and releases it.
int ShowMessageBox(QWidget* pOwner, const QString& pMessage, const QString& pTitle, TMsgButtons pButtons,
                   const QStringList& pButtonCaptions);
int ShowMessageBoxAt(QWidget* pOwner, int pX, int pY, const QString& pMessage, const QString& pTitle,
                     TMsgButtons pButtons, const QStringList& pButtonCaptions);
int ShowMessageBoxDSA(QWidget* pOwner, const QString& pMessage, const QString& pTitle,
                      const QString& pDSACaption, TMsgButtons pButtons, const QStringList& pButtonCaptions,
                      bool& pDontShowAgainCheckbox);
