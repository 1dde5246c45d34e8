/*
 * Sets up the Datanorm writer for an export job and feeds it articles. InitConverter copies the
 * job's environment into the writer's own, creates the version 4 or 5 writer, translates the
 * user's choices into its options and stores it in m_FormatConverter. InitColumns relies on that
 * stored writer to declare the Datanorm columns, so it must come second. AddColData then runs per
 * article and adjusts the metal data before the base class fills the row.
 */
#include "exchange/articleexport/ConvertExportDatanorm.h"

#include "exchange/articleexport/LMRExportTargetFormatConverterDatanorm4.h"
#include "exchange/articleexport/LMRExportTargetFormatConverterDatanorm5.h"
#include "foundation/settings/DeploymentSettings.h"

QString TConvertExportDatanorm::SupplierName(const QString& pProgramPath) {
  return TDeploymentSettings(pProgramPath)
      .GetValue(QStringLiteral("Datanorm"), QStringLiteral("SupplierName"));
}

bool TConvertExportDatanorm::InitConverter() {
  const TConvertData& d = ConvertData();
  TDatanormEnvironment lEnv;
  lEnv.Backend = Env().Backend;
  lEnv.MetalFactors = Env().MetalFactors;
  lEnv.DataLanguage = Env().DataLanguage;
  lEnv.ListPriceType = Env().ListPriceType;
  lEnv.SupplierName = Env().SupplierName;
  lEnv.OnParse = Env().OnParse;
  lEnv.UserFormat = Env().UserFormat;
  lEnv.Now = Env().Now;
  // Typed as the common Datanorm base, so that the options below are set once for both versions.
  std::unique_ptr<TLMRExportTargetFormatConverterDatanorm> lWriter;
  if (d.ExportFormat == cefDatanorm4) {
    lWriter = std::make_unique<TLMRExportTargetFormatConverterDatanorm4>(std::move(lEnv));
  } else if (d.ExportFormat == cefDatanorm5) {
    // Kept by its exact type for a moment, because the image callback is set on the version 5
    // writer only.
    auto l5 = std::make_unique<TLMRExportTargetFormatConverterDatanorm5>(std::move(lEnv));
    // The callback holds this job's pointer, so the writer may not be used after the job is gone.
    // An empty link, or an environment without ImagePath, gives an empty path.
    l5->SetOnGetFullPathForImage([this](const QString& pLink) {
      return pLink.isEmpty() || !Env().ImagePath ? QString() : Env().ImagePath(pLink);
    });
    lWriter = std::move(l5);
  } else {
    return false;
  }
  lWriter->SetTargetPath(d.ExportTargetFilename);
  lWriter->SetTargetCurrencyISO(d.ExportCurrency);
  lWriter->SetDatanormConformPartNo(d.DatanormConformArticleField);
  lWriter->SetCustPriceInclMetalSurcharge(d.CustPriceIncludesRawMatPrice);
  // A customer price that holds the surcharge already gets no metal records.
  const bool lMetal = !d.CustPriceIncludesRawMatPrice;
  lWriter->SetWithMetalData(lMetal && d.DatanormWithMetalData);
  lWriter->SetWithRareEarthElements(lMetal && d.DatanormWithRareEarthElements);
  lWriter->SetSetPriceTagInMetalData(lMetal && d.DatanormSetPriceTagInMetalData);
  // Any value other than cdmpoComplete ends as the adjacent range.
  lWriter->SetMetalDataPercentOption(d.DatanormMetalDataPercentOption == cdmpoComplete ? mpoComplete
                                                                                       : mpoAdjacentRange);
  lWriter->SetWithCompleteRebateList(d.DatanormCompleteRebateList);
  lWriter->SetDatanormPriceOption(d.DatanormPriceOptions == cdpoWithCustPrice ? dpoCustPrice : dpoListPrice);
  // Price group and list code are matched by name; whatever else is chosen ends as drcMLFB.
  lWriter->SetDatanormRebateClass(d.DatanormRebateGroup == cdrgPriceGroup ? drcPriceGroup
                                  : d.DatanormRebateGroup == cdrgListCode ? drcListCode
                                                                          : drcMLFB);
  // A null value is passed on as an empty text, meaning that no customer number was given.
  lWriter->SetRebateCustNo(d.RebateCustNo.isNull() ? QString() : d.RebateCustNo.toString());
  lWriter->SetRebateCustPriceGroup(d.RebateCustPriceGroup.isNull() ? QString()
                                                                   : d.RebateCustPriceGroup.toString());
  // The image choice may still be set from an earlier version 5 export, so the format is checked
  // along with it.
  lWriter->SetWithImages(d.ExportFormat == cefDatanorm5 && d.Datanorm5WithImages);
  lWriter->SetChangeSupply(d.DatanormChangeSupply);
  m_FormatConverter = std::move(lWriter);
  return true;
}

bool TConvertExportDatanorm::InitColumns() {
  if (!TConvertExport::InitColumns()) return false;
  // The cast is unchecked. It holds because InitConverter stores nothing but writers derived from
  // this class and returns false for other formats.
  return static_cast<TLMRExportTargetFormatConverterDatanorm*>(m_FormatConverter.get())->AddDatanormColumns();
}

bool TConvertExportDatanorm::AddColData(TConvertArticleAccess& pArticle) {
  // Must precede the base call, which fills the row from this same article object.
  if (!pArticle.HasMetalSurcharge()) pArticle.ClearMetalData();
  return TConvertExport::AddColData(pArticle);
}
