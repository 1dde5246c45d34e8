#pragma once
// Order numbers through Trimlib: the readable and the normalised form and
// the norm byte of a number with its options, and the split of a complete
// number text ("7QX2214-1KG40-0XB0-Z A01+B02") into number and options,
// which works by patterns alone.
//
// Numbers pass here as texts (number, options, norm byte); the forms that
// take and give an order-number record build on these.
#include <QString>
#include <memory>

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

  // Normalises a number with its options; false when it cannot be.
  virtual bool LoadNumber(const QString& pValue, const QString& pOptions) = 0;
};

class tPartNoNormalizerTrimlib : public tPartNoNormalizerTemplate {
 public:
  // Binds the library; a failure shows only as false from every LoadNumber.
  tPartNoNormalizerTrimlib();
  ~tPartNoNormalizerTrimlib() override;

  // Number and options are upper-cased first.
  bool LoadNumber(const QString& pValue, const QString& pOptions) override;

  // The last LoadNumber's normalised and readable number (empty after a
  // failure), its options joined by "+" (empty after a failure) and the
  // norm byte of the last call that reached the library.
  const QString& NormalizedValue() const;
  const QString& ReadableValue() const;
  const QString& Options() const;
  const QString& NormByte() const;

 private:
  std::unique_ptr<tTrimlibHook> vTrimlib;
};

// The normaliser that loaders and controllers create.
class tPartNoNormalizer : public tPartNoNormalizerTrimlib {};
