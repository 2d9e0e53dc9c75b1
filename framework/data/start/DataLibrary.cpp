/*
 * Hands the core layer two functions to call later, one that starts the language manager and one
 * that looks up a text.
 */
#include "framework/data/start/DataLibrary.h"

#include "framework/core/app/AbstractApplicationMgr.h"
#include "framework/data/i18n/I18Mgr.h"
#include "framework/data/i18n/TDLanguage.h"
#include "framework/core/time/DateFormatHelper.h"

namespace Ostra {

namespace {
void InitLanguage() { I18Mgr::S().Init(); }
}  // namespace

void DataLibrary::Start() {
    ApplicationStart::initLanguage = &InitLanguage;
    DateFormatHelper::SetTextLookup(&TDLanguageTable::Get);
}

}  // namespace Ostra
