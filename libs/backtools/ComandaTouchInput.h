#pragma once

#include "controls/fingerkit/comanda/TouchInput.h"
#include "libs/backtools/cFunctions.h"

namespace backtools {

// The keypad and the indications picker of cFunctions as the order-entry
// control asks for them; a host hands touchInputFactory() to
// ctrComanda::setTouchInput.
class ComandaTouchInput final : public fingerkit::TouchInput
{
public:
    double SetAmount(double start, const QString& title) override;
    QString dlg_indicaciones(const QString& title, const QString& data, const QString& values) override;

private:
    cFunctions m_functions;
};

fingerkit::TouchInputFactory touchInputFactory();

} // namespace backtools
