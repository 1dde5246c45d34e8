/*
 * Builds the dialog and leads every GO overload to the last one, which loads the file, sets
 * captions and visibility, runs the dialog modally and reports the check box. The longer overloads
 * first store a size, position or help context in the object. Those values stay there, so a later
 * call that leaves them out works with the earlier ones.
 */
#include "foundation/ui/FoShowTextfile.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/ui/FormTools.h"
#include "foundation/ui/FraShowInfoFile.h"

TFoShowTextfile::TFoShowTextfile(QWidget* pParent) : QDialog(pParent) {
  // A plain dialog window: it must show in the task bar, which Qt tool windows do not.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  SetWhiteBackground(this);
  resize(712, 530);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);

  auto* frameHolder = new QVBoxLayout();
  frameHolder->setContentsMargins(4, 4, 4, 0);
  fraShowInfoFile = new TfraShowInfoFile(this);
  fraShowInfoFile->setObjectName(QStringLiteral("fraShowInfoFile"));
  frameHolder->addWidget(fraShowInfoFile);
  // The stretch of 1 gives the text frame the extra height when the dialog grows; the check box
  // and button rows keep theirs.
  layout->addLayout(frameHolder, 1);

  ckDontShowAgain = new QCheckBox(QStringLiteral("Diesen Text nicht mehr anzeigen"), this);
  ckDontShowAgain->setObjectName(QStringLiteral("ckDontShowAgain"));
  auto* ckRow = new QHBoxLayout();
  ckRow->setContentsMargins(4, 0, 4, 0);
  ckRow->addWidget(ckDontShowAgain);
  layout->addLayout(ckRow);

  paButtons = new QWidget(this);
  paButtons->setObjectName(QStringLiteral("paButtons"));
  auto* row = new QHBoxLayout(paButtons);
  row->setContentsMargins(4, 4, 4, 4);
  btOK = new QPushButton(QStringLiteral("Schließen"), paButtons);
  btOK->setObjectName(QStringLiteral("btOK"));
  btOK->setDefault(true);
  connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
  btHelp = new QPushButton(QStringLiteral("Hilfe"), paButtons);
  btHelp->setObjectName(QStringLiteral("btHelp"));
  connect(btHelp, &QPushButton::clicked, this, &TFoShowTextfile::btHelpClick);
  row->addWidget(btOK);
  row->addStretch(1);
  row->addWidget(btHelp);
  layout->addWidget(paButtons);
}

void TFoShowTextfile::btHelpClick() {
  // Without a hook the help button does nothing, even when it is visible.
  if (FOnHelp) FOnHelp(vHelpContext);
}

bool TFoShowTextfile::GO(int pLeft, int pTop, int pWidth, int pHeight, const QString& pTitle,
                         const QString& pCloseButton, const QString& pFilename, int pHelpContext) {
  resize(pWidth, pHeight);
  return GO(pLeft, pTop, pTitle, pCloseButton, pFilename, pHelpContext);
}

bool TFoShowTextfile::GO(int pLeft, int pTop, int pWidth, int pHeight, const QString& pTitle,
                         const QString& pCloseButton, const QString& pFilename) {
  resize(pWidth, pHeight);
  return GO(pLeft, pTop, pTitle, pCloseButton, pFilename);
}

bool TFoShowTextfile::GO(int pLeft, int pTop, const QString& pTitle, const QString& pCloseButton,
                         const QString& pFilename, int pHelpContext) {
  move(pLeft, pTop);
  return GO(pTitle, pCloseButton, pFilename, pHelpContext);
}

bool TFoShowTextfile::GO(int pLeft, int pTop, const QString& pTitle, const QString& pCloseButton,
                         const QString& pFilename) {
  move(pLeft, pTop);
  return GO(pTitle, pCloseButton, pFilename);
}

bool TFoShowTextfile::GO(const QString& pTitle, const QString& pCloseButton, const QString& pFilename,
                         int pHelpContext) {
  // Must be stored before handing over, since the last overload reads it to decide whether the
  // help button shows.
  vHelpContext = pHelpContext;
  return GO(pTitle, pCloseButton, pFilename);
}

bool TFoShowTextfile::GO(const QString& pTitle, const QString& pCloseButton, const QString& pFilename) {
  bool unused = false;
  // Passing the check box's own caption back leaves it unchanged for a later call that does show
  // the box.
  return GO(pTitle, pCloseButton, ckDontShowAgain->text(), pFilename, false, unused);
}

bool TFoShowTextfile::GO(const QString& pTitle, const QString& pCloseButton,
                         const QString& pDSACheckBoxCaption, const QString& pFilename, bool pShowDSACheckbox,
                         bool& pDSAChecked) {
  fraShowInfoFile->Init();
  // Pairs Init with DeInit on every way out, the early return after a failed load included. The
  // frame is therefore released only after the dialog has closed.
  struct DeInitAtEnd {
    TfraShowInfoFile* frame;
    ~DeInitAtEnd() { frame->DeInit(); }
  } deInit{fraShowInfoFile};

  // Loading comes before anything else is changed: on failure title, captions and pDSAChecked keep
  // their values.
  if (!fraShowInfoFile->LoadFile(pFilename)) return false;
  setWindowTitle(pTitle);
  btOK->setText(pCloseButton);
  ckDontShowAgain->setText(pDSACheckBoxCaption);
  ckDontShowAgain->setVisible(pShowDSACheckbox);
  // A context of 0 or less means there is no help topic to offer.
  btHelp->setVisible(vHelpContext > 0);
  {
    // The inner block ends the suspender's life as soon as exec returns, so the lowered windows
    // are back on top before the caller goes on.
    TTopMostSuspender lowered(this);
    exec();
  }
  // Set however the dialog was closed, the window's close box included. A hidden check box gives
  // false, even if it is still ticked from an earlier call.
  pDSAChecked = pShowDSACheckbox && ckDontShowAgain->isChecked();
  return true;
}
