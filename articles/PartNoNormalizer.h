#pragma once
// Order numbers through Trimlib: the readable and the normalised form and
// the norm byte of a number with its options, and the split of a complete
// number text ("7QX2214-1KG40-0XB0-Z A01+B02") into number and options,
// which works by patterns alone.
#include <QString>
#include <memory>

#include "articles/PartNoRec.h"

class tTrimlibHook;

class tPartNoNormalizerTemplate {
 public:
  virtual ~tPartNoNormalizerTemplate() = default;

  // The number part of a complete number text, upper-cased: up to the last
  // "-Z" of a number with Z options, without the trailing completion codes
  // of a number that has them, else the whole text.
  static QString GetPartNoFromCompleteNo(const QString& pCompleteNumber);
  // What follows the number part, upper-cased and trimmed; blanks and "+"
  // that the number part left out are skipped over.
  static QString GetOptionsFromCompleteNo(const QString& pCompleteNumber);
  // Both of them, from one split of the text.
  static void SplitCompleteNo(const QString& pCompleteNumber, QString& pNumber, QString& pOptions);

  // The last LoadNumber's normalised and readable number.
  virtual tPartNoRec NormalizedNumber() const = 0;
  virtual tPartNoRec ReadableNumber() const = 0;
  // Normalises a number with its options; false when it cannot be.
  virtual bool LoadNumber(const tPartNoRec& pPartNo) = 0;
};

class tPartNoNormalizerTrimlib : public tPartNoNormalizerTemplate {
 public:
  // Binds the library; a failure shows only as false from every LoadNumber.
  tPartNoNormalizerTrimlib();
  ~tPartNoNormalizerTrimlib() override;

  // Number, options and norm byte of the library's answer; after a failure
  // the number and the options are empty and the norm byte is that of the
  // last call that reached the library.
  tPartNoRec NormalizedNumber() const override;
  tPartNoRec ReadableNumber() const override;
  // Number and options are upper-cased first.
  bool LoadNumber(const tPartNoRec& pPartNo) override;

 private:
  std::unique_ptr<tTrimlibHook> vTrimlib;
};

// The normaliser that loaders and controllers create.
class tPartNoNormalizer : public tPartNoNormalizerTrimlib {};
