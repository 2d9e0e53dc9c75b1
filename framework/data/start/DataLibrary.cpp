#include "start/DataLibrary.h"

#include "app/AbstractApplicationMgr.h"
#include "i18n/I18Mgr.h"
#include "i18n/TDLanguage.h"
#include "time/DateFormatHelper.h"

namespace Ostra {

namespace {
void InitLanguage() { I18Mgr::S().Init(); }
}  // namespace

void DataLibrary::Start() {
    ApplicationStart::initLanguage = &InitLanguage;
    DateFormatHelper::SetTextLookup(&TDLanguageTable::Get);
}

}  // namespace Ostra
