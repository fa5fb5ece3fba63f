/*
 * Forwards the order-entry control's two touch prompts to a cFunctions member; the factory makes a
 * new adapter, with its own cFunctions, on each call.
 */
#include "libs/backtools/ComandaTouchInput.h"

namespace backtools {

double ComandaTouchInput::SetAmount(double start, const QString& title)
{
    return m_functions.SetAmount(start, title);
}

QString ComandaTouchInput::dlg_indicaciones(const QString& title, const QString& data, const QString& values)
{
    return m_functions.dlg_indicaciones(title, data, values);
}

fingerkit::TouchInputFactory touchInputFactory()
{
    return [] { return std::make_unique<ComandaTouchInput>(); };
}

} // namespace backtools
