#pragma once
// A list to pick one entry from: customer numbers, delivery addresses or
// contacts. Entries are kept sorted without regard to case, and a text
// already listed is not added again. An entry may stand for an object of the
// caller's, which GO1 gives back with its type.
#include <QDialog>
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

class QListWidget;
class QPushButton;

class TFoSelectCustomerData : public QDialog {
  Q_OBJECT
 public:
  explicit TFoSelectCustomerData(QWidget* pParent = nullptr);

  void Clear() { vList.clear(); }
  template <typename T>
  void Add(const QString& pText, const T* pData) {
    AddEntry(pText, QVariant::fromValue(pData));
  }
  void Add(const QString& pText) { AddEntry(pText, QVariant()); }

  // The object of the chosen entry; none when cancelled or when the entry
  // stands for no object of type T.
  template <typename T>
  const T* GO1(int pX, int pY, const QString& pTitle, const QString& pSelButton, const QString& pCancelButton,
               int pHelpContext) {
    const int index = ShowSelection(pX, pY, pTitle, pSelButton, pCancelButton, pHelpContext);
    return index >= 0 && index < int(vList.size()) ? vList[size_t(index)].second.template value<const T*>()
                                                   : nullptr;
  }
  // The text of the chosen entry; empty when cancelled.
  QString GO2(int pX, int pY, const QString& pTitle, const QString& pSelButton, const QString& pCancelButton,
              int pHelpContext);

  QListWidget* LiData() const { return vLiData; }
  QPushButton* BtSelect() const { return vBtSelect; }
  QPushButton* BtCancel() const { return vBtCancel; }

 private:
  void AddEntry(const QString& pText, const QVariant& pData);
  // The chosen index, or -1.
  int ShowSelection(int pX, int pY, const QString& pTitle, const QString& pSelButton,
                    const QString& pCancelButton, int pHelpContext);

  std::vector<std::pair<QString, QVariant>> vList;
  QListWidget* vLiData;
  QPushButton* vBtSelect;
  QPushButton* vBtCancel;
  QPushButton* vBtHelp;
  int vHelpContext = 0;
};
