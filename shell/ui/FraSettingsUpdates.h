#pragma once
// The updates page: an alternate folder for downloaded updates and whether
// their files are deleted after the installation, both for all users.
// Saving also points the path controller's update folder at the new folder.
#include "shell/ui/FraSettingsTemplate.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TfraSettingsUpdates : public TfraSettingsTemplate {
  Q_OBJECT

 public:
  explicit TfraSettingsUpdates(QWidget* pParent = nullptr);

  void SetLangstrings() override;

  QCheckBox* ckDeleteFilesAfterUpdate;
  QLabel* laAlternateUpdateFilePath;
  QLineEdit* edAlternateUpdateFilePath;
  QToolButton* btSelectFolder;
  QPushButton* btDefault;

 protected:
  void LoadSettings() override;
  bool SaveSettings() override;
};
