#pragma once
// The cart archive page: automatic archiving (which always overwrites the
// older archived state), and the archive folder of the installation, written
// to the all users' settings only when it was changed.
#include "shell/ui/FraSettingsTemplate.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

class TfraSettingsArchive : public TfraSettingsTemplate {
  Q_OBJECT

 public:
  explicit TfraSettingsArchive(QWidget* pParent = nullptr);

  void SetLangstrings() override;
  // The folder was picked or typed anew on this page.
  bool PathChanged() const { return vPathChanged; }

  QLabel* laArchivationTitle;
  QCheckBox* ckAutoArchivation;
  QCheckBox* ckAutoOverwrite;
  QLabel* laPathInfo;
  QLineEdit* edPath;
  QToolButton* btSelectPath;
  QToolButton* btOpenPath;

 protected:
  void LoadSettings() override;
  bool SaveSettings() override;

 private:
  void AutoArchivationClick(bool pChecked);
  void SelectPathClick();

  QString vOrigPath;
  bool vPathChanged = false;
};
