#include "articles/MetalFactorController.h"

TMetalNotation TMetalNotation::Create(TMetalType pMetalType, const QString& pMetalString) {
  TMetalNotation lNotation;
  lNotation.MetalType = pMetalType;
  lNotation.MetalString = pMetalString;
  return lNotation;
}
