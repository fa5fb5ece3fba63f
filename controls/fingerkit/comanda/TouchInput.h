#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace fingerkit {

// The touch-input dialogs the order-entry control borrows from the
// program's touch-input library: the quantity keypad and the indications
// picker. That library builds on this one, so the control cannot create
// them itself: the host hands it a factory (ctrComanda::setTouchInput).
class TouchInput
{
public:
    virtual ~TouchInput() = default;
    // The keypad: the number entered, or -1 when the user cancels or the
    // keypad times out.
    virtual double SetAmount(double start, const QString& title) = 0;
    // The picker over `values` (one option a line): the chosen lines joined
    // with CR LF on accept, otherwise `data` exactly as passed.
    virtual QString dlg_indicaciones(const QString& title, const QString& data, const QString& values) = 0;
};

// Creates the touch input; nullptr when it cannot be had.
using TouchInputFactory = std::function<std::unique_ptr<TouchInput>()>;

} // namespace fingerkit
