#include "pos/tillfront/ChargeControl.h"

#include "pos/tillfront/CashierShell.h"

#include "pos/shared/PosApplication.h"
#include "pos/shared/cAppLogic.h"
#include "pos/shared/mdlOutPut.h"

#include "controls/fingerkit/cobro/ctrCobro.h"
#include "framework/cashrules/LBEfectivo.h"
#include "framework/entities/Entities.h"
#include "framework/vqlbn/vqLBN.h"

#include <QDateTime>

namespace tillfront {

void configurarCobro(fingerkit::ctrCobro& control, CashierShell& shell, qint64 sale, Currency total)
{
    pos::cAppLogic* logic = shell.app().gAppLogic();
    const pos::SaleSettings& s = logic->Settings;
    // The cash movement of the payment carries a reference of its own.
    cashrules::LBEfectivo* cash = logic->objects().LBEfectivo;
    const QString reference = cash ? cash->Funciones()->NewReference() : QString();
    control.ConfigurarCobro(qint32(sale), total, qint32(s.gDefaultCurrency), qint32(logic->sale.defaultCustomer),
                            qint32(s.gPaymentCategory), reference, QString(), QDateTime::currentDateTime(),
                            qint16(s.gMoneyDecimals), s.gMoneyFormat, shell.cash().Options.switches[0]);
}

void evaluarRecoleccion(CashierShell& shell, QWidget* parent)
{
    const std::unique_ptr<entities::MovCaja> drop = shell.gRecoleccion().EvaluarSaldos(parent);
    if (drop && drop->keyValue() > 0)
        shell.app().output().PrintCashOut(int(drop->keyValue()));
}

} // namespace tillfront
