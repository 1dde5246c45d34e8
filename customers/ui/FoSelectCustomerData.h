#pragma once
// A list to pick one entry from: customer numbers, delivery addresses or
// contacts. Entries are kept sorted without regard to case, and a text
// already listed is not added again.
#include <QDialog>
#include <QString>
#include <utility>
#include <vector>

class QListWidget;
class QPushButton;

class TFoSelectCustomerData : public QDialog {
  Q_OBJECT
 public:
  explicit TFoSelectCustomerData(QWidget* pParent = nullptr);

  void Clear() { vList.clear(); }
  void Add(const QString& pText, const void* pData);
  void Add(const QString& pText) { Add(pText, nullptr); }

  // The object of the chosen entry; none when cancelled.
  const void* GO1(int pX, int pY, const QString& pTitle, const QString& pSelButton,
                  const QString& pCancelButton, int pHelpContext);
  // The text of the chosen entry; empty when cancelled.
  QString GO2(int pX, int pY, const QString& pTitle, const QString& pSelButton, const QString& pCancelButton,
              int pHelpContext);

  QListWidget* LiData() const { return vLiData; }
  QPushButton* BtSelect() const { return vBtSelect; }
  QPushButton* BtCancel() const { return vBtCancel; }

 private:
  // The chosen index, or -1.
  int ShowSelection(int pX, int pY, const QString& pTitle, const QString& pSelButton,
                    const QString& pCancelButton, int pHelpContext);

  std::vector<std::pair<QString, const void*>> vList;
  QListWidget* vLiData;
  QPushButton* vBtSelect;
  QPushButton* vBtCancel;
  QPushButton* vBtHelp;
  int vHelpContext = 0;
};
