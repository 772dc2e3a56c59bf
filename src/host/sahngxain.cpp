/*
 * Turns named button operations into host calls: the table maps an operation name to a member
 * function, which forwards one fixed method name, without arguments, through the shared
 * CallAndroidUtil.
 */
#include "host/sahngxain.hpp"

#include "host/call_android_util.hpp"

namespace host {

const engine::OperationTable& SAHNGXAIN::Operations() const {
    // Built once, on the first call, and shared by all instances, so the returned reference
    // outlives this component.
    static const auto table = engine::Operations<SAHNGXAIN>()
                                  .Add("GnegDuo", &SAHNGXAIN::GnegDuo)
                                  .Add("Quit1", &SAHNGXAIN::Quit1)
                                  .Add("YINSI", &SAHNGXAIN::YINSI)
                                  .Add("GGG", &SAHNGXAIN::GGG)
                                  .Build();
    return table;
}

void SAHNGXAIN::GnegDuo() {
    CallAndroidUtil::GetInstance().CallAndroid(GetWorld(), "moreGame");
}

void SAHNGXAIN::Quit1() {
    CallAndroidUtil::GetInstance().CallAndroid(GetWorld(), "quitGame");
}

void SAHNGXAIN::YINSI() {
    CallAndroidUtil::GetInstance().CallAndroid(GetWorld(), "yinsi");
}

void SAHNGXAIN::GGG() {
    CallAndroidUtil::GetInstance().CallAndroid(GetWorld(), "chaping");
}

}  // namespace host
